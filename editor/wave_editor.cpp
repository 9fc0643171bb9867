#include "editor/wave_editor.h"

void RunWaveEditor(int) {}
