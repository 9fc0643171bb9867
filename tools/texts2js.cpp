// Writes texts.js, the page's own texts of every registered language
// (tools/texts_js.h), into the browser build's web folder: usage
// texts2js OUT. Built for the machine that builds, as the font converter is.
#include <cstdio>
#include <string>

#include "texts/language.h"
#include "tools/texts_js.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.js\n", argv[0]);
    return 2;
  }
  const TextTable* tables[64];
  const int count = LanguageCount();
  if (count > 64) return 2;
  for (int i = 0; i < count; ++i) tables[i] = &LanguageTable(i);
  const std::string text = texts_js::module(tables, count);

  // Through a temporary name, so that a build stopped half-way leaves no
  // half-written module behind.
  const std::string temporary = std::string(argv[1]) + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    std::perror(temporary.c_str());
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
