// A seeded random user of the whole program, driven through the memory
// driver: keys from the program's whole vocabulary, clicks, holds and drags
// on every box, wheel turns, editor and dialog sessions, mode switches and
// exit questions answered no. No GoogleTest here: the soak runner uses it too.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace rnduser {

// True while the user is handing input to the memory driver (whose queues
// allocate) or setting up a session: allocation counters leave it out.
extern bool feeding;
// True while a gesture that may legitimately allocate runs (the editor, the
// dialog, a mode switch); stays set after the gesture until the next one.
extern bool modal;

// Keys of the wave editor's states and a few it must ignore.
extern const int EDITOR_KEYS[];
extern const int EDITOR_KEY_COUNT;
// One random event for the running wave editor: a key of EDITOR_KEYS, a
// press, release or click on its boxes, the grid, the window or off it, a
// wheel notch or a motion.
void editorEvent(std::mt19937& rng);

struct Stats {
  long passes = 0;
  long gestures = 0;
  long editorRuns = 0;
  long dialogRuns = 0;
  long exitQuestions = 0;
  long modeSwitches = 0;
};

struct User {
  explicit User(std::uint32_t seed);

  // Starts the program (the memory driver must be selected), runs the
  // start-up demonstration and installs the idle hook that feeds modal loops.
  void start();
  // One gesture and the passes it takes. False when the program ended.
  bool gesture();
  // Clicks the close box and runs passes until the program ends; false if it
  // would not end.
  bool closeAtEnd();
  // One pass of the main loop, counted.
  bool pass();

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  std::mt19937 rng;
  Stats stats;
  std::string console;  // the dialog's output, emptied before every session
  // Events still to feed the editor, bytes the dialog, this gesture.
  long feedBudget = 0;
  int closing = 0;
  // One hold in this many lasts long enough to repeat (300..700 ms); the
  // others are quick. Long soaks raise it to save virtual time.
  int longHoldOneIn = 2;
  // Called after every pass, when set.
  void (*afterPass)(User& user) = nullptr;
};

// Checks what must hold after every pass; on failure returns false and puts
// the reason in *why.
bool checkInvariants(std::string* why);

// Checksum of the screen frame buffer (size and pixels) and the palette.
std::uint64_t screenChecksum();
// Digest of the simulation record, byte for byte.
std::uint64_t stateDigest();
// The presents so far: their count and the digest of their pictures.
std::uint64_t presentsRecord();

// Resident set size in kB, from /proc/self/statm.
long residentKb();

}  // namespace rnduser
