// texts.js, the page's texts as an ES module: read back by Node.js, every
// language's page texts arrive as the CP437 bytes mean them, quotes,
// backslashes, line breaks, markup and glyph bytes included, and nothing
// but the page's texts is in it.
#include "tools/texts_js.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "texts/language.h"

namespace {

std::string Utf8(const char* cp437) {
  std::string out;
  for (const char* p = cp437; *p != 0; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    texts_js::appendUtf8(out, b == '\n' ? 0x0A : kCp437ToUnicode[b]);
  }
  return out;
}

// JSON of what the module exports, as Node.js reads it; empty when Node.js
// is missing.
std::string ReadBack(const std::string& module) {
  char dir[] = "/tmp/texts_js_XXXXXX";
  if (mkdtemp(dir) == nullptr) return "";
  const std::string file = std::string(dir) + "/texts.js";
  std::ofstream(file, std::ios::binary) << module;
  const std::string command =
      "node --input-type=module -e \"const m = await import('" + file +
      "'); process.stdout.write(JSON.stringify({l: m.LANGUAGES, t: m.PAGE_TEXTS, "
      "k: Object.keys(m)}))\" 2>&1";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) out = "node failed: " + out;
  }
  std::remove(file.c_str());
  rmdir(dir);
  return out;
}

// The JSON string Node writes for a text (JSON.stringify's escapes).
std::string Json(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool HaveNode() {
  return std::system("node --version >/dev/null 2>&1") == 0;
}

TEST(TextsJs, EveryLanguagesPageTextsReadBackAsTheyAre) {
  if (!HaveNode()) GTEST_SKIP() << "Node.js is not installed (scripts/install-deps.sh test)";
  // The registered tables, and one with everything a literal must escape.
  TextTable tricky = texts_en;
  tricky.code = "zz";
  tricky.PageRestart = "It's \\ \"quoted\"";
  tricky.PageEndFinished = "</script><!-- line one\nline two";
  tricky.PageEndStopped = "\x10 \x1E \x7F \xFF \x82t\x82 \x9B \xE1";  // glyphs, no-break space
  tricky.PageEndExitCode = "${code} `{code}`";
  const TextTable* tables[16];
  int count = 0;
  for (int i = 0; i < LanguageCount() && count < 15; ++i) tables[count++] = &LanguageTable(i);
  tables[count++] = &tricky;

  const std::string module = texts_js::module(tables, count);
  EXPECT_EQ(module.find("</script"), std::string::npos);
  EXPECT_EQ(module.find("<!--"), std::string::npos);
  const std::string json = ReadBack(module);
  ASSERT_EQ(json.find("node failed"), std::string::npos) << json;

  std::string languages = "\"l\":[";
  for (int i = 0; i < count; ++i)
    languages += std::string(i ? "," : "") + "\"" + tables[i]->code + "\"";
  EXPECT_NE(json.find(languages + "]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"k\":[\"LANGUAGES\",\"PAGE_TEXTS\"]"), std::string::npos) << json;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < TEXT_COUNT; ++k) {
      const std::string pair =
          std::string("\"") + TEXT_INFO[k].name + "\":" + Json(Utf8(tables[i]->*TEXT_MEMBERS[k]));
      const bool there = json.find(pair) != std::string::npos;
      EXPECT_EQ(there, TEXT_INFO[k].place == ON_PAGE)
          << tables[i]->code << " " << TEXT_INFO[k].name << (there ? " is in" : " is not in")
          << " the module: " << pair;
    }
  }
  EXPECT_NE(
      json.find("\"PageEndStopped\":\"\u25BA \u25B2 \u2302 \u00A0 \u00E9t\u00E9 \u00A2 \u00DF\""),
      std::string::npos)
      << json;
}

}  // namespace
