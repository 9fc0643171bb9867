// The scale the wave catalogue is evaluated at.
//
// Layer waves/: the wave catalogue, pure computation: no drawing, and no state
// but its own tables and the WaveScale it is handed; may include platform/
// and waves/.
#pragma once

// The three quantities the catalogue is evaluated at. They are fields of the
// simulation record (SimState derives from WaveScale, so they read as sim.c,
// sim.ux and sim.W everywhere above); the catalogue reads the same storage
// through waveScale, and never writes it.
struct WaveScale {
  double c = 5.0;  // speed of waves on the string (the light-speed analogue)
  int ux = 25;     // screen points per length unit along the string
  int W = 0;       // width of the screen in points: drawn tables span it
};

// The simulation record's WaveScale (defined beside it, above).
extern const WaveScale& waveScale;
