#include "app/main_loop.h"
#include "platform/console.h"

int main() {
  // First, before anything opens a file. Nothing runs earlier that opens
  // one: the loader closes the libraries it maps, and neither their
  // constructors nor the program's static initialisers open files.
  GrConsoleSetUp();
  startUp();
  while (mainLoopPass()) {
  }
  shutDown();
  return 0;
}
