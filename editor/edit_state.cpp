/*
 * Manages the editor's sample buffers, which own their arrays.
 */
#include "editor/edit_state.h"

#include "waves/drawn_waves.h"

EditState editState;
int lastEditedSlot = -1;

double* ReplaceBuffer(SampleBuffer& buffer, int size) {
  // Old samples are not carried over, and earlier pointers into the buffer become invalid.
  ReleaseBuffer(buffer);
  if (size < 1) size = 1;
  buffer.data = new double[size]();
  buffer.size = size;
  return buffer.data;
}

double* ReplaceGridBuffer(SampleBuffer& buffer) {
  return ReplaceBuffer(buffer, DrawnCapacity());
}

void ReleaseBuffer(SampleBuffer& buffer) {
  delete[] buffer.data;
  buffer.data = nullptr;
  buffer.size = 0;
}
