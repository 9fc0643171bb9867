// Drawing of one frame of the animation into animContext, then the copy to
// the screen.
#pragma once

void drawFrame();
