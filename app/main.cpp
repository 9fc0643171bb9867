#include "core/main_loop.h"

int main() {
  startUp();
  while (mainLoopPass()) {
  }
  shutDown();
  return 0;
}
