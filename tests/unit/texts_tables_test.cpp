// The language tables, every registered one: each text there and sound,
// every byte drawable in the three fonts, the answer letters where the keys
// expect them, and the console's line breaks where the French has them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "platform/cp437.h"
#include "platform/font_data.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace {

struct Font {
  const char* name;
  int height;
  const std::uint8_t* bits;
  const std::uint16_t* codePoints;
};
const Font kFonts[] = {
    {"8x8", 8, gr_internal::kFontBits8x8, gr_internal::kFontCodePoints8x8},
    {"8x14", 14, gr_internal::kFontBits8x14, gr_internal::kFontCodePoints8x14},
    {"8x16", 16, gr_internal::kFontBits8x16, gr_internal::kFontCodePoints8x16},
};

// Whether the font's cell for byte b holds b's CP437 character: taken as
// that character from its source font, and not blank unless the character
// is a blank one.
bool HasGlyph(const Font& f, unsigned char b) {
  if (b == 0 || f.codePoints[b] != kCp437ToUnicode[b]) return false;
  if (b == ' ' || b == 0xFF) return true;  // space, no-break space
  for (int row = 0; row < f.height; ++row) {
    if (f.bits[b * f.height + row] != 0) return true;
  }
  return false;
}

// Every text of a table with its name and where it is shown.
struct Entry {
  std::string name;
  const char* text;
  TextPlace place;
};
std::vector<Entry> Entries(const TextTable& t) {
  std::vector<Entry> all;
  for (int i = 0; i < TEXT_COUNT; ++i) {
    all.push_back({TEXT_INFO[i].name, t.*TEXT_MEMBERS[i], TEXT_INFO[i].place});
  }
  for (int n = 0; n < HELP_LINE_COUNT; ++n) {
    all.push_back({"help line " + std::to_string(n), t.help[n], IN_WINDOW});
  }
  return all;
}

int TrailingBreaks(const char* s) {
  int n = 0;
  for (std::size_t k = std::strlen(s); k > 0 && s[k - 1] == '\n'; --k) ++n;
  return n;
}

class EveryLanguage : public testing::TestWithParam<int> {
 protected:
  const TextTable& table() const { return LanguageTable(GetParam()); }
};

TEST_P(EveryLanguage, HasEveryTextTakingItsArguments) {
  const TextTable& t = table();
  const int fault = FirstTextFault(t);
  if (fault >= 0 && fault < TEXT_COUNT) {
    ADD_FAILURE() << TEXT_INFO[fault].name << " is missing, empty or does not take "
                  << TEXT_INFO[fault].arguments;
  } else if (fault >= TEXT_COUNT && fault < TEXT_COUNT + HELP_LINE_COUNT) {
    ADD_FAILURE() << "help line " << fault - TEXT_COUNT << " is missing or empty";
  }
  ASSERT_NE(t.code, nullptr);
  EXPECT_EQ(std::strlen(t.code), 2u);
  EXPECT_TRUE(t.code[0] >= 'a' && t.code[0] <= 'z' && t.code[1] >= 'a' && t.code[1] <= 'z');
  EXPECT_EQ(LanguageOfName(t.code), GetParam()) << "two tables with the code " << t.code;
}

TEST_P(EveryLanguage, EveryByteHasItsGlyphInEachFont) {
  for (const Entry& e : Entries(table())) {
    if (e.text == nullptr) continue;  // reported by HasEveryTextTakingItsArguments
    for (std::size_t k = 0; e.text[k] != 0; ++k) {
      const unsigned char b = static_cast<unsigned char>(e.text[k]);
      if (b == '\n') {
        // A line break only where a terminal or the page breaks the line;
        // in the window it would be drawn as its glyph.
        EXPECT_NE(e.place, IN_WINDOW) << e.name << ": a line break at " << k;
        continue;
      }
      // Tab, return and escape are controls to a terminal and mistakes in
      // the window; the glyphs of the other low bytes (the arrows) are drawn.
      EXPECT_TRUE(b != '\t' && b != '\r' && b != 0x1B) << e.name << ": control byte at " << k;
      if (e.place != IN_WINDOW) {
        EXPECT_GE(b, 0x20) << e.name << ": control byte " << int{b} << " at " << k;
      }
      for (const Font& f : kFonts) {
        EXPECT_TRUE(HasGlyph(f, b)) << e.name << ": byte 0x" << std::hex << int{b}
                                    << " has no glyph in the " << f.name << " font";
      }
    }
  }
}

