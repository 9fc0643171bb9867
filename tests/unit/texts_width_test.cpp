// Every text fits where it is drawn, as the French one does: measured on the
// program's own layout (the mode tables fitted to several screens and the
// standard sizes, the key boxes as laid out, the editor's grid, the places
// of the distance labels) in every mode, for every registered language. A
// text is held to its room in each mode where the French text of its place
// shows whole; the help lines and the two editor titles are held as a group
// (the room the widest French line has). The console dialog's lines, values
// and answers included, stay within 80 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/grid.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "screen/settings_dialog.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace {

constexpr int CONSOLE_COLUMNS = 80;

struct Screen {
  int w, h;
  bool standardSizes;  // F6: the standard sizes instead of the fitted ones
};
const Screen kScreens[] = {
    {640, 480, false},  {800, 600, false},   {1024, 768, false},
    {1366, 768, false}, {1920, 1080, false}, {1024, 768, true},
};

enum Group { ALONE, HELP_LINES, EDITOR_TITLES };

// One text as drawn in one mode: its width and its room, in pixels.
struct Drawn {
  std::string where;  // "1024x768 mode 3"
  std::string what;   // the text's name
  Group group;
  int width;
  int room;
};

// A format with each conversion replaced by a value as wide as the program
// shows: ints up to four characters, doubles as the dialog and the editor
// print them.
std::string WithValues(const char* format) {
  std::string out;
  for (const char* p = format; *p != 0; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    const char* end = p + 1;
    while (*end != 0 && std::strchr("dfg", *end) == nullptr) ++end;
    if (*end == 0) break;
    const std::string spec(p, end + 1);
    char value[64];
    if (*end == 'd') {
      std::snprintf(value, sizeof value, spec.c_str(), -999);
    } else if (*end == 'f') {
      std::snprintf(value, sizeof value, spec.c_str(), 999.99);
    } else {
      std::snprintf(value, sizeof value, spec.c_str(), -0.000123457);
    }
    out += value;
    p = end;
  }
  return out;
}

int Width(const std::string& text, const GrFont* font) {
  return static_cast<int>(text.size()) * font->width;
}

// The room of an editor caption starting at column x of row y of the panel:
// up to the nearest key box to its right on its rows, else to the panel's
// frame.
int CaptionRoom(int x, int y) {
  const KeyBox& panel = keyBoxes[EDITOR_PANEL_BOX];
  int room = panel.w - 1 - x;
  for (int i = EDITOR_PANEL_BOX + 1; i <= LAST_EDITOR_BOX; ++i) {
    const KeyBox& b = keyBoxes[i];
    const bool overlaps = b.y < y + labelFont->height && y <= b.y + b.h;
    if (b.x > x && overlaps) room = std::min(room, b.x - x);
  }
  return room;
}

// What mode k shows of the current table, as laid out now.
void MeasureMode(const std::string& where, int k, std::vector<Drawn>& out) {
  const int W = modeWidth[k];
  for (int n = 0; n < HELP_LINE_COUNT; ++n) {
    out.push_back(
        {where, "help line " + std::to_string(n), HELP_LINES, Width(HelpLine(n), labelFont), W});
  }
  const int big = bigFont->width;
  out.push_back({where, "ExitQuestion", ALONE, Width(Text(TextId::ExitQuestion), bigFont),
                 std::min(EXIT_QUESTION_CELLS * big, W)});
  if (k == 0) {
    out.push_back({where, "ModeKeyboardLine", ALONE,
                   Width(Text(TextId::ModeKeyboardLine), &GrFont_PC8x14), W});
  } else {
    const DistanceLabelPlaces& d = distancePlaces;
    out.push_back({where, "DistanceS1", ALONE, Width(Text(TextId::DistanceS1), smallFont),
                   d.s1ValueX - d.s1LabelX});
    out.push_back({where, "DistanceS2", ALONE, Width(Text(TextId::DistanceS2), smallFont),
                   d.s2ValueX - d.s2LabelX});
    const KeyBox& run = keyBoxes[17];  // pause / move
    for (int n = 0; n < 2; ++n) {
      out.push_back({where, n == 0 ? "BoxPause" : "BoxMove", ALONE,
                     Width(run.lines[n].text, labelFont),
                     std::min(run.w - run.lines[n].x, PANEL_LINE_CELLS * labelFont->width)});
    }
  }
  const KeyBox& panel = keyBoxes[EDITOR_PANEL_BOX];
  const std::string smoothing(Text(TextId::EditorSmoothing), 0, sizeof panel.lines[0].text - 1);
  for (int n = 0; n < panel.lineCount; ++n) {
    const KeyBoxLine& l = panel.lines[n];
    const std::string text = l.text;
    if (text.empty()) continue;
    // The smoothing caption's place is where its count goes, after it.
    const bool counted = text == smoothing;
    const int x = counted ? l.x - Width(text, labelFont) : l.x;
    const int count = counted ? SMOOTHING_COUNT_CELLS * labelFont->width : 0;
    out.push_back({where, "editor caption '" + text + "'", ALONE, Width(text, labelFont) + count,
                   CaptionRoom(x, l.y)});
  }
  for (TextId id : {TextId::EditorTitleY, TextId::EditorTitleX}) {
    out.push_back({where, TEXT_INFO[static_cast<int>(id)].name, EDITOR_TITLES,
                   Width(Text(id), labelFont), W});
  }
  const GridGeometry g = EditorGrid();
  for (TextId id : {TextId::EditorStatusNoPoint, TextId::EditorStatusY, TextId::EditorStatusX,
                    TextId::EditorWavePeriod}) {
    out.push_back({where, TEXT_INFO[static_cast<int>(id)].name, ALONE,
                   Width(WithValues(Text(id)), labelFont), W - g.gx0});
  }
}

