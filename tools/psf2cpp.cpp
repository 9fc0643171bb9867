// Build-time converter: Linux console fonts (PSF1, decompressed) into C++
// tables of 256 code page 437 glyphs, one byte per row, most significant bit
// on the left.
//
//   psf2cpp OUT.cpp 8x16=default8x16.psf 8x14=cp865-8x14.psf 8x8=cp865-8x8.psf
//
// A font with a Unicode table is reordered into CP437: each code takes the
// glyph mapped to its Unicode code point, or the glyph at its own index when
// the font has none. A font without a table is taken as already being in
// code-page order. Each font becomes
//   const std::uint8_t gr_internal::kFontBits<W>x<H>[256 * H]
// which platform/text.cpp declares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Unicode code point of every CP437 byte (0x00 has none: it keeps glyph 0).
const std::uint16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr unsigned char kPsf1Magic0 = 0x36;
constexpr unsigned char kPsf1Magic1 = 0x04;
constexpr unsigned kPsf1Mode512 = 0x01;
constexpr unsigned kPsf1ModeHasTab = 0x02;
constexpr unsigned kPsf1ModeSeq = 0x04;

[[noreturn]] void fail(const std::string& msg) {
  std::fprintf(stderr, "psf2cpp: %s\n", msg.c_str());
  std::exit(1);
}

struct Font {
  int width = 8;
  int height = 0;
  std::vector<std::uint8_t> bits;  // 256 * height, CP437 order
  int unmapped = 0;                // codes that fell back to their own index
};

Font convert(const std::string& path, int wantW, int wantH) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open " + path);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    fail(path + " is not a PSF1 font (decompress it first)");
  }
  const unsigned mode = data[2];
  const int charSize = data[3];
  const int glyphs = (mode & kPsf1Mode512) ? 512 : 256;
  if (wantW != 8) fail("PSF1 fonts are 8 pixels wide, not " + std::to_string(wantW));
  if (charSize != wantH) {
    fail(path + " has glyphs of height " + std::to_string(charSize) + ", expected " +
         std::to_string(wantH));
  }
  const std::size_t glyphBytes = static_cast<std::size_t>(glyphs) * charSize;
  if (data.size() < 4 + glyphBytes) fail(path + " is truncated");
  const unsigned char* glyphData = data.data() + 4;

  // Unicode code point -> first glyph that carries it.
  std::map<unsigned, int> glyphOf;
  if (mode & (kPsf1ModeHasTab | kPsf1ModeSeq)) {
    std::size_t pos = 4 + glyphBytes;
    for (int g = 0; g < glyphs; ++g) {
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
        if (!inSequence) glyphOf.emplace(u, g);
      }
    }
  }

  Font font;
  font.height = charSize;
  font.bits.resize(static_cast<std::size_t>(256) * charSize);
  for (int code = 0; code < 256; ++code) {
    int g = code;
    if (!glyphOf.empty()) {
      const auto it = glyphOf.find(kCp437[code]);
      if (it != glyphOf.end() && code != 0) {
        g = it->second;
      } else if (code != 0) {
        ++font.unmapped;
      }
    }
    std::memcpy(font.bits.data() + static_cast<std::size_t>(code) * charSize,
                glyphData + static_cast<std::size_t>(g) * charSize, charSize);
  }
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: psf2cpp OUT.cpp WxH=font.psf ...");
  std::string out =
      "// Generated by tools/psf2cpp.cpp from the Linux console fonts; do not edit.\n"
      "#include <cstdint>\n\nnamespace gr_internal {\n";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    int w = 0, h = 0;
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || std::sscanf(arg.c_str(), "%dx%d=", &w, &h) != 2) {
      fail("bad argument '" + arg + "' (expected WxH=path)");
    }
    const std::string path = arg.substr(eq + 1);
    const Font font = convert(path, w, h);
    const std::string name = "kFontBits" + std::to_string(w) + "x" + std::to_string(h);
    out += "\n// " + path.substr(path.find_last_of('/') + 1) + ": " +
           std::to_string(font.unmapped) + " codes without a Unicode match kept their own glyph.\n";
    out += "extern const std::uint8_t " + name + "[" + std::to_string(font.bits.size()) + "];\n";
    out += "const std::uint8_t " + name + "[" + std::to_string(font.bits.size()) + "] = {\n";
    for (std::size_t b = 0; b < font.bits.size(); ++b) {
      if (b % static_cast<std::size_t>(font.height) == 0) out += "    ";
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X,", font.bits[b]);
      out += hex;
      if ((b + 1) % static_cast<std::size_t>(font.height) == 0) {
        out += "  // " + std::to_string(b / font.height) + "\n";
      }
    }
    out += "};\n";
  }
  out += "\n}  // namespace gr_internal\n";

  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) fail(std::string("cannot write ") + argv[1]);
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok) fail(std::string("cannot write ") + argv[1]);
  return 0;
}
