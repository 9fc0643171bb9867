// The console settings dialog: typed keys (read from the window) to the
// settings they change, the limits, the answer line's editing and capacity,
// and the exact console texts.
#include "screen/settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"

namespace {

// Typed keys: '^' stands for the Up arrow (an extended key: 0, then 'H'),
// '\r' for Enter, '\b' for Backspace; every other byte is that character.
void Type(const std::string& keys) {
  for (const char ch : keys) {
    if (ch == '^') {
      memdrv::key(GrKey_Up);
    } else {
      memdrv::key(static_cast<unsigned char>(ch));
    }
  }
}

// What GrConsoleClear sends, as the dialog's output starts with it.
std::string ClearSequence() {
  std::string s;
  gr_console::captureInto(&s);
  GrConsoleClear();
  gr_console::captureInto(nullptr);
  return s;
}

class SettingsDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    memdrv::use();
    sim = SimState{};
    clear = ClearSequence();
    gr_console::captureInto(&out);
    gr_console::forceUtf8(false);
  }
  void TearDown() override {
    gr_console::captureInto(nullptr);
    gr_console::useLocale();
  }
  std::string out;
  std::string clear;
};

double F(float f) {
  return static_cast<double>(f);
}

struct Settings {
  int ux;
  double c, v1, v2, dv;
  int dialogChanged;
};

struct Case {
  const char* name;
  const char* keys;  // every answer, the first "o" included
  Settings want;
  std::function<void()> before = [] {};
};

