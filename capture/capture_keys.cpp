#include "capture/capture_keys.h"

#include <cstdint>
#include <cstdlib>

#include "capture/film.h"
#include "capture/picture.h"
#include "platform/cp437.h"
#include "platform/gr.h"
#include "platform/user_files.h"
#include "texts/texts.h"

namespace {

constexpr char PICTURE_STEM[] = "image";
constexpr char FILM_STEM[] = "film";

void say(TextId text) {
  GrConsolePrintf("%s", Text(text));
}

// A text that ends in ": ", then the rest of its line.
void sayWith(TextId text, const std::string& rest) {
  GrConsolePrintf("%s%s\n", Text(text), consolePath(rest).c_str());
}

void saveFilm() {
  FilmResult film;
  if (!filmTake(&film)) return;
  if (film.end == FilmEnd::TimeLimit) say(TextId::FilmTimeLimit);
  if (film.end == FilmEnd::SizeChanged) say(TextId::FilmSizeChanged);
  if (film.end == FilmEnd::Failed) {
    say(TextId::FilmNotSaved);
    say(TextId::CaptureNoMemory);
    return;
  }
  std::string path, error;
  if (!SaveUserFile(UserFolder::Pictures, FILM_STEM, "gif", film.gif, &path, &error)) {
    sayWith(TextId::FilmNotSaved, error);
    return;
  }
  GrConsolePrintf("%s%s", Text(TextId::FilmSaved), consolePath(path).c_str());
  GrConsolePrintf(Text(TextId::FilmLength), film.frames,
                  static_cast<double>(film.durationMs) / 1000.0);
  if (film.dropped > 0) GrConsolePrintf(Text(TextId::FilmDropped), film.dropped);
}

// A film still recording when the program ends is the teacher's work too.
void saveFilmAtExit() {
  if (!filmRecording()) return;
  filmStop();
  saveFilm();
}

}  // namespace

std::string consolePath(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0 && b < 0xF8) {
      cp = b & 0x07u;
      len = 4;
    } else if (b >= 0xE0 && b < 0xF0) {
      cp = b & 0x0Fu;
      len = 3;
    } else if (b >= 0xC2 && b < 0xE0) {
      cp = b & 0x1Fu;
      len = 2;
    } else if (b >= 0x80) {
      len = 0;  // not the start of a character
    }
    bool valid = len > 0 && i + len <= utf8.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      valid = (c & 0xC0u) == 0x80u;
      cp = cp << 6 | (c & 0x3Fu);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    // Control characters are shown, not obeyed: a name is text.
    const int byte = cp < 0x20 || cp == 0x7F ? 0 : cp437FromUnicode(cp);
    out += byte != 0 ? static_cast<char>(byte) : '?';
    i += len;
  }
  return out;
}

void savePictureOfScreen() {
  std::string png, path, error;
  if (!screenPng(&png)) {
    say(TextId::PictureNotSaved);
    say(TextId::CaptureNoMemory);
    return;
  }
  if (!SaveUserFile(UserFolder::Pictures, PICTURE_STEM, "png", png, &path, &error)) {
    sayWith(TextId::PictureNotSaved, error);
    return;
  }
  sayWith(TextId::PictureSaved, path);
}

void toggleFilm() {
  if (filmRecording()) {
    filmStop();
    saveFilm();
    return;
  }
  if (!filmAvailable()) {
    say(TextId::FilmUnavailable);
    return;
  }
  if (!filmStart()) {
    say(TextId::FilmNotStarted);
    say(TextId::CaptureNoMemory);
    return;
  }
  static bool atExitSet = false;
  if (!atExitSet) atExitSet = std::atexit(saveFilmAtExit) == 0;
  say(TextId::FilmStarted);
}

void capturePass() {
  filmPass();
  if (filmFinished()) saveFilm();
}
