// The French help lines, the program's own (texts/texts_fr.cpp), for what
// must compare with them; the pane itself shows HelpLine(i), the current
// language's.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

#include "texts/texts.h"

// One NUL-terminated CP437 string per line; blank lines hold a single space.
inline const char* const (&helpLines)[HELP_LINE_COUNT] = texts_fr.help;
