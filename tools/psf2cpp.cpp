// Build-time converter: Linux console fonts (PSF1, decompressed) into C++
// tables of 256 code page 437 glyphs, one byte per row, most significant bit
// on the left.
//
//   psf2cpp FONTS.cpp FILES.cpp 8x16 unicode=default8x16.psf
//                               8x14 cp865=cp865-8x14.psf cp850=cp850-8x14.psf ...
//
// Each size lists its source fonts, best first, each with the way its glyphs
// are found: "unicode" reads the font's own Unicode table; a code page name
// (kCodePages) says the font has no table but is laid out in that code page's
// order. Every cell takes the glyph of the code page 437 character from the
// first source that holds it; a cell that no source holds fails the build.
// Cell 0 has no character and keeps glyph 0 of the first source.
//
// FONTS.cpp defines gr_internal::kFontBits<W>x<H> and kFontCodePoints<W>x<H>
// (platform/font_data.h); FILES.cpp defines kFontFiles, the source fonts'
// glyphs as the files lay them out, for tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/code_pages.h"

namespace {

constexpr unsigned char kPsf1Magic0 = 0x36;
constexpr unsigned char kPsf1Magic1 = 0x04;
constexpr unsigned kPsf1Mode512 = 0x01;
constexpr unsigned kPsf1ModeHasTab = 0x02;
constexpr unsigned kPsf1ModeSeq = 0x04;

[[noreturn]] void fail(const std::string& msg) {
  std::fprintf(stderr, "psf2cpp: %s\n", msg.c_str());
  std::exit(1);
}

std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

struct PsfFont {
  std::string name;  // file name without its folder
  int height = 0;
  int glyphCount = 0;
  std::vector<std::uint8_t> bits;   // glyphCount * height, file order
  std::map<unsigned, int> glyphOf;  // Unicode code point -> first glyph that carries it
  bool hasTable = false;
};

PsfFont readPsf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    fail(path + " is not a PSF1 font (decompress it first)");
  }
  PsfFont font;
  font.name = path.substr(path.find_last_of('/') + 1);
  const unsigned mode = data[2];
  font.height = data[3];
  font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(font.glyphCount) * font.height;
  if (data.size() < 4 + glyphBytes) fail(path + " is truncated");
  font.bits.assign(data.begin() + 4, data.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));

  font.hasTable = (mode & (kPsf1ModeHasTab | kPsf1ModeSeq)) != 0;
  if (font.hasTable) {
    std::size_t pos = 4 + glyphBytes;
    for (int g = 0; g < font.glyphCount; ++g) {
      bool inSequence = false;
      for (;;) {
        if (pos + 2 > data.size()) fail(path + ": unicode table is truncated");
        const unsigned u = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) {
          inSequence = true;  // combining sequences are of no use here
          continue;
        }
        if (!inSequence) font.glyphOf.emplace(u, g);
      }
    }
  }
  return font;
}

struct Source {
  const PsfFont* font;
  std::string order;                    // "unicode" or a code page name
  const std::uint16_t* page = nullptr;  // the code page, when read by position

  // The glyph showing code point u, or -1 when this font has none.
  int glyphFor(unsigned u) const {
    if (page == nullptr) {
      const auto it = font->glyphOf.find(u);
      return it != font->glyphOf.end() ? it->second : -1;
    }
    for (int pos = 1; pos < 256 && pos < font->glyphCount; ++pos) {
      if (page[pos] == u) return pos;
    }
    return -1;
  }
};

struct Size {
  int width = 8;
  int height = 0;
  std::vector<Source> sources;
};

struct Built {
  std::vector<std::uint8_t> bits;  // 256 * height, CP437 order
  std::uint16_t codePoints[256] = {};
  int sourceOf[256] = {};  // index into Size::sources
};

Built build(const Size& size) {
  Built out;
  out.bits.resize(static_cast<std::size_t>(256) * size.height);
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    const unsigned u = kCp437ToUnicode[code];
    int src = 0, glyph = 0;  // cell 0: glyph 0 of the first source
    if (code != 0) {
      glyph = -1;
      for (src = 0; src < static_cast<int>(size.sources.size()); ++src) {
        glyph = size.sources[src].glyphFor(u);
        if (glyph >= 0) break;
      }
      if (glyph < 0) {
        missing += " 0x" + hex(code, 2) + " (U+" + hex(u, 4) + ")";
        continue;
      }
    }
    out.codePoints[code] = static_cast<std::uint16_t>(u);
    out.sourceOf[code] = src;
    std::memcpy(out.bits.data() + static_cast<std::size_t>(code) * size.height,
                size.sources[src].font->bits.data() + static_cast<std::size_t>(glyph) * size.height,
                size.height);
  }
  if (!missing.empty()) {
    std::string fonts;
    for (const Source& s : size.sources) fonts += " " + s.order + "=" + s.font->name;
    fail(std::to_string(size.width) + "x" + std::to_string(size.height) +
         ": no source font holds the code page 437 character of these cells:" + missing +
         "; sources tried:" + fonts);
  }
  return out;
}

