// The glyph tables that tools/psf2cpp.cpp generates at build time from the
// Linux console fonts.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstdint>

namespace gr_internal {

// 256 glyphs in code page 437 order, one byte per row, most significant bit
// left.
extern const std::uint8_t kFontBits8x8[256 * 8];
extern const std::uint8_t kFontBits8x14[256 * 14];
extern const std::uint8_t kFontBits8x16[256 * 16];

// The Unicode code point of the character each cell was taken as from its
// source font (0 for cell 0, which has no character).
extern const std::uint16_t kFontCodePoints8x8[256];
extern const std::uint16_t kFontCodePoints8x14[256];
extern const std::uint16_t kFontCodePoints8x16[256];

// The console font files the tables were taken from, their glyphs in the
// files' own order, so that tests can hold every cell against its source.
// The program never refers to them, so they stay out of its binary.
struct FontFile {
  const char* name;   // e.g. "cp850-8x14.psf"
  const char* order;  // "unicode" (read through its table) or its code page
  int height;
  int glyphCount;
  const std::uint8_t* glyphs;  // glyphCount * height bytes
};
extern const FontFile kFontFiles[];
extern const int kFontFileCount;

}  // namespace gr_internal
