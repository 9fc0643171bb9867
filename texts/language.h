// The language of the texts: the registered tables, the current one, and its
// choice from the environment.
//
// Layer texts/: the user texts, one table per language, and the choice of
// the language; may include platform/ and texts/.
#pragma once

#include "texts/texts.h"

// The registered languages (texts/languages.h); index 0 is French.
int LanguageCount();
// Table `index`; French for an index outside the list.
const TextTable& LanguageTable(int index);

// The language now shown (an index of the list) and its change; an index
// outside the list gives French.
int CurrentLanguage();
void SetLanguage(int index);
// Shows a table that is not in the list (a test's, measuring a translation
// before it is registered); CurrentLanguage() is -1 until SetLanguage. The
// table must outlive its use.
void UseTextTable(const TextTable& table);

// The registered language a language or locale name names, by its leading
// letters: "de", "de_DE.UTF-8", "de_DE.ISO-8859-1", "de-AT", "it_IT@euro"
// all name German where German is registered. -1 for anything else: "C",
// "POSIX", "deu", "", null, an unregistered language. Reads at most the
// first four bytes.
int LanguageOfName(const char* name);

// The environment the choice reads; a variable not set is null.
struct LanguageEnvironment {
  const char* korvelandeLang;  // KORVELANDE_LANG
  const char* language;        // LANGUAGE: a colon list of languages, best first
  const char* lcAll;           // LC_ALL
  const char* lcMessages;      // LC_MESSAGES
  const char* lang;            // LANG
};

// The language the environment asks for; an empty variable counts as not
// set. KORVELANDE_LANG decides when it is set: its language, or French for
// a name that is none of ours. Otherwise the locale, as gettext reads it:
// LANGUAGE, a colon list, decides by its first entry that names one of ours
// (French when none does), but only while the locale is not the C locale;
// the locale is the first set of LC_ALL, LC_MESSAGES and LANG, and "C",
// "POSIX" or none set is the C locale. Without LANGUAGE the locale's own
// language. Anything else is French.
int ChooseLanguage(const LanguageEnvironment& env);

// Sets the current language from the process's environment; called once by
// main() before the program starts. The browser build reads KORVELANDE_LANG
// alone: the page sets it, and the locale Emscripten makes up is the
// browser's first language whatever the page chose.
void ChooseLanguageFromEnvironment();
