// The browser's side of platform/page_inbox.h: the page's queue of opened
// files and its requests (web/lesson.js, through KorvelandePage), read
// while the program runs, never while it sleeps.
#include "platform/page_inbox.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>
#include <string>
#include <utility>

// The page's side (web/lesson.js, exposed by web/page.js).
EM_JS(int, kw_page_requests, (), { return KorvelandePage.lessonRequests(); });
// The size in bytes of the oldest file waiting, -1 when none does.
EM_JS(double, kw_file_size, (), { return KorvelandePage.fileSize(); });
// Copies up to max bytes of that file's name (UTF-8) to out; the name's
// whole length.
EM_JS(int, kw_file_name, (char* out, int max),
      { return KorvelandePage.fileName(HEAPU8, out, max); });
// Copies up to max bytes of the file to out and takes it off the queue
// (max 0: only takes it off); the bytes copied, -1 when the browser could
// not read the file.
EM_JS(int, kw_file_take, (char* out, int max),
      { return KorvelandePage.takeFile(HEAPU8, out, max); });
// The page copies the text before this returns.
EM_JS(void, kw_scene_text, (const char* text, int n),
      { KorvelandePage.sceneText(HEAPU8.subarray(text, text + n)); });
EM_JS(void, kw_recording, (int on), { KorvelandePage.recording(on != 0); });

int PageRequests() {
  return kw_page_requests();
}

bool TakePageFile(std::size_t maxBytes, std::string* name, std::string* bytes,
                  UserFileError* error) {
  const double size = kw_file_size();
  std::string taken;
  const int length = kw_file_name(nullptr, 0);
  if (length > 0) {
    taken.resize(static_cast<std::size_t>(length));
    kw_file_name(taken.data(), length);
  }
  if (name) *name = taken;
  if (size < 0) {
    if (error) *error = UserFileError{UserFileProblem::None, 0, ""};
    return false;
  }
  // Checked before anything is copied: a file of any size costs the
  // program no memory.
  if (!std::isfinite(size) || size > static_cast<double>(maxBytes)) {
    kw_file_take(nullptr, 0);
    if (error) *error = UserFileError{UserFileProblem::TooLarge, 0, taken};
    return false;
  }
  std::string out(static_cast<std::size_t>(size), '\0');
  const int got = kw_file_take(out.data(), static_cast<int>(out.size()));
  if (got < 0) {
    // What a browser cannot read is mostly a folder dropped on the page.
    if (error) *error = UserFileError{UserFileProblem::NotAFile, 0, taken};
    return false;
  }
  out.resize(static_cast<std::size_t>(got));
  if (bytes) *bytes = std::move(out);
  return true;
}

void GivePageScene(const std::string& text) {
  kw_scene_text(text.data(), static_cast<int>(text.size()));
}

void TellPageRecording(bool recording) {
  static int told = -1;
  if (told == (recording ? 1 : 0)) return;
  told = recording ? 1 : 0;
  kw_recording(recording ? 1 : 0);
}

#endif  // __EMSCRIPTEN__
