// Whole-program benchmarks (filled in below).
#include <benchmark/benchmark.h>