// From the start-up settings ux 25, c 5, v1 = v2 = 0, dv 0.02, each case
// answers the six questions (o, ux, c, v1, v2, dv).
TEST_F(SettingsDialogTest, AnswersChangeTheSettingsWithinTheirLimits) {
  const std::vector<Case> cases = {
      {"ux 100 is taken", "o\r100\r\r\r\r\r", {100, 5, 0, 0, 0.02, 0}},
      {"ux 101 is not", "o\r101\r\r\r\r\r", {25, 5, 0, 0, 0.02, 0}},
      {"ux 9 is not", "o\r9\r\r\r\r\r", {25, 5, 0, 0, 0.02, 0}},
      {"ux 10 is", "o\r10\r\r\r\r\r", {10, 5, 0, 0, 0.02, 0}},
      {"ux 55.9 gives 55", "o\r55.9\r\r\r\r\r", {55, 5, 0, 0, 0.02, 0}},
      {"ux after blanks, rest ignored", "o\r  40x\r\r\r\r\r", {40, 5, 0, 0, 0.02, 0}},
      {"ux beyond int does not wrap into the range",
       "o\r4294967306\r\r\r\r\r",
       {25, 5, 0, 0, 0.02, 0}},
      {"ux that is no number", "o\rx40\r\r\r\r\r", {25, 5, 0, 0, 0.02, 0}},
      {"c 0.5 is taken", "o\r\r0.5\r\r\r\r", {25, 0.5, 0, 0, 0.02, 1}},
      {"c 17 is taken", "o\r\r17\r\r\r\r", {25, 17, 0, 0, 0.02, 1}},
      {"c 0.49 is not, but counts as a change", "o\r\r0.49\r\r\r\r", {25, 5, 0, 0, 0.02, 1}},
      {"c 17.01 is not", "o\r\r17.01\r\r\r\r", {25, 5, 0, 0, 0.02, 1}},
      {"c 3x gives 3", "o\r\r3x\r\r\r\r", {25, 3, 0, 0, 0.02, 1}},
      {"c 0.7 is stored in single precision", "o\r\r0.7\r\r\r\r", {25, F(0.7f), 0, 0, 0.02, 1}},
      {"c that is no number still counts", "o\r\rabc\r\r\r\r", {25, 5, 0, 0, 0.02, 1}},
      {"v1 4.9 and v2 -4.9 are taken", "o\r\r\r4.9\r-4.9\r\r", {25, 5, F(4.9f), F(-4.9f), 0.02, 1}},
      {"v1 5 and v2 -5 are refused at c 5",
       "o\r\r\r5\r-5\r\r",
       {25, 5, 1, -1, 0.02, 1},
       [] {
         sim.S1.v = 1;
         sim.S2.v = -1;
       }},
      {"velocity bounds follow the new c", "o\r\r2\r3\r1.9\r\r", {25, 2, 0, F(1.9f), 0.02, 1}},
      {"c lowered under a kept v1 resets it; v2 stays",
       "o\r\r2\r\r\r\r",
       {25, 2, 0, 1.5, 0.02, 1},
       [] {
         sim.S1.v = 3;
         sim.S2.v = 1.5;
       }},
      {"a kept v2 beyond the new c is reset too",
       "o\r\r3\r\r\r\r",
       {25, 3, 0.5, 0, 0.02, 1},
       [] {
         sim.S1.v = 0.5;
         sim.S2.v = -4;
       }},
      {"a kept v1 at exactly the new c is reset",
       "o\r\r2\r\r\r\r",
       {25, 2, 0, 0, 0.02, 1},
       [] { sim.S1.v = 2; }},
      {"dv 0.04 is taken", "o\r\r\r\r\r0.04\r", {25, 5, 0, 0, F(0.04f), 1}},
      {"dv 0 is not", "o\r\r\r\r\r0\r", {25, 5, 0, 0, 0.02, 1}},
      {"dv 0.05 is not", "o\r\r\r\r\r0.05\r", {25, 5, 0, 0, 0.02, 1}},
      {"dv -0.01 is not", "o\r\r\r\r\r-0.01\r", {25, 5, 0, 0, 0.02, 1}},
      {"Backspace edits: 1 2 BS 5 gives 15", "o\r12\b5\r\r\r\r\r", {15, 5, 0, 0, 0.02, 0}},
      {"Backspace on an empty line does nothing", "o\r\b\b42\r\r\r\r\r", {42, 5, 0, 0, 0.02, 0}},
      {"an answer starting with an arrow is empty", "o\r\r^5\r\r\r\r", {25, 5, 0, 0, 0.02, 0}},
      {"7 then an arrow gives 7", "o\r\r7^\r\r\r\r", {25, 7, 0, 0, 0.02, 1}},
      {"an arrow is two bytes for Backspace", "o\r\r^\b\b8\r\r\r\r", {25, 8, 0, 0, 0.02, 1}},
      {"O goes on as o does", "O\r30\r\r\r\r\r", {30, 5, 0, 0, 0.02, 0}},
      {"any answer starting with o goes on", "oui\r30\r\r\r\r\r", {30, 5, 0, 0, 0.02, 0}},
      {"a change flag set before stays set",
       "o\r30\r\r\r\r\r",
       {30, 5, 0, 0, 0.02, 1},
       [] { sim.dialogChanged = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memdrv::use();
    sim = SimState{};
    c.before();
    Type(c.keys);
    Type("#");  // typed after the last answer: must stay unread
    SettingsDialog(&sim.dv);
    EXPECT_EQ(sim.ux, c.want.ux);
    EXPECT_EQ(sim.c, c.want.c);
    EXPECT_EQ(sim.S1.v, c.want.v1);
    EXPECT_EQ(sim.S2.v, c.want.v2);
    EXPECT_EQ(sim.dv, c.want.dv);
    EXPECT_EQ(sim.dialogChanged, c.want.dialogChanged);
    EXPECT_EQ(getch(), '#') << "the dialog read more or fewer keys than its answers";
  }
  EXPECT_LT(F(0.04f), 0.04) << "the single-precision 0.04 is just below 0.04";
}

// Anything but o or O as the first character ends the dialog at once.
TEST_F(SettingsDialogTest, NoOrEnterReturnsAtOnce) {
  for (const char* first : {"n\r", "\r", "N\r", "^o\r", " o\r"}) {
    SCOPED_TRACE(testing::Message() << "answer " << testing::PrintToString(first));
    memdrv::use();
    sim = SimState{};
    sim.dialogChanged = 1;
    sim.S1.v = 1;
    out.clear();
    Type(first);
    Type("7");
    SettingsDialog(&sim.dv);
    EXPECT_EQ(sim.ux, 25);
    EXPECT_EQ(sim.c, 5);
    EXPECT_EQ(sim.S1.v, 1);
    EXPECT_EQ(sim.dv, 0.02);
    EXPECT_EQ(sim.dialogChanged, 1);
    EXPECT_EQ(getch(), '7') << "the dialog asked another question";
    const std::string tail = "\n\n\n";  // the answer's line break, then two more
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out.find("Ux=?"), std::string::npos);
  }
}

// The whole conversation as a UTF-8 terminal shows it.
TEST_F(SettingsDialogTest, ConsoleTextsInUtf8) {
  gr_console::forceUtf8(true);
  sim.S1.v = 0.5;
  sim.S2.v = -1.25;
  Type("o\r12\b5\r2\r\r\r0.04\r");
  SettingsDialog(&sim.dv);
  const std::string want =
      clear +
      "Au départ: c=5 . Unité ux sur ox 25 pts. dv=0.02 .\n\n"
      "Actuellement:\n"
      "Unité sur ox = 25 points graphiques\n"
      "Valeur  de  c= 5\n"
      "Vitesse S1 v1= 0.5\n"
      "Vitesse S2 v2= -1.25\n\n"
      "Valeur     dv= 0.02\n"
      "dv: accélération (variation progressive de vitesses.)\n"
      "De t à t+dt de S0, Si (i=1;2) augmente sa vitesse de dv par rapport à lui-même.\n"
      "(Pas par rapport à S0).\n\n"
      "Les modifs autres que ux mettent t à 0.\n"
      "Voulez-vous modifier ? (o/n)o\n\n\n"
      "Taper 'Entrée' pour laisser la valeur inchangée?\n"
      "Une donnée hors limites ne change pas l'ancienne.\n"
      "Une vitesse inchangée qui dépasse le nouveau c est ramenée à zéro.\n\n"
      "9< Ux <101 Ux=?12\b \b5\n"
      "0.5<= c <=17    c=?2\n"
      "-2<v1<2  v1=?\n"
      "-2<v2<2  v2=?\n"
      "0< dv <= 0.04    dv=?0.04\n";
  EXPECT_EQ(out, want);
  EXPECT_EQ(sim.ux, 15);
  EXPECT_EQ(sim.c, 2);
}

// Without UTF-8 the texts go out as their CP437 bytes, and an extended key is
// echoed as its two bytes.
TEST_F(SettingsDialogTest, ConsoleTextsAsCodePageBytes) {
  Type("o\r^\r\r\r\r\r");
  SettingsDialog(&sim.dv);
  EXPECT_EQ(out.rfind(clear + "Au d\x82part: c=5 . Unit\x82 ux sur ox", 0), 0u);
  EXPECT_NE(out.find("ramen\x82"
                     "e \x85 z\x82ro.\n\n"),
            std::string::npos);
  EXPECT_NE(out.find(std::string("Ux=?\0H\n", 7)), std::string::npos);
  EXPECT_EQ(out.find('\xC3'), std::string::npos) << "UTF-8 where the terminal wants bytes";
}

// The line holds ANSWER_MAX characters at most; what is typed beyond is
// neither stored nor echoed, until Backspace makes room or Enter ends it.
TEST_F(SettingsDialogTest, AnswerLineKeepsItsCapacity) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string echo;
  } cases[] = {
      {"1000 characters", std::string(1000, '7') + "\r", std::string(ANSWER_MAX, '7'),
       std::string(ANSWER_MAX, '7') + "\n"},
      {"Backspace makes room again", std::string(30, 'b') + "\bx\r",
       std::string(ANSWER_MAX - 1, 'b') + "x", std::string(ANSWER_MAX, 'b') + "\b \bx\n"},
      {"an extended key at the last place keeps its first byte only",
       std::string(ANSWER_MAX - 1, '1') + "^\r", std::string(ANSWER_MAX - 1, '1'),
       std::string(ANSWER_MAX - 1, '1') + std::string(1, '\0') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memdrv::use();
    out.clear();
    // Fed one key each time the layer finds nothing to read: far more than
    // its queue would hold at once.
    std::size_t next = 0;
    const std::string keys = c.keys;
    memdrv::setIdleHook([&next, keys] {
      if (next < keys.size()) Type(std::string(1, keys[next++]));
    });
    char line[ANSWER_MAX + 1 + 8];
    std::memset(line, 'Z', sizeof line);
    ReadAnswerLine(line);
    memdrv::setIdleHook(nullptr);
    EXPECT_EQ(next, keys.size());
    EXPECT_EQ(std::string(line, std::strlen(line)), c.line.substr(0, c.line.find('\0')));
    EXPECT_EQ(std::string(line, c.line.size()), c.line);
    for (std::size_t k = ANSWER_MAX + 1; k < sizeof line; ++k) EXPECT_EQ(line[k], 'Z') << k;
    EXPECT_EQ(out, c.echo);
  }
}

