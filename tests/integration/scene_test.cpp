// Scenes through the real program (memory driver): a scene set up by keys,
// the dialog and two drawn waves, saved with F7 and opened again (in a
// fresh start, and over another scene) gives the same state, the same wave
// tables and the same screen pixel for pixel; bad texts and files are
// refused with one line and change nothing.
#include "scene/scene.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "scene/scene_commands.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace fs = std::filesystem;

namespace {

constexpr double PI = std::numbers::pi;

struct Screen {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> palette;
  int w = 0, h = 0;
  bool operator==(const Screen&) const = default;
};

Screen screenNow() {
  Screen s;
  const GrContext* c = GrScreenContext();
  s.w = c->w;
  s.h = c->h;
  s.pixels.assign(c->pixels, c->pixels + static_cast<std::size_t>(c->w) * c->h);
  for (int i = 0; i < 256; ++i) {
    int r, g, b;
    GrQueryColor(i, &r, &g, &b);
    s.palette.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
  }
  return s;
}

// Where two screens first differ, for a failure's message.
std::string firstDifference(const Screen& a, const Screen& b) {
  if (a.w != b.w || a.h != b.h) {
    return std::to_string(a.w) + "x" + std::to_string(a.h) + " against " + std::to_string(b.w) +
           "x" + std::to_string(b.h);
  }
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) {
      return "pixel (" + std::to_string(i % a.w) + ", " + std::to_string(i / a.w) + ")";
    }
  }
  return a.palette == b.palette ? "nothing" : "the palette";
}

// The drawn tables as the evaluators read them.
struct Tables {
  bool present[DRAWN_TABLES];
  int sampleUx[DRAWN_TABLES];
  int lastSample[DRAWN_TABLES];
  std::vector<double> samples[DRAWN_TABLES];
  bool operator==(const Tables& o) const {
    for (int i = 0; i < DRAWN_TABLES; ++i) {
      if (present[i] != o.present[i] || sampleUx[i] != o.sampleUx[i] ||
          lastSample[i] != o.lastSample[i] || samples[i] != o.samples[i]) {
        return false;
      }
    }
    return true;
  }
};

