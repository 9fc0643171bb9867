// The texts of the scene commands and of the user-file messages, kept
// together until they join the catalogue of texts/. CP437 bytes.
//
// Layer scene/: scene files; may include platform/, texts/, waves/, core/,
// screen/, editor/ and scene/.
#pragma once

#include <string>

#include "platform/user_files.h"

enum class SceneTextId : int {
  Saved,         // "Scène enregistrée :" then the path
  NotSaved,      // then the reason
  Opened,        // then the path
  NotOpened,     // then the path and the reason
  Usage,         // the command line's form
  NotAvailable,  // this build cannot write files
  ReasonReadOnly,
  ReasonDiskFull,
  ReasonQuota,
  ReasonDenied,
  ReasonMissing,
  ReasonNotFolder,
  ReasonNotAFile,
  ReasonTooLarge,  // %d: the limit in MB
  ReasonNoHome,
  ReasonNoFreeName,
  Empty,
  Truncated,
  Unreadable,  // %d: the byte
  Nesting,
  TooManyValues,
  NotScene,
  Version,  // %d %d: the file's version, the program's
  Missing,  // after the member's name
  WantNumber,
  WantWhole,
  WantBool,
  WantText,
  WantList,
  WantGroup,
  OutOfRange,  // then the limits
  Count,       // %d %d %d: how many, the least, the most
  Choice,      // then the choices
  SlotTwice,   // %d: the slot
  PeriodSamples,
  Count_
};

// The text in the program's language.
const char* SceneText(SceneTextId id);
// printf into a string.
std::string SceneFormat(SceneTextId id, long long a = 0, long long b = 0, long long c = 0);

// The reason of a user-file failure, in the program's language (the
// system's own words for an error the texts do not name).
std::string UserFileReason(const UserFileError& error);
// A path as the CP437 fonts and the console can show it: its UTF-8
// characters that code page 437 holds, '?' for the others.
std::string DisplayPath(const std::string& path);
// CP437 text as UTF-8 (the window title).
std::string Cp437ToUtf8(const std::string& text);