// Where each size's cells came from, for the generated file and the build log.
std::string provenance(const Size& size, const Built& built) {
  std::string text = std::to_string(size.width) + "x" + std::to_string(size.height) + ":";
  for (int s = 0; s < static_cast<int>(size.sources.size()); ++s) {
    std::string cells;
    int count = 0;
    for (int code = 0; code < 256; ++code) {
      if (built.sourceOf[code] != s) continue;
      ++count;
      cells += " 0x" + hex(code, 2);
    }
    if (count == 0) continue;
    text += (s == 0 ? " " : "; ") + std::to_string(count) + " cells from " +
            size.sources[s].font->name + " (" + size.sources[s].order + ")";
    if (s > 0) text += ":" + cells;
  }
  return text;
}

std::string byteTable(const std::vector<std::uint8_t>& bits, int perLine, const char* label) {
  std::string out;
  for (std::size_t b = 0; b < bits.size(); ++b) {
    if (b % static_cast<std::size_t>(perLine) == 0) out += "    ";
    out += "0x" + hex(bits[b], 2) + ",";
    if ((b + 1) % static_cast<std::size_t>(perLine) == 0) {
      out += std::string("  // ") + label + std::to_string(b / perLine) + "\n";
    }
  }
  return out;
}

void writeFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) fail("cannot write " + path);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) fail("cannot write " + path);
}

const std::uint16_t* codePageNamed(const std::string& name) {
  for (const CodePage& page : kCodePages) {
    if (name == page.name) return page.unicode;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) fail("usage: psf2cpp FONTS.cpp FILES.cpp WxH ORDER=font.psf ... [WxH ...]");
  std::map<std::string, PsfFont> files;  // by path, each read once
  std::vector<Size> sizes;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    int w = 0, h = 0;
    char rest = 0;
    if (std::sscanf(arg.c_str(), "%dx%d%c", &w, &h, &rest) == 2) {
      if (w != 8) fail("PSF1 fonts are 8 pixels wide, not " + std::to_string(w));
      sizes.push_back(Size{w, h, {}});
      continue;
    }
    const std::size_t eq = arg.find('=');
    if (sizes.empty() || eq == std::string::npos) {
      fail("bad argument '" + arg + "' (expected WxH, then ORDER=path for each source)");
    }
    Size& size = sizes.back();
    const std::string order = arg.substr(0, eq), path = arg.substr(eq + 1);
    const PsfFont& font = files.try_emplace(path, readPsf(path)).first->second;
    if (font.height != size.height) {
      fail(path + " has glyphs of height " + std::to_string(font.height) + ", expected " +
           std::to_string(size.height));
    }
    Source src{&font, order};
    if (order != "unicode") {
      src.page = codePageNamed(order);
      if (src.page == nullptr) fail("unknown code page '" + order + "' for " + path);
      if (font.hasTable) fail(path + " has a Unicode table: give it as unicode=" + path);
    } else if (!font.hasTable) {
      fail(path + " has no Unicode table: give the code page it is laid out in (e.g. cp850=)");
    }
    size.sources.push_back(src);
  }
  for (const Size& size : sizes) {
    if (size.sources.empty()) fail(std::to_string(size.height) + " pixels high: no source font");
  }

  std::string fonts =
      "// Generated by tools/psf2cpp.cpp from the Linux console fonts; do not edit.\n"
      "#include \"platform/font_data.h\"\n\nnamespace gr_internal {\n";
  for (const Size& size : sizes) {
    const Built built = build(size);
    const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::string summary = provenance(size, built);
    std::printf("psf2cpp: %s\n", summary.c_str());
    fonts += "\n// " + summary + ".\n";
    fonts += "const std::uint8_t kFontBits" + tag + "[" + std::to_string(built.bits.size()) +
             "] = {\n" + byteTable(built.bits, size.height, "") + "};\n";
    fonts += "const std::uint16_t kFontCodePoints" + tag + "[256] = {\n";
    for (int code = 0; code < 256; ++code) {
      if (code % 8 == 0) fonts += "   ";
      fonts += " 0x" + hex(built.codePoints[code], 4) + ",";
      if (code % 8 == 7) fonts += "  // " + hex(code - 7, 2) + "\n";
    }
    fonts += "};\n";
  }
  fonts += "\n}  // namespace gr_internal\n";

  std::string table =
      "// Generated by tools/psf2cpp.cpp from the Linux console fonts; do not edit.\n"
      "#include \"platform/font_data.h\"\n\nnamespace gr_internal {\nnamespace {\n";
  std::string entries;
  int n = 0;
  for (const Size& size : sizes) {
    for (const Source& src : size.sources) {
      const std::string var = "kGlyphs" + std::to_string(n++);
      table += "\n// " + src.font->name + ", in the file's order\n";
      table += "const std::uint8_t " + var + "[" + std::to_string(src.font->bits.size()) +
               "] = {\n" + byteTable(src.font->bits, src.font->height, "glyph ") + "};\n";
      entries += "    {\"" + src.font->name + "\", \"" + src.order + "\", " +
                 std::to_string(src.font->height) + ", " + std::to_string(src.font->glyphCount) +
                 ", " + var + "},\n";
    }
  }
  table += "\n}  // namespace\n\nconst FontFile kFontFiles[] = {\n" + entries + "};\n";
  table += "const int kFontFileCount = " + std::to_string(n) + ";\n\n}  // namespace gr_internal\n";

  writeFile(argv[1], fonts);
  writeFile(argv[2], table);
  return 0;
}
