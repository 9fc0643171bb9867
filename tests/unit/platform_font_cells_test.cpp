// Every cell of the built-in fonts shows its code page 437 character, held
// against the console fonts the tables were converted from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/font_data.h"
#include "platform/gr.h"

namespace {

using gr_internal::FontFile;

const FontFile* File(const std::string& name) {
  for (int i = 0; i < gr_internal::kFontFileCount; ++i) {
    if (name == gr_internal::kFontFiles[i].name) return &gr_internal::kFontFiles[i];
  }
  return nullptr;
}

bool SameGlyph(const GrFont* f, int cell, const FontFile* file, int glyph) {
  return std::memcmp(f->bits + cell * f->height, file->glyphs + glyph * file->height, f->height) ==
         0;
}

struct Size {
  const GrFont* font;
  const std::uint8_t* bits;
  const std::uint16_t* codePoints;
  const char* name;
};

const Size kSizes[] = {
    {&GrFont_PC8x8, gr_internal::kFontBits8x8, gr_internal::kFontCodePoints8x8, "8x8"},
    {&GrFont_PC8x14, gr_internal::kFontBits8x14, gr_internal::kFontCodePoints8x14, "8x14"},
    {&GrFont_PC8x16, gr_internal::kFontBits8x16, gr_internal::kFontCodePoints8x16, "8x16"},
};

TEST(PlatformFontCells, EveryCellWasTakenAsItsCodePage437Character) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.font->bits, s.bits);
    for (int cell = 0; cell < 256; ++cell) {
      EXPECT_EQ(s.codePoints[cell], kCp437ToUnicode[cell]) << "cell 0x" << std::hex << cell;
    }
  }
}

// The console fonts' own layouts are the reference: default8x16 is in code
// page 437 order; cp865 is code page 437 but for 0x9B, 0x9D and 0xAF (o and O
// with a stroke, currency sign), whose characters cp850 holds elsewhere.
TEST(PlatformFontCells, EveryCellIsTheGlyphOfAFontThatHoldsItsCharacter) {
  const FontFile* default16 = File("default8x16.psf");
  ASSERT_NE(default16, nullptr);
  for (int cell = 0; cell < 256; ++cell) {
    EXPECT_TRUE(SameGlyph(&GrFont_PC8x16, cell, default16, cell))
        << "8x16 cell 0x" << std::hex << cell;
  }

  struct Mended {
    int cell, cp850;  // where code page 850 holds the character
    const char* what;
  };
  const Mended mended[] = {{0x9B, 0xBD, "cent"}, {0x9D, 0xBE, "yen"}, {0xAF, 0xAF, "guillemet"}};
  for (const Size& s : {kSizes[0], kSizes[1]}) {
    SCOPED_TRACE(s.name);
    const FontFile* cp865 = File(std::string("cp865-") + s.name + ".psf");
    const FontFile* cp850 = File(std::string("cp850-") + s.name + ".psf");
    ASSERT_NE(cp865, nullptr);
    ASSERT_NE(cp850, nullptr);
    for (const Mended& m : mended) {
      EXPECT_TRUE(SameGlyph(s.font, m.cell, cp850, m.cp850)) << m.what;
      EXPECT_FALSE(SameGlyph(s.font, m.cell, cp865, m.cell)) << m.what << " is still cp865's";
    }
    for (int cell = 0; cell < 256; ++cell) {
      if (cell == 0x9B || cell == 0x9D || cell == 0xAF) continue;
      EXPECT_TRUE(SameGlyph(s.font, cell, cp865, cell)) << "cell 0x" << std::hex << cell;
    }
  }
}

}  // namespace