Tables tablesNow() {
  Tables t;
  for (int i = 0; i < DRAWN_TABLES; ++i) {
    t.present[i] = drawnStore.present[i];
    // What a table that is not there says of itself is never read.
    t.sampleUx[i] = t.present[i] ? drawnStore.sampleUx[i] : 0;
    t.lastSample[i] = t.present[i] ? drawnStore.lastSample[i] : 0;
    if (drawnStore.present[i]) {
      t.samples[i].assign(drawnStore.drawnTable[i],
                          drawnStore.drawnTable[i] + drawnStore.lastSample[i] + 1);
    }
  }
  return t;
}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/korvelande-scene-XXXXXX";
    home = mkdtemp(tmpl);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    gr_console::captureInto(&console);
    gr_console::forceUtf8(false);
    memdrv::use(1024, 768);
    memdrv::setDesktopSize(1024, 768);  // a test before in the same process may have changed it
    startUp();
    while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
  }
  void TearDown() override {
    memdrv::setIdleHook(nullptr);
    gr_console::captureInto(nullptr);
    gr_console::useLocale();
    std::error_code ec;
    fs::remove_all(home, ec);
  }

  void pass(int key = -1) {
    if (key != -1) memdrv::key(key);
    ASSERT_TRUE(mainLoopPass());
  }

  // The settings dialog through the loop, its answers typed once it asks.
  void dialog(const std::string& answers) {
    std::size_t next = 0;
    console.clear();
    memdrv::setIdleHook([&] {
      if (!console.empty() && next < answers.size()) {
        memdrv::key(static_cast<unsigned char>(answers[next++]));
      }
    });
    memdrv::key('*');
    for (int i = 0; i < 4 && next < answers.size(); ++i) ASSERT_TRUE(mainLoopPass());
    memdrv::setIdleHook(nullptr);
    ASSERT_EQ(next, answers.size()) << "the dialog did not take its answers";
  }

  // A drawn wave in slot s as the editor leaves one: y (and x) tables of n
  // samples at the current ux, installed and shown.
  static void drawWave(int s, int n, bool withX, double amplitude) {
    double* y = NewDrawnTable(s);
    for (int i = 0; i < n; ++i) y[i] = amplitude * std::sin(2 * PI * i / n) + 0.3 * (i % 7) / 7.0;
    y[n] = y[0];
    InstallDrawnWave(s, static_cast<double>(n) / sim.ux, withX);
    if (withX) {
      double* x = NewDrawnTable(DRAWN_X_OFFSET + s);
      for (int i = 0; i < n; ++i) x[i] = 0.8 * std::cos(4 * PI * i / n);
      x[n] = x[0];
      SetDrawnCompanion(s);
    }
  }

  // A scene with a bit of everything: the demonstration's S2, clocks and
  // velocities, then the dialog's ux, c, v1, v2 and dv, two drawn waves
  // (one with its x curve, one shown), the mark, colours, rows, scroll,
  // follow mode, hidden clock values, and time back to 0 ('o').
  void setUpScene() {
    dialog("o\r30\r4\r1.5\r-0.7\r0.03\r");
    ASSERT_EQ(sim.ux, 30);
    ASSERT_EQ(sim.gmode, 1);  // the dialog runs in mode 1
    drawWave(3, 90, true, 2.5);
    drawWave(5, 60, false, 1.5);
    pass(GrKey_F5);  // back to mode 4: the screen built from the state
    ASSERT_EQ(sim.gmode, 4);
    ASSERT_EQ(sim.s2Shown, 1);
    pass('5');  // slot 5, its drawn variant (installed last)
    pass('5');  // second press: its built-in profile
    pass('3');  // slot 3, drawn, with its x curve
    ASSERT_EQ(waveTable.function[3], DrawnY);
    ASSERT_EQ(waveTable.function[5], waveTable.builtInForm[5].function);
    const panel::Point box3 = panel::centreOf(3);
    memdrv::buttonDown(2, box3.x, box3.y);
    pass();
    memdrv::buttonUp(2, box3.x, box3.y);
    pass();
    ASSERT_EQ(sim.marked.slot, 3);
    ASSERT_TRUE(sim.marked.isDrawn);
    for (int k : {'+', 'c', 'C', 'm', 'm', 'm', 'R', 'R', 'R', 'g', 'u', 'w', 'D', 'o'}) pass(k);
    ASSERT_EQ(sim.dly, 0);  // every pass draws
    ASSERT_EQ(sim.followS1, 1);
    ASSERT_EQ(sim.showClockValues, 0);
    ASSERT_NE(sim.nClocks, 0);
    pass();  // the picture of t = 0
  }

  std::string saveWithF7() {
    console.clear();
    pass(GrKey_F7);
    const fs::path folder = fs::path(home) / "Documents/KORVELANDE";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    EXPECT_EQ(files.size(), 1u);
    if (files.empty()) return "";
    EXPECT_EQ(files[0].extension(), ".korvelande");
    EXPECT_EQ(console,
              "Sc\x8Ane enregistr\x82"
              "e : " +
                  files[0].string() + "\n");
    return files[0].string();
  }

  std::string home;
  std::string console;
};

// Everything of the state but what is left to the moment: the clock of the
// slow pacing.
void expectSameState(const SimState& before, const SimState& after) {
  SimState a = before, b = after;
  a.lastAdvanceMs = b.lastAdvanceMs = 0;
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
  SAME(c);
  SAME(ux);
  SAME(dv);
  SAME(dtStep);
  SAME(dt);
  SAME(dly);
  SAME(t);
  SAME(x0);
  SAME(unitOrigin);
  SAME(S1.v);
  SAME(S1.b);
  SAME(S1.Dplus);
  SAME(S1.frameShift);
  SAME(S1.phasePlus);
  SAME(S2.v);
  SAME(S2.b);
  SAME(S2.Dminus);
  SAME(S2.phaseMinus);
  SAME(bdv);
  SAME(slot);
  SAME(setBase);
  SAME(halfPeriods);
  SAME(evalA);
  SAME(evalC);
  SAME(marked.slot);
  SAME(marked.isDrawn);
  SAME(gmode);
  SAME(yS0);
  SAME(yS1);
  SAME(yS2);
  SAME(xScroll);
  SAME(s2Shown);
  SAME(followS1);
  SAME(animBackground);
  SAME(movingColor);
  SAME(nClocks);
  SAME(showClockValues);
  SAME(boxLimit);
#undef SAME
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "some other field of the state differs";
}

