// What each key of a pass does.
//
// Layer app/ (the top): main(), the pass and the dispatcher, which compute and
// then show; may include every layer.
#pragma once

// The exit question is drawn in this many cells of the big font, centred.
constexpr int EXIT_QUESTION_CELLS = 12;

// Runs the command of key; a handler may change the key for the rows after
// it (F-keys, '*'). -1 and -2 match nothing. Escape asks "Exit ? (y/n)" and
// waits for the answer; a yes sets sim.exitRequested.
void dispatch(int& key);
// Right button pressed (before dispatch): marks the current wave, or starts
// the twins' return by making the key '/'.
void rightClick(int& key);
// Whether the command of key waits inside the pass (the exit question, the
// settings dialog, the wave editor, a mode switch), so that the window may
// present the screen before the pass ends.
bool keyWaitsInPass(int key);
