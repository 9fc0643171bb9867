// The twelve wave boxes: a thumbnail of each wave of the current set, two
// periods of the point (x + g, f) at one common scale, with the key's
// character, "c" / "d" when the slot holds a drawn wave (built-in / drawn
// shown) and "*" on the marked variant.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

// Common horizontal extent of the current set, in length units.
extern double thumbSpan;

// Sets thumbSpan from slots first..last (a slot with a negative period is
// left out); currentDrawnSlot is restored.
void MeasureWaveSet(int first, int last);
// Measures the slots, then draws slot first + j into box j, unlit;
// characters and marks when withLabels.
void DrawWaveBoxes(int first, int last, int withLabels);
// Draws slot into box (0..11) in the colours of the box's lit flag, at the
// current thumbSpan.
void PaintWaveBox(int slot, int box);
