// The third system S2 on the screen: 'T' shows it at the top (the strings
// move to make room, and in wide modes its panel covers its place) or hides
// it again.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

void toggleThirdSystem();  // 'T'
