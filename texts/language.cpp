#include "texts/language.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A variable counts only when set and not empty.
const char* given(const char* value) {
  return value != nullptr && value[0] != 0 ? value : nullptr;
}

// The first entry of a colon list that names one of ours, -1 for none.
// Empty entries (":fr", "de::it") are skipped.
int firstOfList(const char* list) {
  for (const char* p = list; *p != 0;) {
    const int index = LanguageOfName(p);
    if (index >= 0) return index;
    const char* colon = std::strchr(p, ':');
    if (colon == nullptr) break;
    p = colon + 1;
  }
  return -1;
}

bool isCLocale(const char* locale) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

}  // namespace

int LanguageOfName(const char* name) {
  if (name == nullptr) return -1;
  // The language is the name's two leading letters, ended by the end, a
  // territory, an encoding, a modifier or the next entry of a list.
  if (!isLetter(name[0]) || !isLetter(name[1])) return -1;
  const char end = name[2];
  if (end != 0 && end != '_' && end != '-' && end != '.' && end != '@' && end != ':') return -1;
  const char code[3] = {lower(name[0]), lower(name[1]), 0};
  for (int i = 0; i < LanguageCount(); ++i) {
    if (std::strcmp(LanguageTable(i).code, code) == 0) return i;
  }
  return -1;
}

int ChooseLanguage(const LanguageEnvironment& env) {
  if (const char* own = given(env.korvelandeLang)) {
    const int index = LanguageOfName(own);
    return index >= 0 ? index : 0;
  }
  const char* locale = given(env.lcAll);
  if (locale == nullptr) locale = given(env.lcMessages);
  if (locale == nullptr) locale = given(env.lang);
  if (!isCLocale(locale)) {
    // A list set decides, as in gettext: a list of none of ours is French.
    if (const char* list = given(env.language)) {
      const int index = firstOfList(list);
      return index >= 0 ? index : 0;
    }
    const int index = LanguageOfName(locale);
    if (index >= 0) return index;
  }
  return 0;
}

void ChooseLanguageFromEnvironment() {
  LanguageEnvironment env{};
  env.korvelandeLang = std::getenv("KORVELANDE_LANG");
#ifndef __EMSCRIPTEN__
  env.language = std::getenv("LANGUAGE");
  env.lcAll = std::getenv("LC_ALL");
  env.lcMessages = std::getenv("LC_MESSAGES");
  env.lang = std::getenv("LANG");
#endif
  SetLanguage(ChooseLanguage(env));
}
