// Start-up of the console: the program's standard streams made safe for the
// settings dialog's output.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

// Opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, so
// that no file opened later takes its number, and ignores SIGPIPE, so that a
// console write to a pipe nobody reads fails (and is dropped) instead of
// ending the program. Called first in main(), before anything opens a file.
void GrConsoleSetUp();
