// The wave catalogue: the built-in profiles, the wave table that every
// profile evaluation goes through, and the drawn sample tables with their
// evaluation. Pure computation: nothing here draws or reads input.
// May include: platform/ and waves/ only.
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