// The wave table as the animation and the toggle read it: the live entries,
// the copies of the variant not shown (the copy of the one shown is not
// read until the toggle writes it), the periods and companions of both.
void expectSameWaveTable(const WaveTable& a, const WaveTable& b) {
  for (int s = 0; s < WAVE_SLOTS; ++s) {
    EXPECT_EQ(a.function[s], b.function[s]) << s;
    EXPECT_EQ(a.period[s], b.period[s]) << s;
  }
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    EXPECT_EQ(a.companion[s], b.companion[s]) << s;
    EXPECT_EQ(a.halfPeriodCount[s], b.halfPeriodCount[s]) << s;
    EXPECT_EQ(a.maxHalfPeriods[s], b.maxHalfPeriods[s]) << s;
    const bool builtIn = a.function[s] == a.builtInForm[s].function;
    const WaveForm* forms[2][2] = {{&a.builtInForm[s], &b.builtInForm[s]},
                                   {&a.drawnForm[s], &b.drawnForm[s]}};
    for (const auto& f : forms) {
      EXPECT_EQ(f[0]->function, f[1]->function) << s;
      EXPECT_EQ(f[0]->period, f[1]->period) << s;
      EXPECT_EQ(f[0]->companion, f[1]->companion) << s;
      EXPECT_EQ(f[0]->maxHalfPeriods, f[1]->maxHalfPeriods) << s;
    }
    const int other = builtIn ? 1 : 0;
    EXPECT_EQ(forms[other][0]->halfPeriodCount, forms[other][1]->halfPeriodCount) << s;
  }
}

TEST_F(Scenes, SavedAndOpenedInAFreshStartGivesTheSameStateAndScreen) {
  setUpScene();
  const SimState before = sim;
  const Screen shown = screenNow();
  const Tables tables = tablesNow();
  const WaveTable wavesBefore = waveTable;
  int litBefore[KEY_BOX_COUNT];
  std::memcpy(litBefore, boxLit, sizeof boxLit);
  const std::string path = saveWithF7();
  ASSERT_FALSE(path.empty());

  // The program started again (as `korvelande FILE` starts): the scene
  // instead of the demonstration.
  startUp();
  console.clear();
  ASSERT_TRUE(OpenSceneFile(path.c_str()));
  EXPECT_EQ(console, "Sc\x8Ane ouverte : " + path + "\n");
  sim.demoIndex = DEMO_STEPS;
  pass();

  expectSameState(before, sim);
  EXPECT_EQ(tablesNow(), tables);
  expectSameWaveTable(wavesBefore, waveTable);
  EXPECT_EQ(std::memcmp(litBefore, boxLit, sizeof boxLit), 0) << "the lit boxes differ";
  const Screen opened = screenNow();
  EXPECT_TRUE(opened == shown) << "the screens differ first at " << firstDifference(shown, opened);
}

TEST_F(Scenes, OpenedOverAnotherSceneGivesTheSameScreen) {
  setUpScene();
  const std::string text = CurrentSceneText();
  const Screen shown = screenNow();
  const SimState before = sim;
  // Another scene meanwhile: other mode, set, wave, colours, clocks, S2 hidden.
  for (int k :
       {int{'i'}, int{'F'}, int{'7'}, int{'c'}, int{'T'}, int{'K'}, int{'p'}, GrKey_F3, int{'W'}})
    pass(k);
  ASSERT_EQ(sim.gmode, 2);
  std::string error;
  ASSERT_TRUE(OpenSceneText(text, &error)) << error;
  pass();
  expectSameState(before, sim);
  const Screen opened = screenNow();
  EXPECT_TRUE(opened == shown) << "the screens differ first at " << firstDifference(shown, opened);
  // The animation runs on from there as it did: the same next frames.
  EXPECT_EQ(CurrentSceneText(), text);
}

