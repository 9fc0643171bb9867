// The console settings dialog: ux, c, v1, v2 and dv.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

constexpr int ANSWER_MAX = 24;

// Runs the whole dialog; dv is the address of the simulation's dv.
void SettingsDialog(double* dv);
// Reads one answer line (at most ANSWER_MAX characters plus the NUL).
void ReadAnswerLine(char* line);
