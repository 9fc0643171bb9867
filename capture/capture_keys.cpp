/*
 * Joins the screen encoder and the film recorder to the user's files and the console. A picture is
 * encoded and saved in one call, while a film's result waits in the recorder until saveFilm takes
 * it, from the stopping key, the pass or the exit handler. The recorder gives each result out
 * once, so a second saveFilm does nothing.
 */
#include "capture/capture_keys.h"

#include <cstdlib>
#include <string>

#include "capture/film.h"
#include "capture/picture.h"
#include "platform/gr.h"
#include "platform/user_files.h"
#include "texts/file_texts.h"
#include "texts/texts.h"

namespace {

constexpr char PICTURE_STEM[] = "image";
constexpr char FILM_STEM[] = "film";

void say(TextId text) {
  GrConsolePrintf("%s", Text(text));
}

// A text that ends in ": ", then the rest of its line (CP437).
void sayWith(TextId text, const std::string& rest) {
  GrConsolePrintf("%s%s\n", Text(text), rest.c_str());
}

void saveFilm() {
  FilmResult film;
  if (!filmTake(&film)) return;
  // why is the cause of the ending and end its outcome: a film cut by the time limit whose
  // encoding failed prints both messages.
  if (film.why == FilmEnd::TimeLimit) say(TextId::FilmTimeLimit);
  if (film.why == FilmEnd::SizeChanged) say(TextId::FilmSizeChanged);
  if (film.end == FilmEnd::NoFrame) {
    say(TextId::FilmNotSaved);
    say(TextId::FilmNoFrame);
    return;
  }
  if (film.end == FilmEnd::Failed) {
    say(TextId::FilmNotSaved);
    say(TextId::CaptureNoMemory);
    return;
  }
  std::string path;
  UserFileError error;
  if (!SaveUserFile(UserFolder::Pictures, FILM_STEM, "gif", film.gif, &path, &error)) {
    sayWith(TextId::FilmNotSaved, UserFileReason(error));
    return;
  }
  GrConsolePrintf("%s%s", Text(TextId::FilmSaved), DisplayPath(path).c_str());
  // This text is itself the format string, so it must take the frame count, then a double: 12500
  // ms is passed as 12.5.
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

void savePictureOfScreen() {
  std::string png, path;
  UserFileError error;
  if (!screenPng(&png)) {
    say(TextId::PictureNotSaved);
    say(TextId::CaptureNoMemory);
    return;
  }
  if (!SaveUserFile(UserFolder::Pictures, PICTURE_STEM, "png", png, &path, &error)) {
    sayWith(TextId::PictureNotSaved, UserFileReason(error));
    return;
  }
  sayWith(TextId::PictureSaved, DisplayPath(path));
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
  // Registered once, and tried again at the next film if atexit fails. Handlers run before the
  // destructors of statics built earlier, so the recorder is still whole when the film is saved.
  if (!atExitSet) atExitSet = std::atexit(saveFilmAtExit) == 0;
  say(TextId::FilmStarted);
}

void capturePass() {
  // filmPass may itself end the film at its time limit, so checking afterwards saves it in the
  // same pass.
  filmPass();
  if (filmFinished()) saveFilm();
}
