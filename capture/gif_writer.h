// An animated GIF written frame by frame into memory, in the program's own
// palette: GIF is indexed, so each frame keeps its palette indices and its
// 256 colours exactly (no dithering, no colour loss). Each frame after the
// first holds only the rectangle that changed and is left in place, so a
// decoder composes the same pictures. Through giflib; a build without it
// (gifWriterAvailable() false) writes nothing.
//
// Layer capture/: pictures and films of the presented frames; may include
// platform/ and capture/.
#pragma once

#include <cstdint>
#include <string>

struct GifWriter {
  void* gif = nullptr;  // giflib's GifFileType while open
  std::string bytes;    // the file so far
  int w = 0, h = 0;
  std::uint32_t globalPalette[256] = {};  // the first frame's, 0xFFRRGGBB
  int frames = 0;
  bool failed = false;
  std::string row;  // one row of a frame as giflib takes it
};

bool gifWriterAvailable();
// Opens a film of w x h that loops for ever, with palette as its global
// colour table.
bool gifBegin(GifWriter& g, int w, int h, const std::uint32_t* palette);
// Appends a frame of w * h palette indices shown for delayCs hundredths of
// a second. before and beforePalette: the frame the viewer shows when this
// one comes (nullptr for the first); only what differs from it is written.
bool gifAddFrame(GifWriter& g, const std::uint8_t* pixels, const std::uint32_t* palette,
                 const std::uint8_t* before, const std::uint32_t* beforePalette, int delayCs);
// Writes the trailer: g.bytes is then the whole file.
bool gifEnd(GifWriter& g);
// Closes without finishing (a film given up); g.bytes is emptied.
void gifAbandon(GifWriter& g);