// Every text of `table` in every mode of every screen, in a fixed order.
std::vector<Drawn> Measure(const TextTable& table) {
  UseTextTable(table);
  std::vector<Drawn> out;
  for (const Screen& s : kScreens) {
    memdrv::setDesktopSize(s.w, s.h);
    FitModesToScreen();
    if (s.standardSizes) RestoreStdModes();
    for (int k = 0; k <= bestMode; ++k) {
      sim.gmode = k;
      SetGraphicsMode(k);
      MeasureMode(std::to_string(s.w) + "x" + std::to_string(s.h) + (s.standardSizes ? " F6" : "") +
                      " mode " + std::to_string(k),
                  k, out);
    }
  }
  SetLanguage(0);
  return out;
}

// The widths of a table that break its room where the French fits.
std::vector<std::string> WindowFaults(const TextTable& table) {
  const std::vector<Drawn> french = Measure(texts_fr);
  const std::vector<Drawn> drawn = Measure(table);
  std::vector<std::string> faults;
  if (french.size() != drawn.size()) return {"the layouts differ in their texts"};
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    int frenchWidth = french[i].width;
    if (d.group != ALONE) {
      for (const Drawn& f : french) {
        if (f.where == d.where && f.group == d.group) frenchWidth = std::max(frenchWidth, f.width);
      }
    }
    if (frenchWidth <= d.room && d.width > d.room) {
      faults.push_back(d.where + ": " + d.what + " is " + std::to_string(d.width) +
                       " pixels wide in a room of " + std::to_string(d.room));
    }
  }
  return faults;
}

// The console dialog's lines, with values, and the answer typed after a
// question or a prompt.
std::vector<std::string> ConsoleFaults(const TextTable& table) {
  std::vector<std::string> faults;
  const TextId answered[] = {TextId::DialogQuestion, TextId::DialogPromptUx,
                             TextId::DialogPromptC,  TextId::DialogPromptV1,
                             TextId::DialogPromptV2, TextId::DialogPromptDv};
  for (int i = 0; i < TEXT_COUNT; ++i) {
    if (TEXT_INFO[i].place != ON_CONSOLE) continue;
    const std::string text = WithValues(table.*TEXT_MEMBERS[i]);
    const bool answer = std::find(std::begin(answered), std::end(answered),
                                  static_cast<TextId>(i)) != std::end(answered);
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      const bool last = end == std::string::npos;
      std::size_t columns = (last ? text.size() : end) - start;
      if (last && answer) columns += ANSWER_MAX;
      if (columns > CONSOLE_COLUMNS) {
        faults.push_back(std::string(TEXT_INFO[i].name) + ": a line of " + std::to_string(columns) +
                         " columns" + (last && answer ? " with its answer" : ""));
      }
      if (last) break;
      start = end + 1;
    }
  }
  return faults;
}

class TextWidths : public testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
  }
  void TearDown() override { SetLanguage(0); }
};

TEST_F(TextWidths, EveryLanguageFitsWhereTheFrenchDoes) {
  for (int i = 0; i < LanguageCount(); ++i) {
    const TextTable& t = LanguageTable(i);
    std::vector<std::string> faults = WindowFaults(t);
    const std::vector<std::string> console = ConsoleFaults(t);
    faults.insert(faults.end(), console.begin(), console.end());
    for (const std::string& f : faults) ADD_FAILURE() << t.code << ": " << f;
  }
}

// A translation one character too long at each kind of place is caught
// there, and only there.
TEST_F(TextWidths, ATextTooLongIsCaughtWhereItIsDrawn) {
  TextTable t = texts_fr;
  const std::string help80(80, 'h');
  const std::string help81 = help80 + "h";
  const std::string title81(81, 't');
  const std::string keyboard41(41, 'k');
  const std::string console81(81, 'c');
  const std::string prompt57(CONSOLE_COLUMNS - ANSWER_MAX + 1, 'p');
  t.help[5] = help81.c_str();
  t.help[6] = help80.c_str();  // as wide as the widest French line: fits
  t.EditorTitleY = title81.c_str();
  t.ModeKeyboardLine = keyboard41.c_str();
  t.BoxPause = "pause1234";                // nine cells of eight
  t.DistanceS1 = "S0 S1 red pts dist.=+";  // 21 of 20
  t.ExitQuestion = "Exit ? (y/n)!";
  t.EditorShowXY = "show x&y w.+";    // one more than the room beside its box
  t.EditorSmoothing = "moothing:12";  // the count's cells no longer fit
  t.DialogDvStep = console81.c_str();
  t.DialogPromptDv = prompt57.c_str();

  std::vector<std::string> faults = WindowFaults(t);
  const std::vector<std::string> console = ConsoleFaults(t);
  faults.insert(faults.end(), console.begin(), console.end());
  const char* caught[] = {
      "help line 5 ", "EditorTitleY",  "ModeKeyboardLine",       "BoxPause",
      "DistanceS1",   "ExitQuestion",  "caption 'show x&y w.+'", "caption 'moothing:12'",
      "DialogDvStep", "DialogPromptDv"};
  for (const char* what : caught) {
    const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return f.find(what) != std::string::npos;
    });
    EXPECT_TRUE(found) << what << " not caught";
  }
  for (const std::string& f : faults) {
    const bool expected = std::any_of(std::begin(caught), std::end(caught), [&](const char* w) {
      return f.find(w) != std::string::npos;
    });
    EXPECT_TRUE(expected) << "caught what fits: " << f;
  }
}

}  // namespace
