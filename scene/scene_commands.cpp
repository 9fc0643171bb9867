/*
 * Saves the current scene to a user file, opens one from text or a file, and reports the outcome
 * on the console or error stream and in the window. Opening runs read, check, apply, and only the
 * last step changes the program. ShowSceneNotice records a single pending notice, which
 * SceneNoticeTick must be called repeatedly to remove.
 */
#include "scene/scene_commands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/user_files.h"
#include "scene/scene.h"
#include "screen/help.h"
#include "screen/modes.h"
#include "texts/file_texts.h"
#include "texts/texts.h"

namespace {

constexpr char SCENE_STEM[] = "scene";

// The help pane's top: below the third row of boxes (as the pane draws it).
constexpr int PANE_GAPS = 18;
constexpr int PANE_BOX_ROWS = 3;

// There is one slot, so a new notice replaces the pending one and restarts its time. `mode` and
// `inTitle` keep where it was shown, so that the removal undoes the right thing.
struct Notice {
  bool shown = false;
  bool inTitle = false;
  int mode = 0;
  std::int64_t until = 0;
};
Notice notice;

int paneTop(int mode) {
  return panelTop[mode] + PANE_GAPS + PANE_BOX_ROWS * boxH[mode];
}

bool paneHasRoom(int mode) {
  // A line that ends exactly on the mode's last pixel row still fits.
  return paneTop(mode) + labelFont->height <= modeHeight[mode];
}

// At most `cells` characters: the middle of a long line gives way, so that
// its start (what happened) and its end (the file's name) stay.
std::string fitted(const std::string& line, std::size_t cells) {
  if (line.size() <= cells || cells < 8) return line.substr(0, cells);
  // With 20 cells, a 30-character line keeps 9 characters, "..." and the last 8, which makes 20
  // again. Below 8 cells the line is simply cut.
  const std::size_t tail = (cells - 3) / 2;
  const std::size_t head = cells - 3 - tail;
  return line.substr(0, head) + "..." + line.substr(line.size() - tail);
}

void restoreTitle(int mode) {
  char title[64];
  FormatModeTitle(mode, title, sizeof title);
  GrSetWindowTitle(title);
}

// The console line, in the terminal's encoding.
void consoleLine(const std::string& line) {
  const std::string out = line + "\n";
  GrConsoleWrite(out.data(), out.size());
}

void errorLine(const std::string& line) {
  // Written straight to stderr, so the CP437 line is converted here when the console takes UTF-8.
  const std::string out = (gr_console::isUtf8() ? Cp437ToUtf8(line) : line) + "\n";
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void ShowSceneNotice(const std::string& line) {
  const int mode = sim.gmode;
  if (mode < 0 || mode >= MODE_COUNT) return;
  notice.shown = true;
  notice.mode = mode;
  notice.until = GrClockMs() + SCENE_NOTICE_MS;
  notice.inTitle = !paneHasRoom(mode);
  if (notice.inTitle) {
    char title[64];
    FormatModeTitle(mode, title, sizeof title);
    GrSetWindowTitle((std::string(title) + " - " + Cp437ToUtf8(line)).c_str());
    return;
  }
  // Over the pane's first line, in the pane's own font and background.
  GrContext* const previous = GrCurrentContext();
  // Null selects the screen itself; the caller's context is put back at the end.
  GrSetContext(nullptr);
  const int y = paneTop(mode);
  const int width = modeWidth[mode];
  // Cleared over the full width, so nothing of a longer earlier line stays beside a shorter one.
  GrFilledBox(0, y, width - 1, y + labelFont->height - 1, clNight);
  GrTextOption option = boxText;
  option.font = labelFont;
  option.fg = clOrange;
  option.bg = clNight;
  const std::string shown = fitted(line, static_cast<std::size_t>(width / labelFont->width));
  GrDrawString(shown.c_str(), static_cast<int>(shown.size()), 0, y, &option);
  GrSetContext(previous);
}

void SceneNoticeTick() {
  if (!notice.shown || GrClockMs() < notice.until) return;
  // Cleared before the mode is compared, so a notice from another mode is dropped without any
  // drawing.
  notice.shown = false;
  // A mode switch since has drawn the pane and the title afresh.
  if (notice.mode != sim.gmode) return;
  if (notice.inTitle) {
    restoreTitle(sim.gmode);
  } else {
    DrawHelp(sim.gmode, 0);
  }
}

std::string CurrentSceneText() {
  return SceneToText(CurrentScene());
}

bool OpenSceneText(const std::string& text, std::string* error) {
  // Parsed into a local, so a refused text leaves the program's scene as it was.
  Scene scene;
  if (!SceneFromText(text, &scene, error)) return false;
  ApplyScene(scene);
  return true;
}

void SaveSceneCommand() {
  std::string path;
  UserFileError error;
  std::string line;
  if (SaveUserFile(UserFolder::Documents, SCENE_STEM, SCENE_EXTENSION, CurrentSceneText(), &path,
                   &error)) {
    line = std::string(Text(TextId::SceneSaved)) + DisplayPath(path);
  } else {
    line = std::string(Text(TextId::SceneNotSaved)) + UserFileReason(error);
  }
  consoleLine(line);
  ShowSceneNotice(line);
}

void PrintSceneUsage() {
  errorLine(Text(TextId::SceneUsage));
}

bool OpenSceneFile(const char* path) {
  const std::string name = path ? path : "";
  std::string text, why;
  UserFileError error;
  if (!ReadUserFile(name.c_str(), SCENE_MAX_BYTES, &text, &error)) {
    why = UserFileReason(error);
  } else if (std::string problem; !OpenSceneText(text, &problem)) {
    // The parser knows no file name, so it is added here; UserFileReason adds its own path.
    why = DisplayPath(name) + " : " + problem;
  } else {
    consoleLine(std::string(Text(TextId::SceneOpened)) + DisplayPath(name));
    return true;
  }
  const std::string line = std::string(Text(TextId::SceneNotOpened)) + why;
  errorLine(line);
  ShowSceneNotice(line);
  return false;
}
