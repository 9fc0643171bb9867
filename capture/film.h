// A film of a run: the frames the window presents, recorded as an animated
// GIF in the program's own 256 colours.
//
// While a film records, the layer hands over every present (a frame that
// did not change is merged into the one before, which is then shown for
// longer) and the window shows a red mark in its corner (never in the
// film). At most 25 frames a second are kept, each shown in the film for as
// long as the window showed it, so that the film runs at the pace of the
// run. The encoding runs beside the program: when it cannot keep up, frames
// are left out, never slowed down. A film ends when it is stopped, after 60
// s, or when the window changes size (another graphics mode).
//
// Layer capture/: pictures and films of the presented frames; may include
// platform/ and capture/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gr.h"

constexpr int FILM_FRAME_MS = 40;  // 25 frames a second at most
constexpr std::int64_t FILM_LIMIT_MS = 60000;

enum class FilmEnd {
  Stopped,      // filmStop
  TimeLimit,    // 60 s
  SizeChanged,  // the window took another size
  Failed,       // the encoder failed (out of memory)
  NoFrame,      // ended before its first frame (the window changed size at once)
};

struct FilmResult {
  FilmEnd end = FilmEnd::Stopped;
  FilmEnd why = FilmEnd::Stopped;  // how it was ended, also when it holds no frame
  std::string gif;              // the file; empty when it failed
  int frames = 0;               // frames in the file
  int dropped = 0;              // frames left out because the encoding lagged
  std::int64_t durationMs = 0;  // from the start to the end
};

// Whether this build can record films (it has the GIF encoder).
bool filmAvailable();
// Starts a film of the frames presented from now on; false when one records
// already, when this build cannot, or when there is no screen.
bool filmStart();
bool filmRecording();
// Milliseconds since the film started (0 when none records).
std::int64_t filmElapsedMs();
// Ends the film now.
void filmStop();
// Once a pass: ends a film that reached its limit, and hands over a frame
// that waited for its turn (frames come at most every FILM_FRAME_MS).
void filmPass();
// Whether an ended film waits to be taken.
bool filmFinished();
// Takes the ended film; false when there is none.
bool filmTake(FilmResult* result);

// The present observer a film installs (GrSetPresentObserver); public so
// that a test can watch the presents itself and pass them on.
void filmObservePresent(const GrContext& screen, const std::uint32_t* palette);
// Tests on the virtual clock: true encodes each frame in the pass that
// hands it over, with no limit on its time, so that the film holds every
// frame it is due; false (the default) is the way the program runs.
void filmEncodeInPass(bool inPass);
// Tests of an encoder that cannot keep up: while held, the encoder (on its
// thread) takes no frame; the film ends all the same.
void filmHoldEncoderForTests(bool held);
