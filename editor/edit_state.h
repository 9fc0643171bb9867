// The wave editor's working state, kept from one editor run to the next and
// reused by the pick-up of the wave last edited.
//
// Layer editor/: the wave editor's interaction and its buffers; may include
// platform/, waves/, core/, screen/ and editor/.
#pragma once

// An owned, zero-filled array of doubles of the editor.
struct SampleBuffer {
  double* data = nullptr;
  int size = 0;
};

struct EditState {
  int lastSample = 0;     // N of the curves being edited
  int initialLast = 0;    // N of the curves as first made (drawn or picked up)
  int workedLast = 0;     // N of the worked copies
  SampleBuffer yScratch;  // gridWidth() + 2: raw rows while drawing; smoothing scratch
  SampleBuffer yInitial;  // initialLast + 2: y as first made
  SampleBuffer yWorked;   // gridWidth() + 2: y after the last change of shape
  SampleBuffer xScratch;
  SampleBuffer xInitial;  // x as first made, resampled to initialLast + 1 samples
  SampleBuffer xWorked;
  int ySmoothCount = 0;  // smoothings since the curve was made
  int xSmoothCount = 0;
  double lengthFactor = 1.0;  // worked length / current length
};

extern EditState editState;
// The slot in which the editor was last left with a finished wave, or -1.
extern int lastEditedSlot;

// Replaces an editor buffer by a new zero-filled one of `size` doubles (at
// least 1); ReplaceGridBuffer uses DrawnCapacity().
double* ReplaceBuffer(SampleBuffer& buffer, int size);
double* ReplaceGridBuffer(SampleBuffer& buffer);
void ReleaseBuffer(SampleBuffer& buffer);
