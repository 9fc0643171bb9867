// The memory driver: no window at all, a virtual clock, injected input.
// Tests and benchmarks select it before the first mode set and drive the
// real program through it; the frame buffer stays the truth.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace memdrv {

// Selects the memory driver for the rest of the process, with a desktop of
// w x h. Call before anything else of the layer.
void use(int desktopW = 1024, int desktopH = 768);
void setDesktopSize(int w, int h);
void setMousePresent(bool present);
// false: the window is iconified, nothing of it can be seen; true: shown again.
void setWindowShowing(bool showing);
// Makes every later window open fail with this reason, as a machine without
// a display would ("could not find suitable video driver (...)"); nullptr or
// "" lets opens succeed again.
void setOpenFailure(const char* reason);

// Virtual clock: starts at 0; sleeps advance it at once.
std::int64_t now();
void advance(std::int64_t ms);

// Raw user actions, seen by the layer at its next poll, in order.
void keyChar(int byte, int kbstat = 0);
void keyScan(int scan, int kbstat = 0);
void key(int code);  // a key code as the program sees it: < 256 a character, else 256 + scan
void text(const char* s);  // one keyChar per byte
void buttonDown(int button, int x, int y);  // 1 left, 2 right, 3 middle
void buttonUp(int button, int x, int y);
void click(int button, int x, int y);  // down then up at the same place
void wheel(int notches);               // positive forward, negative backward
void motion(int x, int y);
void closeBox();

// Runs action when the virtual clock first reaches timeMs (checked at every
// poll and sleep of the layer); actions with equal times run in the order given.
void at(std::int64_t timeMs, std::function<void()> action);
// Called whenever the layer looks for input and finds none pending, and at
// every sleep: lets a test feed a modal loop (the exit question, the dialog,
// the editor) that would otherwise wait for ever.
void setIdleHook(std::function<void()> hook);
// Makes the layer's own work take virtual time, as on a loaded machine:
// every service of the window (each look for input in a poll, and each slice
// of a sleep) advances the clock by pumpMs, every pointer warp by warpMs.
// Both are 0 after use().
void setServiceCost(int pumpMs, int warpMs);

// What a window would show.
bool windowOpen();
int windowX();
int windowY();
int windowW();
int windowH();
std::string title();
int presentCount();
// A digest of every present so far in order (frame, palette and pointer of
// each): two runs that presented the same pictures have the same digest.
std::uint64_t presentsDigest();
// ARGB pixels of the last present, windowW() * windowH(), pointer and
// recording mark included.
const std::vector<std::uint32_t>& presented();
// The system pointer, where the last warp put it.
int pointerX();
int pointerY();

}  // namespace memdrv
