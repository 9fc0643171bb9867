#include "core/twins.h"

int twinsKey() { return -1; }
void toggleThirdSystem() {}
void copyS1ToS2() {}
void startReturn() {}
