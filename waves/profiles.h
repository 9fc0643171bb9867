// The built-in wave profiles: 24 selectable ones (two sets of twelve), the
// companions that give a horizontal displacement, and the zero profile.
// Profiles that mention c read the current waveScale.c at every call, so they
// change shape when c changes.
//
// Layer waves/: the wave catalogue, pure computation: no drawing, and no state
// but its own tables and the WaveScale it is handed; may include platform/
// and waves/.
#pragma once

// Even triangle wave between -4 and 4, period 4, minimum -4 at 0.
double tri(double z);
double zeroProfile(double x);

double profile0(double x);
double profile1(double x);
double profile2(double x);
double profile3(double x);
double profile4(double x);
double profile5(double x);
double profile6(double x);
double profile7(double x);
double profile8(double x);  // trapezoid, period 10
double profile9(double x);  // pulse, period 8
double profile10(double x);
double profile11(double x);
double profile12(double x);
double profile13(double x);
double profile14(double x);
double profile15(double x);
double profile16(double x);
double profile17(double x);
double profile18(double x);
double profile19(double x);
double profile20(double x);
double profile21(double x);
double profile22(double x);
double profile23(double x);

// companionN is the horizontal-displacement profile of slot N (stored in
// slot N + 15 of the wave table).
double companion10(double x);
double companion11(double x);
double companion12(double x);
double companion13(double x);
double companion14(double x);
double companion15(double x);
double companion16(double x);
double companion17(double x);
double companion18(double x);
double companion19(double x);
double companion20(double x);
double companion21(double x);
double companion22(double x);
double companion23(double x);
