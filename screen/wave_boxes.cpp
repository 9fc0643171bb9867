#include "screen/wave_boxes.h"

double thumbSpan = 0;

void MeasureWaveSet(int, int) {}
void DrawWaveBoxes(int, int, int) {}
void PaintWaveBox(int, int) {}
