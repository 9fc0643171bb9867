// The keys for pictures and films. F8 writes the screen as a PNG into the
// pictures folder (KORVELANDE/ under XDG_PICTURES_DIR, else ~/Pictures); F9
// starts a film, and F9 again stops it and writes the GIF there. The
// console says where each file went, or in one line why it was not
// written. A film that ends by itself (60 s, another graphics mode) is
// written at the next pass, and one still recording when the program ends
// is written before it ends.
//
// Layer capture/: pictures and films of the presented frames; may include
// platform/ and capture/.
#pragma once

void savePictureOfScreen();  // F8
void toggleFilm();           // F9
// Once a pass: hands the film its frames' turns and writes a film that
// ended by itself.
void capturePass();