// Velocities reached by steps (the demonstration's 51 Up and 200 V) are
// stored as v: b and the Doppler factors derived again agree with the
// stepped ones to the last digits, and the picture is the same.
TEST_F(Scenes, VelocitiesReachedByStepsComeBackWithTheirFactors) {
  pass('w');
  pass('o');
  pass();
  const SimState before = sim;
  const Screen shown = screenNow();
  const std::string text = CurrentSceneText();
  startUp();
  std::string error;
  ASSERT_TRUE(OpenSceneText(text, &error)) << error;
  sim.demoIndex = DEMO_STEPS;
  pass();
  for (auto [a, b] : {std::pair{&before.S1, &sim.S1}, std::pair{&before.S2, &sim.S2}}) {
    EXPECT_EQ(a->v, b->v);
    EXPECT_NEAR(a->b, b->b, 1e-13);
    EXPECT_NEAR(a->Dplus, b->Dplus, 1e-13);
    EXPECT_NEAR(a->Dminus, b->Dminus, 1e-13);
    EXPECT_NEAR(a->frameShift, b->frameShift, 1e-12);
    EXPECT_NEAR(a->phasePlus, b->phasePlus, 1e-12);
  }
  EXPECT_NE(before.S1.v, 0);
  EXPECT_NE(before.S2.v, before.S1.v);
  const Screen opened = screenNow();
  EXPECT_TRUE(opened == shown) << "the screens differ first at " << firstDifference(shown, opened);
}

TEST_F(Scenes, AModeTheScreenCannotShowOpensInTheLargestItCan) {
  setUpScene();
  Scene scene = CurrentScene();
  ASSERT_EQ(scene.gmode, 4);
  const double dtStep = scene.dtStep;
  // The same scene on an 800 x 600 screen: mode 3, dt as F4 from F5 leaves it.
  memdrv::setDesktopSize(800, 600);
  startUp();
  ASSERT_EQ(bestMode, 3);
  ApplyScene(scene);
  EXPECT_EQ(sim.gmode, 3);
  EXPECT_EQ(memdrv::windowW(), 800);
  EXPECT_DOUBLE_EQ(sim.dtStep, dtStep);  // modes 3 and 4 share their dt ratio
  // Rows and scroll belong to another animation area: the mode's own.
  EXPECT_EQ(sim.xScroll, 800 / 4);
  EXPECT_EQ(sim.yS0, sim.H / 2);
  EXPECT_EQ(sim.s2Shown, 1);
  pass();
}

