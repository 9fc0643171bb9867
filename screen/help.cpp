#include "screen/help.h"

int helpTop = 0;

void DrawHelp(int, int) {}
