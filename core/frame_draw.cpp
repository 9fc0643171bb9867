#include "core/frame_draw.h"

void drawFrame() {}
