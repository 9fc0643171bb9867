// Start-up, one pass of the frame loop, and shut-down.
// main() is: startUp(); while (mainLoopPass()) {} shutDown(); return 0;
//
// Layer app/ (the top): main(), the pass and the dispatcher, which compute and
// then show; may include every layer.
#pragma once

// One step of the start-up demonstration: a key and how many passes it lasts.
struct DemoStep {
  int key;
  int repeats;
};
constexpr int DEMO_STEPS = 14;
extern const DemoStep demoSteps[DEMO_STEPS];

void startUp();
// Draws one frame (at dly 0 always; otherwise only when the window will show
// it), paces time, polls one event and dispatches the key of the pass.
// Returns false when the program is to end (close box or exit question).
bool mainLoopPass();
// true: every pass draws its frame, as at dly 0, whether shown or not; what
// the window presents and when stay the same. For the replays, which prove
// that skipping a draw changes neither the state nor a shown picture.
void setDrawEveryPass(bool every);
// Releases the mouse; safe to call more than once.
void shutDown();

// The key handed to the dispatcher by the last pass (before the dispatcher
// changed it), for tests.
int lastDispatchedKey();