// Bad texts: each refused with its one line, nothing changed.
TEST_F(Scenes, BadTextsAreRefusedWithOneLineAndChangeNothing) {
  drawWave(3, 75, true, 2);
  const std::string good = CurrentSceneText();
  pass();
  const Screen shown = screenNow();
  const SimState before = sim;
  const std::string head = "{\"format\": \"korvelande-scene\", \"version\": 1";
  auto with = [&](const std::string& members) { return head + ", " + members + "}"; };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  std::string deep = head + ", \"wave\": ";
  for (int i = 0; i < 40; ++i) deep += "[";
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "fichier vide"},
      {" \n\t ", "fichier vide"},
      {good.substr(0, good.size() / 2), "fichier tronqu\x82"},
      {head, "fichier tronqu\x82"},
      {std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\xff\xfe",
                   11),
       "texte illisible \x85 l'octet 1"},
      {"[1, 2, 3]", "ce n'est pas une sc\x8Ane KORVELANDE"},
      {"{\"format\": \"png\", \"version\": 1}", "ce n'est pas une sc\x8Ane KORVELANDE"},
      {"{\"format\": \"korvelande-scene\"}", "ce n'est pas une sc\x8Ane KORVELANDE"},
      {"{\"format\": \"korvelande-scene\", \"version\": 2}",
       "sc\x8Ane de version 2, ce programme lit la version 1"},
      {with("\"c\": 0"), "c = 0 : hors limites [0.5 ; 17]"},
      {with("\"c\": 17.5"), "c = 17.5 : hors limites [0.5 ; 17]"},
      {with("\"c\": NaN"), "texte illisible \x85 l'octet 51"},
      {with("\"c\": 1e999"), "texte illisible \x85 l'octet 55"},
      {with("\"c\": \"5\""), "c : un nombre est attendu"},
      {with("\"ux\": 1000"), "ux = 1000 : hors limites [10 ; 100]"},
      {with("\"ux\": 25.5"), "ux : un nombre entier est attendu"},
      {with("\"ux\": 9"), "ux = 9 : hors limites [10 ; 100]"},
      {with("\"c\": 4, \"v1\": 4"), "v1 = 4 : hors limites ]-4 ; 4["},
      {with("\"v2\": -5"), "v2 = -5 : hors limites ]-5 ; 5["},
      {with("\"dv\": 0"), "dv = 0 : hors limites ]0 ; 0.04]"},
      {with("\"dly\": 251"), "dly = 251 : hors limites [0 ; 250]"},
      {with("\"frozen\": 1"), "frozen : true ou false est attendu"},
      {with("\"wave\": {\"halfPeriods\": -1}"),
       "wave.halfPeriods = -1 : hors limites [0 ; 100000]"},
      {with("\"wave\": {\"slot\": 24}"), "wave.slot = 24 : hors limites [0 ; 23]"},
      {with("\"wave\": {\"components\": \"x\"}"),
       "wave.components = \"x\" : n'est pas l'un de > < &"},
      {with("\"wave\": {\"builtInHalfPeriods\": [1, 2]}"),
       "wave.builtInHalfPeriods : 2 valeurs, il en faut de 24 \x85 24"},
      {with("\"wave\": 3"), "wave : un groupe { } est attendu"},
      {with("\"clocks\": {\"positions\": [" +
            [] {
              std::string s;
              for (int i = 0; i < 401; ++i) s += i ? ", 1" : "1";
              return s;
            }() +
            "]}"),
       "clocks.positions : 401 valeurs, il en faut de 0 \x85 400"},
      {with("\"clocks\": {\"positions\": [1, -2]}"),
       "clocks.positions[1] = -2 : hors limites [0 ; 100000]"},
      {with("\"display\": {\"background\": \"pink\"}"),
       "display.background = \"pink\" : n'est pas l'un de black navy white red orange white2 "
       "taupe teal forest grey brown green night"},
      {with("\"display\": {\"mode\": 5}"), "display.mode = 5 : hors limites [0 ; 4]"},
      {replaced("\"period\": 3.0", "\"period\": 3.5"),
       "drawn[0].y.samples : ne correspond pas aux \x82"
       "chantillons (N / ux)"},
      {replaced("\"drawn\": [", "\"drawn\": [{\"slot\": 3, \"period\": 1, \"y\": {}}, "),
       "drawn[0].y.samples : manque"},
      {replaced("\"x\": {", "\"z\": {"), "drawn[0].x : manque"},
      {replaced("\"samples\": [", "\"samples\": [1e7, "),
       "drawn[0].y.samples[0] = 10000000 : hors limites [-1000000 ; 1000000]"},
      {with("\"drawn\": [{\"slot\": 1, \"period\": 0.08, \"y\": {\"ux\": 25, \"samples\": [0, 0, "
            "0]}}, "
            "{\"slot\": 1, \"period\": 0.08, \"y\": {\"ux\": 25, \"samples\": [0, 0, 0]}}]"),
       "drawn[1].slot : la case 1 a d\x82j\x85 une onde dessin\x82"
       "e"},
      {deep, "trop d'imbrications"},
      {with("\"drawn\": [{\"slot\": 1, \"y\": {\"samples\": [" +
            [] {
              std::string s = "0";
              for (int i = 0; i < 1000000; ++i) s += ",0";
              return s;
            }() +
            "]}}]"),
       "trop de valeurs"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(OpenSceneText(c.text, &error)) << c.error;
    EXPECT_EQ(error, c.error) << c.text.substr(0, 120);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  pass();
  const SimState after = sim;
  SimState a = before, b = after;
  a.t = b.t = 0;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the state changed";
  EXPECT_EQ(CurrentSceneText(), good);
  // The last pass drew the next instant; the panel and its boxes are as they were.
  const Screen now = screenNow();
  const int panel = sim.H * now.w;
  EXPECT_TRUE(
      std::equal(now.pixels.begin() + panel, now.pixels.end(), shown.pixels.begin() + panel))
      << "the panel changed";
}

