// The twelve wave boxes: thumbnails of the current set of waves.
#pragma once

// Common horizontal extent of the current set, in length units.
extern double thumbSpan;

void MeasureWaveSet(int first, int last);
// Draws slot first + j into box j, unlit; characters and marks when withLabels.
void DrawWaveBoxes(int first, int last, int withLabels);
// Draws slot into box (0..11) in the colours of the box's lit flag.
void PaintWaveBox(int slot, int box);
