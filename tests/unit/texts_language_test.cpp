// The choice of the language from the environment, good and bad input, and
// the texts the program then shows: the settings dialog in the chosen
// language with its yes letter, and the French 'o' taken in every language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/settings_dialog.h"
#include "texts/language.h"

namespace {

// The index the choice must give for a language code: the language where it
// is registered, French (0) where it is not yet.
int Expected(const char* code) {
  // The search goes by code, so the cases below hold in whatever order the languages after French
  // are registered.
  for (int i = 0; i < LanguageCount(); ++i) {
    if (std::string(LanguageTable(i).code) == code) return i;
  }
  return 0;
}

TEST(Language, FrenchIsFirstAndTheDefault) {
  // With French alone, Expected would give 0 for every code, and no case below could tell a real
  // choice from the fallback.
  ASSERT_GE(LanguageCount(), 2);
  EXPECT_STREQ(LanguageTable(0).code, "fr");
  // The current language is state shared by the whole test program, so this holds only while tests
  // that change it set it back to 0, as the fixtures below do in TearDown.
  EXPECT_EQ(CurrentLanguage(), 0);
  EXPECT_STREQ(Text(TextId::DialogYes), "o");
  // An index just outside either end, -1 or the count itself, gives the French table.
  EXPECT_STREQ(LanguageTable(-1).code, "fr");
  EXPECT_STREQ(LanguageTable(LanguageCount()).code, "fr");
}

TEST(Language, ChosenFromTheEnvironmentGoodAndBad) {
  // The cases keep only pointers into these three strings, so the strings must live until the loop
  // over the cases is done.
  const std::string tenKb(10 * 1024, 'x');
  const std::string tenKbGerman = "de_DE." + std::string(10 * 1024, 'A');
  // The list holds 10240 empty entries before its one language; each must be passed over for "en"
  // to be found.
  const std::string manyColons = std::string(10 * 1024, ':') + "en";
  struct Case {
    const char* name;
    LanguageEnvironment env;  // KORVELANDE_LANG, LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* want;
  } cases[] = {
      {"nothing set", {nullptr, nullptr, nullptr, nullptr, nullptr}, "fr"},
      {"the C locale", {nullptr, nullptr, nullptr, nullptr, "C"}, "fr"},
      {"POSIX", {nullptr, nullptr, "POSIX", nullptr, nullptr}, "fr"},
      {"C.UTF-8", {nullptr, nullptr, nullptr, nullptr, "C.UTF-8"}, "fr"},
      {"French locale", {nullptr, nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, "fr"},
      {"English locale", {nullptr, nullptr, nullptr, nullptr, "en_GB.UTF-8"}, "en"},
      {"English, no territory", {nullptr, nullptr, nullptr, nullptr, "en"}, "en"},
      {"German in Latin-1", {nullptr, nullptr, nullptr, nullptr, "de_DE.ISO-8859-1"}, "de"},
      {"Spanish with a modifier", {nullptr, nullptr, nullptr, nullptr, "es_ES@euro"}, "es"},
      {"Italian", {nullptr, nullptr, nullptr, nullptr, "it_CH.UTF-8"}, "it"},
      {"unknown language", {nullptr, nullptr, nullptr, nullptr, "xx_XX.UTF-8"}, "fr"},
      {"three letters are not two", {nullptr, nullptr, nullptr, nullptr, "eng_GB"}, "fr"},
      {"malformed", {nullptr, nullptr, nullptr, nullptr, "e\xFF_\x01"}, "fr"},
      {"10 KB locale", {nullptr, nullptr, nullptr, nullptr, tenKb.c_str()}, "fr"},
      {"10 KB locale with a German prefix",
       {nullptr, nullptr, nullptr, nullptr, tenKbGerman.c_str()},
       "de"},
      // First set and not empty wins, in this order.
      {"LC_ALL before LANG", {nullptr, nullptr, "en_US.UTF-8", nullptr, "fr_FR.UTF-8"}, "en"},
      {"LC_MESSAGES before LANG", {nullptr, nullptr, nullptr, "en_US", "fr_FR"}, "en"},
      {"an empty LC_ALL counts as unset", {nullptr, nullptr, "", nullptr, "en_US"}, "en"},
      {"LC_ALL=C wins over LANG", {nullptr, nullptr, "C", nullptr, "en_US"}, "fr"},
      // LANGUAGE: a list, first entry of ours; not under the C locale.
      {"LANGUAGE before LC_ALL", {nullptr, "en", "fr_FR.UTF-8", nullptr, nullptr}, "en"},
      {"LANGUAGE=:fr", {nullptr, ":fr", nullptr, nullptr, "en_US.UTF-8"}, "fr"},
      {"LANGUAGE skips what is not ours",
       {nullptr, "pt_BR:xx:en_GB:fr", nullptr, nullptr, "de_DE"},
       "en"},
      {"LANGUAGE of none of ours", {nullptr, "pt_BR:pt", nullptr, nullptr, "en_US.UTF-8"}, "fr"},
      {"LANGUAGE of 10 KB colons", {nullptr, manyColons.c_str(), nullptr, nullptr, "fr_FR"}, "en"},
      {"LANGUAGE ignored under C", {nullptr, "en", "C", nullptr, nullptr}, "fr"},
      {"LANGUAGE ignored without a locale", {nullptr, "en", nullptr, nullptr, nullptr}, "fr"},
      {"an empty LANGUAGE counts as unset", {nullptr, "", nullptr, nullptr, "en_US"}, "en"},
      // KORVELANDE_LANG decides when set.
      {"KORVELANDE_LANG=en", {"en", nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, "en"},
      {"KORVELANDE_LANG=fr over an English locale", {"fr", "en", "en_US", "en_US", "en_US"}, "fr"},
      {"KORVELANDE_LANG in capitals", {"EN", nullptr, nullptr, nullptr, nullptr}, "en"},
      {"KORVELANDE_LANG as a locale", {"en_US.UTF-8", nullptr, nullptr, nullptr, nullptr}, "en"},
      {"KORVELANDE_LANG=xx is French", {"xx", nullptr, nullptr, nullptr, "en_US.UTF-8"}, "fr"},
      {"KORVELANDE_LANG of 10 KB", {tenKb.c_str(), nullptr, nullptr, nullptr, "en_US"}, "fr"},
      {"KORVELANDE_LANG=de", {"de", nullptr, nullptr, nullptr, "en_US"}, "de"},
      {"KORVELANDE_LANG with markup", {"<script>", nullptr, nullptr, nullptr, "en_US"}, "fr"},
      {"an empty KORVELANDE_LANG counts as unset", {"", nullptr, nullptr, nullptr, "en_US"}, "en"},
  };
  // The variables' values are handed over in a struct, so a case needs no setenv. A wanted "fr" is
  // index 0, which is also the answer when nothing fits.
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.env), Expected(c.want)) << c.name;
  }
}

