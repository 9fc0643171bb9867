/*
 * Keeps which language is shown and answers each lookup of a text or help line from that table.
 * The registered list expands into an array of table addresses, so an index means the same
 * language to LanguageTable, SetLanguage and CurrentLanguage. SetLanguage and UseTextTable move a
 * shared pointer and its index together. Text and HelpLine read the pointer alone, so a change of
 * language shows from the next lookup on, while a string fetched earlier still belongs to the
 * table it came from. Until one of the two is called, French is shown.
 */
#include "texts/texts.h"

#include "texts/language.h"

namespace {

// Each X(code) line becomes one element with its own comma, as in "&texts_fr, &texts_en, "; the
// comma left after the last element is allowed in an initializer list.
#define KORVELANDE_TABLE_ADDRESS(code) &texts_##code,
// The order of the list is the index: fr 0, en 1, de 2, es 3, it 4. A new X line lengthens the
// array by itself, but one put in the middle shifts the indexes after it, and index 0 must stay
// French because SetLanguage falls back to it by number.
const TextTable* const LANGUAGE_TABLES[] = {KORVELANDE_LANGUAGES(KORVELANDE_TABLE_ADDRESS)};
#undef KORVELANDE_TABLE_ADDRESS
// Derived from the array so that it can't drift from the list: five pointers divided by the size
// of one gives 5.
constexpr int LANGUAGE_COUNT = sizeof LANGUAGE_TABLES / sizeof LANGUAGE_TABLES[0];

// Never null, so the lookups read through it without a test. It starts from a constant address,
// which is set before any code runs, so texts can be read even before a language is chosen.
const TextTable* current = &texts_fr;
// The place of *current in LANGUAGE_TABLES, or -1 while current points to a table from outside the
// list. Whatever changes one of the two must change the other.
int currentIndex = 0;

}  // namespace

int LanguageCount() {
  return LANGUAGE_COUNT;
}

// Looks a table up without changing the one shown. The range test runs before the array is read: 2
// gives German, while -1 and 5 both give French.
const TextTable& LanguageTable(int index) {
  return index >= 0 && index < LANGUAGE_COUNT ? *LANGUAGE_TABLES[index] : texts_fr;
}

// May be -1 after UseTextTable. Passing that to LanguageTable gives French, not the table then
// shown.
int CurrentLanguage() {
  return currentIndex;
}

void SetLanguage(int index) {
  // Corrected before either variable is written, so the stored index is the language really shown
  // and not the number asked for. The -1 that LanguageOfName gives for an unknown name thus ends
  // as 0, French.
  if (index < 0 || index >= LANGUAGE_COUNT) index = 0;
  currentIndex = index;
  current = LANGUAGE_TABLES[index];
}

// Keeps the address and copies nothing, so a temporary must not be passed here. The table isn't
// checked either: a null member in it would come straight out of Text or HelpLine.
void UseTextTable(const TextTable& table) {
  currentIndex = -1;
  current = &table;
}

const char* Text(TextId id) {
  // TextId and TEXT_MEMBERS are expanded from the same list, so the enumerator's value is also the
  // index of its member. As an int it can be tested for values that were cast from a number
  // outside the list.
  const int i = static_cast<int>(id);
  if (i < 0 || i >= TEXT_COUNT) return "";
  // TEXT_MEMBERS holds pointers to members, not strings, so one array serves every language. For
  // TextId::DialogNow, i is 1, the entry is &TextTable::DialogNow, and with the German table
  // current the result is "Aktuell:".
  return current->*TEXT_MEMBERS[i];
}

// Lines count from 0, so the last valid one is HELP_LINE_COUNT - 1, which is 120. Outside the
// range the result is an empty string, which differs from a blank help line: that one holds a
// single space.
const char* HelpLine(int i) {
  if (i < 0 || i >= HELP_LINE_COUNT) return "";
  return current->help[i];
}