// Arbitrary bytes and extended keys as answers, from random settings: the
// dialog never leaves a setting outside its limits (run under the sanitizers
// it also shows that the answer line is never overrun).
TEST_F(SettingsDialogTest, RandomAnswersKeepEverySettingInItsLimits) {
  std::mt19937 rng(20240611u);
  const int extended[] = {GrKey_Up,   GrKey_Down,   GrKey_Left, GrKey_Right, GrKey_PageUp,
                          GrKey_Home, GrKey_Delete, GrKey_F1,   GrKey_F6,    GrKey_F12};
  const std::string numeric = "0123456789.-+e ";
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    memdrv::use();
    out.clear();
    sim = SimState{};
    sim.c = std::uniform_real_distribution<double>(0.5, 17)(rng);
    sim.S1.v = std::uniform_real_distribution<double>(-0.99, 0.99)(rng) * sim.c;
    sim.S2.v = std::uniform_real_distribution<double>(-0.99, 0.99)(rng) * sim.c;
    sim.dv = std::uniform_real_distribution<double>(0.001, 0.04)(rng);
    sim.ux = std::uniform_int_distribution<int>(10, 100)(rng);

    std::vector<int> keys;
    if (rng() % 5 != 0) keys.push_back(rng() % 2 ? 'o' : 'O');
    const int n = static_cast<int>(rng() % 240);
    for (int k = 0; k < n; ++k) {
      const unsigned kind = rng() % 20;
      if (kind < 2) {
        keys.push_back(GrKey_Return);
      } else if (kind < 4) {
        keys.push_back(GrKey_Backspace);
      } else if (kind < 6) {
        keys.push_back(extended[rng() % std::size(extended)]);
      } else if (kind < 13) {
        keys.push_back(numeric[rng() % numeric.size()]);
      } else {
        keys.push_back(1 + static_cast<int>(rng() % 255));
      }
    }
    std::size_t next = 0;
    memdrv::setIdleHook(
        [&next, &keys] { memdrv::key(next < keys.size() ? keys[next++] : GrKey_Return); });
    SettingsDialog(&sim.dv);
    memdrv::setIdleHook(nullptr);

    EXPECT_GE(sim.ux, 10);
    EXPECT_LE(sim.ux, 100);
    EXPECT_GE(sim.c, 0.5);
    EXPECT_LE(sim.c, 17);
    EXPECT_TRUE(sim.S1.v > -sim.c && sim.S1.v < sim.c) << sim.S1.v << " c " << sim.c;
    EXPECT_TRUE(sim.S2.v > -sim.c && sim.S2.v < sim.c) << sim.S2.v << " c " << sim.c;
    EXPECT_TRUE(sim.dv > 0 && sim.dv <= 0.04) << sim.dv;
    EXPECT_TRUE(sim.dialogChanged == 0 || sim.dialogChanged == 1);
    if (HasFailure()) return;
  }
}

}  // namespace