class EnvironmentTest : public testing::Test {
 protected:
  void TearDown() override {
    // What setenv changes lasts for the whole process and would reach later tests. A test here
    // that sets a further variable must add its name to this list.
    for (const char* name : {"LANG", "LC_ALL", "LANGUAGE", "KORVELANDE_LANG"}) unsetenv(name);
    SetLanguage(0);
  }
};

TEST_F(EnvironmentTest, ChosenFromTheProcessEnvironment) {
  // The variables the desktop reads, all of them set: KORVELANDE_LANG decides.
  setenv("LANG", "fr_FR.UTF-8", 1);
  // The last argument, 1, replaces a value the machine running the tests already has; with 0 that
  // value would stay and could change the result.
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  setenv("LANGUAGE", "fr", 1);
  setenv("KORVELANDE_LANG", "en", 1);
  ChooseLanguageFromEnvironment();
  EXPECT_STREQ(LanguageTable(CurrentLanguage()).code, "en");
  EXPECT_STREQ(Text(TextId::DialogYes), "y");
  EXPECT_STREQ(HelpLine(0), LanguageTable(CurrentLanguage()).help[0]);
  // Indexes outside the help lines, and below text ids outside the table, give an empty string,
  // not a null pointer.
  EXPECT_STREQ(HelpLine(-1), "");
  EXPECT_STREQ(HelpLine(HELP_LINE_COUNT), "");
  EXPECT_STREQ(Text(static_cast<TextId>(TEXT_COUNT)), "");
  EXPECT_STREQ(Text(static_cast<TextId>(-1)), "");
}

