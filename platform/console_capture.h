// Test hooks of the console output: capture it instead of writing to standard
// output, and force the UTF-8 decision instead of asking the locale.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <string>

namespace gr_console {

// Appends every byte the console would write to *out; nullptr goes back to
// standard output.
void captureInto(std::string* out);
// Forces the conversion of CP437 bytes to UTF-8 on or off.
void forceUtf8(bool on);
// Goes back to asking the terminal's locale (the default).
void useLocale();
// Whether output is converted to UTF-8 now.
bool isUtf8();

}  // namespace gr_console
