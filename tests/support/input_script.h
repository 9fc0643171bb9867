// Recorded input scripts: raw user actions with the virtual time at which the
// layer sees them, played through the memory driver into the real program.
//
// One action a line, "<ms> <action> <arguments>"; a line starting with '#'
// is a comment, and so is the rest of a line from " # " on.
//   key <k>             one character, a name (Up Down Left Right PgUp PgDn
//                       Home End Esc Enter Bksp Tab Space F1..F12) or #<code>
//   text <bytes>        the rest of the line, one key per byte; \r \b \\ escapes
//   down|up|click <button> <where>     button 1 left, 2 right, 3 middle
//   motion <where>
//   wheel <notches>     positive forward
//   close               the window's close box
// <where> is "<x> <y>" in window points, "box <i>" (the middle of key box i
// as laid out when the action is seen) or "grid <dx> <dy>" (from the wave
// editor's grid origin: dx columns right of its left edge, dy rows above its
// middle row).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace script {

struct Action {
  std::int64_t timeMs = 0;
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

// Parses a script; on a malformed line returns false with the reason in *error.
bool parse(const std::string& text, std::vector<Action>* out, std::string* error);
bool load(const std::string& path, std::vector<Action>* out, std::string* error);

// What one play of a script went through, pass by pass.
struct Seen {
  long passes = 0;
  bool ended = false;  // the program ended (close box or exit question)
  bool allActionsRun = false;
  int modes = 0;        // bit m: graphics mode m was current after some pass
  int components = 0;   // bit m: component mode m was selected
  int backgrounds = 0;  // distinct animation backgrounds seen (up to 3)
  bool s2Shown = false, twinsReturn = false, followS1 = false, layoutToggled = false;
  bool setBase12 = false, paused = false, marked = false;
  int maxClocks = 0, maxHelpTop = 0, maxDly = 0;
  double maxAbsV1 = 0, maxAbsV2 = 0, maxOrigin = 0;
  int escapesAnswered = 0;   // passes that dispatched Escape and the program went on
  int editorSlotsDrawn = 0;  // drawn waves present at the end
  double finalC = 0;
  int dialogChanged = 0;
  std::uint64_t badInvariantPass = 0;  // the first pass after which an invariant failed, or 0
  char badInvariant[120] = {};         // what failed then
};

struct Result {
  std::vector<std::uint64_t> checksums;  // screen and palette after every pass
  std::vector<std::uint64_t> states;     // the simulation record after every pass
  std::vector<std::uint64_t> presents;   // every present so far (count and pictures), per pass
  Seen seen;
};

// Starts the program on a fresh memory driver of w x h and plays the actions,
// the clock advancing 1 ms before every pass besides the program's own
// sleeps, until the program ends or maxPasses. Console output is captured.
// afterPass, when given, is called after every pass with its number.
// drawEveryPass: every pass draws its frame, shown or not (setDrawEveryPass).
Result play(const std::vector<Action>& actions, int w, int h, long maxPasses,
            void (*afterPass)(long pass) = nullptr, bool drawEveryPass = false);

// play() in a child process of its own, so that every run starts from a
// fresh program; false with *error if the child failed.
bool playInChild(const std::vector<Action>& actions, int w, int h, long maxPasses, Result* out,
                 std::string* error, bool drawEveryPass = false);

// Runs f in a child process of its own and hands back what it put in the
// three per-pass records of a Result (checksums, states, presents) and its
// Seen; false with *error if the child failed.
bool runInChild(const std::function<void(Result*)>& f, Result* out, std::string* error);

}  // namespace script