// Runs the real dialog on keys queued beforehand and collects its console output in `out`; the
// outcome is read from that text and from the global sim.
class DialogLanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    memdrv::use();
    // sim is global, so it is reset before the known values go in. An ux of 25 afterwards means
    // the dialog left it alone.
    sim = SimState{};
    sim.c = 5;
    sim.ux = 25;
    gr_console::captureInto(&out);
    // The tests look for the tables' own bytes in the output, so it must not be turned into UTF-8,
    // whatever the locale.
    gr_console::forceUtf8(false);
  }
  void TearDown() override {
    // The capture points at a member of this fixture and has to be ended before that string is
    // destroyed.
    gr_console::captureInto(nullptr);
    gr_console::useLocale();
    SetLanguage(0);
  }
  // Runs the dialog answering the question with `answer`; when the answer is
  // meant as a yes, 50 for ux and Enter for the rest.
  void Run(const char* answer, bool yes) {
    memdrv::text(answer);
    // The first Enter ends the answer. After a yes, "50" and its Enter go to ux, and the four
    // Enters left answer the prompts that follow it.
    memdrv::text(yes ? "\r50\r\r\r\r\r" : "\r");
    double dv = 0.02;
    SettingsDialog(&dv);
  }
  std::string out;
};

TEST_F(DialogLanguageTest, EnglishAsksInEnglishAndTakesYesAndTheFrenchO) {
  SetLanguage(Expected("en"));
  struct Case {
    const char* answer;
    // The expected ux also marks the kind of answer: 50 for one taken as a yes, 25 for one that is
    // not.
    int ux;
  } cases[] = {{"y", 50}, {"Y", 50}, {"o", 50}, {"O", 50}, {"n", 25}, {"j", 25}};
  for (const Case& c : cases) {
    // Output piles up across the cases; without this, text from an earlier yes would be found
    // again in the "n" case.
    out.clear();
    sim.ux = 25;
    Run(c.answer, c.ux == 50);
    EXPECT_EQ(sim.ux, c.ux) << "answer " << c.answer;
    EXPECT_NE(out.find(std::string(Text(TextId::DialogQuestion)) + c.answer), std::string::npos)
        << out;
    // The value from before the change is printed, so 25 is expected even where ux ends as 50.
    EXPECT_NE(out.find("Unit on ox = 25 graphics points\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Voulez-vous"), std::string::npos) << "French in the English dialog";
    const bool asked = c.ux == 50;
    // The ux prompt must appear after a yes and must be absent after any other answer.
    EXPECT_EQ(out.find(Text(TextId::DialogPromptUx)) != std::string::npos, asked) << c.answer;
  }
}

// No language is set here: the test relies on index 0, French, being current.
TEST_F(DialogLanguageTest, FrenchTakesOnlyItsOwnYes) {
  struct Case {
    const char* answer;
    // The empty answer queues a lone Enter, which must not count as a yes.
    int ux;
  } cases[] = {{"o", 50}, {"O", 50}, {"y", 25}, {"", 25}};
  for (const Case& c : cases) {
    // A yes in the case before left 50 here, which would make the "y" case after "O" fail.
    sim.ux = 25;
    Run(c.answer, c.ux == 50);
    EXPECT_EQ(sim.ux, c.ux) << "answer '" << c.answer << "'";
  }
}

}  // namespace
