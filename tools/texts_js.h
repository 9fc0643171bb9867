// The browser page's own texts of every language as an ES module
// (texts.js): LANGUAGES, the codes in the list's order, and PAGE_TEXTS, each
// language's ON_PAGE texts by name, CP437 turned into UTF-8. Shared by the
// build tool (texts2js.cpp) and its test.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "texts/texts.h"

namespace texts_js {

inline void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A JavaScript string literal in single quotes holding the CP437 text as
// Unicode: a line break stays one, the other bytes are their characters.
// Quotes, backslashes and every character a literal cannot hold as it is
// are escaped; '<' too, so that no "</script>" or "<!--" can appear.
inline std::string literal(const char* cp437) {
  std::string out = "'";
  for (const char* p = cp437; *p != 0; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    const std::uint32_t cp = b == '\n' ? 0x0A : kCp437ToUnicode[b];
    char escape[8];
    if (cp == '\'' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp < 0x20 || cp == 0x7F || cp == '<' || cp == 0x2028 || cp == 0x2029) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
      out += escape;
    } else {
      appendUtf8(out, cp);
    }
  }
  return out + "'";
}

// The module for tables[0..count-1].
inline std::string module(const TextTable* const* tables, int count) {
  std::string out =
      "// Written by the build (tools/texts2js.cpp) from texts/texts_<code>.cpp: the page's own\n"
      "// texts in every language. Do not edit.\n";
  out += "export const LANGUAGES = Object.freeze([";
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + literal(tables[i]->code);
  out += "]);\n";
  out += "export const PAGE_TEXTS = Object.freeze({\n";
  for (int i = 0; i < count; ++i) {
    out += "  " + literal(tables[i]->code) + ": Object.freeze({\n";
    for (int k = 0; k < TEXT_COUNT; ++k) {
      if (TEXT_INFO[k].place != ON_PAGE) continue;
      out += "    ";
      out += TEXT_INFO[k].name;
      out += ": " + literal(tables[i]->*TEXT_MEMBERS[k]) + ",\n";
    }
    out += "  }),\n";
  }
  out += "});\n";
  return out;
}

}  // namespace texts_js
