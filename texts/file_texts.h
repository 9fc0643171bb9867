// What the program says about the files the user asked for (scenes,
// pictures, films): the reason a file could not be written or read, in the
// language of the texts, and paths as the texts can hold them.
//
// Layer texts/: the user texts, one table per language, and the choice of
// the language; may include platform/ and texts/.
#pragma once

#include <string>

#include "platform/user_files.h"
#include "texts/texts.h"

// The size the readers of the program take at most, in MB, as the texts
// say it (a larger file is refused as too large).
constexpr int USER_FILE_LIMIT_MB = 16;

// A text taking up to three "%d", formatted.
std::string TextFormat(TextId id, int a = 0, int b = 0, int c = 0);

// "<path> : <reason>", the reason in the current language (the system's own
// words for an error the texts do not name).
std::string UserFileReason(const UserFileError& error);
// A path (UTF-8, as the system gives it) as CP437 text: the characters
// code page 437 holds, '?' for the others and for control characters.
std::string DisplayPath(const std::string& path);
// CP437 text as UTF-8 (a window title, the error stream of a UTF-8
// terminal).
std::string Cp437ToUtf8(const std::string& text);
