#include "app/main_loop.h"
#include "platform/console.h"
#include "texts/language.h"

int main() {
  // First, before anything opens a file. Nothing runs earlier that opens
  // one: the loader closes the libraries it maps, and neither their
  // constructors nor the program's static initialisers open files.
  GrConsoleSetUp();
  // Once, before anything is shown: KORVELANDE_LANG, else the locale.
  ChooseLanguageFromEnvironment();
  startUp();
  while (mainLoopPass()) {
  }
  shutDown();
  return 0;
}