TEST_P(EveryLanguage, AnswerLettersAreTheKeysTheProgramTakes) {
  const TextTable& t = table();
  // The dialog's yes: one small letter, shown in the question as "(x/".
  ASSERT_EQ(std::strlen(t.DialogYes), 1u);
  const char yes = t.DialogYes[0];
  EXPECT_TRUE(yes >= 'a' && yes <= 'z') << "yes letter '" << yes << "'";
  EXPECT_NE(std::string(t.DialogQuestion).find(std::string("(") + yes + "/"), std::string::npos)
      << "the question does not offer its yes letter: " << t.DialogQuestion;
  // The exit question is answered by y (or Escape) in every language, and
  // the big font holds no byte beyond 0x7F.
  EXPECT_NE(std::string(t.ExitQuestion).find("(y/n)"), std::string::npos) << t.ExitQuestion;
  for (const char* p = t.ExitQuestion; *p != 0; ++p) {
    EXPECT_LT(static_cast<unsigned char>(*p), 0x80) << "exit question: " << t.ExitQuestion;
  }
}

TEST_P(EveryLanguage, ConsoleTextsKeepTheLineBreaksOfTheFrench) {
  const TextTable& t = table();
  for (int i = 0; i < TEXT_COUNT; ++i) {
    if (TEXT_INFO[i].place != ON_CONSOLE) continue;
    const char* text = t.*TEXT_MEMBERS[i];
    const char* french = texts_fr.*TEXT_MEMBERS[i];
    ASSERT_NE(text, nullptr) << TEXT_INFO[i].name;
    EXPECT_EQ(TrailingBreaks(text), TrailingBreaks(french)) << TEXT_INFO[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryLanguage, testing::Range(0, LanguageCount()),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(LanguageTable(info.param).code);
                         });

TEST(Texts, LanguagesAreNamedEachInItsOwnWords) {
  std::set<std::string> names;
  for (int i = 0; i < LanguageCount(); ++i) {
    EXPECT_TRUE(names.insert(LanguageTable(i).PageLanguageName).second)
        << LanguageTable(i).code << " is named as another language";
  }
}

// The build's own check refuses what would break a format or leave a text
// out: a fixture of faults, each caught.
TEST(Texts, SoundnessCheckCatchesEveryKindOfFault) {
  struct Case {
    const char* name;
    TextId id;
    const char* text;
    bool sound;
  } cases[] = {
      {"the French format", TextId::DialogUx, "Unit\x82 sur ox = %d points\n", true},
      {"a width and a precision", TextId::EditorStatusY, "%5d %-3d %8.3f %+d % d %#.1f", true},
      {"a literal percent", TextId::DialogUx, "100 %% = %d", true},
      {"a string for an int", TextId::DialogUx, "ux = %s", false},
      {"a conversion too many", TextId::DialogUx, "ux = %d %d", false},
      {"a conversion too few", TextId::DialogPromptV1, "%g < v1  v1=?", false},
      {"two conversions swapped", TextId::EditorStatusY, "%d%d%d%f%d%f", false},
      {"a long int", TextId::DialogUx, "ux = %ld", false},
      {"a star width", TextId::DialogUx, "ux = %*d", false},
      {"a percent at the end", TextId::DialogUx, "ux = %d %", false},
      {"%n", TextId::DialogUx, "%d%n", false},
      {"empty", TextId::BoxPause, "", false},
      {"null", TextId::BoxPause, nullptr, false},
      {"a plain text may hold a percent", TextId::BoxPause, "50 %", true},
      {"the page's placeholder", TextId::PageEndExitCode, "(Status {code})", true},
      {"the placeholder left out", TextId::PageEndExitCode, "(Status)", false},
      {"the placeholder twice", TextId::PageEndExitCode, "{code} {code}", false},
  };
  for (const Case& c : cases) {
    TextTable t = texts_fr;
    t.*TEXT_MEMBERS[static_cast<int>(c.id)] = c.text;
    EXPECT_EQ(TextTableIsSound(t), c.sound) << c.name;
  }
  TextTable t = texts_fr;
  t.help[HELP_LINE_COUNT - 1] = nullptr;
  EXPECT_FALSE(TextTableIsSound(t)) << "a help line missing";
}

}  // namespace
