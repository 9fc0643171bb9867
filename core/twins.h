// The twins' return, as a computation.
//
// S2 is a second moving copy of the wave, drawn at the top while shown. The
// twins experiment makes it equal to S1 ('='), sends it away and back with
// V and v, and finally brings it back onto S1 automatically ('/'): the
// controller below produces one velocity key per pass until S2's red point
// sits on S1's with the same velocity, so that the clocks can be compared.
//
// Layer core/: the simulation record and what is computed from it; may
// include platform/, waves/ and core/.
#pragma once

// The controller of the return, once per pass: 'V', 'v', -1 (nothing) or -2
// (finished). It reads the red-point distances distS1 and distS2 that the
// main loop stores each pass while the return runs.
// When the return ends (finished or given up) twinsReturn is back to 0.
int twinsKey();
void copyS1ToS2();  // '='
// '/': starts the return when S2 is shown, the dialog changed nothing since
// '=' and time runs; true when it started.
bool startReturn();

// Approaches begun since the return started; a return that needs more than
// TWINS_MAX_APPROACHES is given up, so that it always ends.
constexpr int TWINS_MAX_APPROACHES = 64;
int twinsApproachCount();