TEST_F(Scenes, BadFilesSayWhyOnTheErrorStreamAndInTheWindow) {
  const std::string good = CurrentSceneText();
  const std::string dir = home + "/files";
  fs::create_directories(dir);
  // 50 MB of nothing (a sparse file, read no further than its size).
  const std::string big = dir + "/big.korvelande";
  {
    const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 50 << 20), 0);
    close(fd);
  }
  std::ofstream(dir + "/cut.korvelande") << good.substr(0, good.size() - 3);
  struct Case {
    std::string path;
    std::string line;
  };
  const std::vector<Case> cases = {
      {big, "Sc\x8Ane non ouverte : " + big + " : fichier trop grand (plus de 16 Mo)"},
      {dir + "/cut.korvelande",
       "Sc\x8Ane non ouverte : " + dir + "/cut.korvelande : fichier tronqu\x82"},
      {dir + "/missing.korvelande",
       "Sc\x8Ane non ouverte : " + dir + "/missing.korvelande : fichier ou dossier introuvable"},
      {dir, "Sc\x8Ane non ouverte : " + dir + " : ce n'est pas un fichier"},
  };
  for (const Case& c : cases) {
    // The error stream, caught in a file.
    const std::string errPath = home + "/stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(errPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    dup2(fd, 2);
    close(fd);
    const bool opened = OpenSceneFile(c.path.c_str());
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    EXPECT_FALSE(opened) << c.path;
    std::ifstream in(errPath);
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(err, c.line + "\n");
    EXPECT_EQ(CurrentSceneText(), good);
    // The window: over the help pane's first line, in orange.
    const int y = panelTop[sim.gmode] + 18 + 3 * boxH[sim.gmode];
    const std::string start = c.line.substr(0, 40);
    EXPECT_EQ(panel::textMismatch(0, y, start.c_str(), 40, labelFont, clOrange, clNight), 0);
  }
}

TEST_F(Scenes, TheNoticeGoesAfterItsTime) {
  sim.dly = 24;  // fewer passes to its end
  pass();
  const Screen before = screenNow();
  pass(GrKey_F7);
  const int y = panelTop[sim.gmode] + 18 + 3 * boxH[sim.gmode];
  EXPECT_EQ(panel::textMismatch(0, y,
                                "Sc\x8Ane enregistr\x82"
                                "e : ",
                                20, labelFont, clOrange, clNight),
            0);
  const std::int64_t shownAt = memdrv::now();
  while (memdrv::now() < shownAt + SCENE_NOTICE_MS - 10) pass();
  EXPECT_EQ(panel::textMismatch(0, y, "Sc\x8Ane", 5, labelFont, clOrange, clNight), 0)
      << "still there";
  while (memdrv::now() < shownAt + SCENE_NOTICE_MS + 10) pass();
  const Screen after = screenNow();
  const int pane = y * after.w;
  EXPECT_TRUE(
      std::equal(after.pixels.begin() + pane, after.pixels.end(), before.pixels.begin() + pane))
      << "the help pane is back as it was";
}

TEST_F(Scenes, InAModeWithoutAHelpPaneTheTitleSaysIt) {
  pass(GrKey_F2);
  ASSERT_EQ(sim.gmode, 1);
  const std::string title = memdrv::title();
  pass(GrKey_F7);
  EXPECT_EQ(memdrv::title().rfind(title +
                                      " - Sc\xC3\xA8ne enregistr\xC3\xA9"
                                      "e : " +
                                      home,
                                  0),
            0u)
      << memdrv::title();
  const std::int64_t shownAt = memdrv::now();
  while (memdrv::now() < shownAt + SCENE_NOTICE_MS + 10) pass();
  EXPECT_EQ(memdrv::title(), title);
}

TEST_F(Scenes, AFailedSaveSaysWhyAndTheProgramGoesOn) {
  // The documents folder is a file: nothing can be made under it.
  std::ofstream(home + "/Documents") << "not a folder";
  pass(GrKey_F7);
  EXPECT_EQ(console,
            "Sc\x8Ane non enregistr\x82"
            "e : " +
                home + "/Documents : un \x82l\x82ment du chemin n'est pas un dossier\n");
  pass();
}

}  // namespace
