/*
 * Defines the shared globals; waveScale is a read-only view into sim.
 */
#include "core/sim_state.h"

SimState sim;
GrMouseEvent inputEvent;

const WaveScale& waveScale = sim;
