#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console.h"
#include "scene/scene_commands.h"
#include "texts/language.h"

// korvelande [FILE]: FILE, a scene, is opened at start in place of the
// start-up demonstration; a file that cannot be opened is said on the error
// stream and in the window, and the program starts as it does without one.
int main(int argc, char** argv) {
  // First, before anything opens a file. Nothing runs earlier that opens
  // one: the loader closes the libraries it maps, and neither their
  // constructors nor the program's static initialisers open files.
  GrConsoleSetUp();
  // Once, before anything is shown: KORVELANDE_LANG, else the locale.
  ChooseLanguageFromEnvironment();
  if (argc > 2) {
    PrintSceneUsage();
    return 2;
  }
  startUp();
  if (argc == 2 && OpenSceneFile(argv[1])) {
    sim.demoIndex = DEMO_STEPS;
    sim.demoRepeat = 0;
  }
  while (mainLoopPass()) {
  }
  shutDown();
  return 0;
}
