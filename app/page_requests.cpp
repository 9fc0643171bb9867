#include "app/page_requests.h"

#include <string>

#include "app/main_loop.h"
#include "capture/film.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/page_inbox.h"
#include "scene/scene.h"
#include "scene/scene_commands.h"
#include "texts/file_texts.h"
#include "texts/texts.h"

namespace {

// On the page's console panel (the console layer's terminal there).
void consoleLine(const std::string& line) {
  const std::string out = line + "\n";
  GrConsoleWrite(out.data(), out.size());
}

// The page's file: opened, or one plain line of what is wrong on the
// console and over the help pane, the scene kept.
bool openPageFile() {
  std::string name, text, why;
  UserFileError error;
  if (!TakePageFile(SCENE_MAX_BYTES, &name, &text, &error)) {
    if (error.problem == UserFileProblem::None) return false;  // nothing waited after all
    why = UserFileReason(error);
  } else if (std::string problem; !OpenSceneText(text, &problem)) {
    why = DisplayPath(name) + " : " + problem;
  } else {
    consoleLine(std::string(Text(TextId::SceneOpened)) + DisplayPath(name));
    // The demonstration's keys would change the scene just opened.
    sim.demoIndex = DEMO_STEPS;
    sim.demoRepeat = 0;
    return true;
  }
  const std::string line = std::string(Text(TextId::SceneNotOpened)) + why;
  consoleLine(line);
  ShowSceneNotice(line);
  return false;
}

}  // namespace

bool ServePageRequests() {
  TellPageRecording(filmRecording());
  const int asked = PageRequests();
  if (asked == 0) return false;
  bool opened = false;
  if (asked & PAGE_FILE_WAITING) opened = openPageFile();
  // After the file: a link asked for meanwhile carries the scene opened.
  if (asked & PAGE_WANTS_SCENE) GivePageScene(CurrentSceneText());
  return opened;
}
