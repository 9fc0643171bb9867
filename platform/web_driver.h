// The browser driver (Emscripten build only): the page's canvas, the page's
// DOM input and its terminal element. Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstddef>

#include "platform/driver.h"

namespace gr_internal {

Driver* makeWebDriver();
// Console bytes, already in UTF-8, for the page's terminal element.
void webConsoleWrite(const char* bytes, std::size_t n);
// Counts one GrMouseGetEventT call for the page's status object.
void webCountPoll();
// The program waits in getch() for a typed key (the settings dialog's
// answers), or no longer does: the page shows its Enter and Backspace
// buttons as the ones that answer meanwhile.
void webKeyWait(bool waiting);

}  // namespace gr_internal
