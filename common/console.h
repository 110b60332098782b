#pragma once
// The console face: a program started with a file name on a machine without a
// display does its work without a window.

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool HasDisplay();

// True when the program should run on the console: a file was named and no
// display is available.  Installs the console message function then.
bool UseConsoleFace(int argc, char** argv);
