#!/usr/bin/env bash
# Installs what is missing, builds a release build into build/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_TESTS=OFF
cmake --build build -j "$(nproc)" --target korvelande
exec build/korvelande
