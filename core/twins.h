// The third system S2 and the twins' return.
#pragma once

// The controller of the return, once per pass: 'V', 'v', -1 (nothing) or -2
// (finished).
int twinsKey();
void toggleThirdSystem();  // 'T'
void copyS1ToS2();         // '='
void startReturn();        // '/'
