// What the browser page and the program hand each other besides input and
// the screen: a file the user opened on the page (its "Ouvrir" button, a
// file dropped on the page, a link that carries a scene), the scene's text
// the page asks for to make its link, and whether a film records, which
// the page's "Film" button shows.
//
// The page only queues. The program runs as one Asyncify'd loop, and
// nothing may call into it from a page event while it sleeps; it takes
// what waits once a pass, between two passes, through the calls below.
// The desktop has no page: there nothing ever waits, and the calls cost
// nothing.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstddef>
#include <string>

#include "platform/user_files.h"

// Bits of PageRequests().
constexpr int PAGE_FILE_WAITING = 1;  // a file to open: TakePageFile
constexpr int PAGE_WANTS_SCENE = 2;   // the scene's text for a link: GivePageScene

#ifdef __EMSCRIPTEN__

// What the page waits for (PAGE_* bits); 0 when nothing.
int PageRequests();
// Takes the oldest file the page holds: its name (UTF-8, as the page shows
// it) and its bytes, at most maxBytes of them. A file larger than that
// (TooLarge), or one the browser could not read (NotAFile: mostly a folder),
// is taken off all the same and answered with false and *error, its path
// the file's name. Nothing waiting: false, problem None.
bool TakePageFile(std::size_t maxBytes, std::string* name, std::string* bytes,
                  UserFileError* error);
// The scene's text the page asked for (PAGE_WANTS_SCENE); the request ends.
void GivePageScene(const std::string& text);
// Whether a film records now; the page hears only of changes.
void TellPageRecording(bool recording);

#else

inline int PageRequests() {
  return 0;
}
inline bool TakePageFile(std::size_t, std::string*, std::string*, UserFileError* error) {
  if (error) *error = UserFileError{UserFileProblem::NotAvailable, 0, ""};
  return false;
}
inline void GivePageScene(const std::string&) {}
inline void TellPageRecording(bool) {}

#endif
