// A picture of the screen: the frame as a PNG of its own size, each pixel
// exactly the colour of its palette cell.
//
// Layer capture/: pictures and films of the presented frames; may include
// platform/ and capture/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gr.h"

// The frame as PNG bytes (8-bit RGB), palette: 256 entries 0xFFRRGGBB.
// False, with *png emptied, for an empty frame or when encoding fails.
bool encodeFramePng(const GrContext& frame, const std::uint32_t* palette, std::string* png);
// The screen frame buffer as it is now, through the current palette.
bool screenPng(std::string* png);
// The current palette as 256 entries 0xFFRRGGBB.
void currentPalette(std::uint32_t* palette);
