#include "screen/settings_dialog.h"

void SettingsDialog(double*) {}
void ReadAnswerLine(char* line) {
  if (line != nullptr) line[0] = 0;
}
