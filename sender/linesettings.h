#pragma once
// How the port settings become termios line settings.  Besides the five
// chosen settings the line is fixed: raw bytes, parity checked on input,
// output paced by CTS and RTS raised by the driver, modem status ignored for
// open and close (CLOCAL) so that opening never waits for a carrier.

#include <chrono>
#include <optional>
#include <termios.h>

#include "portsettings.h"

// The termios speed of a rate, or nothing when termios has none.
std::optional<speed_t> BaudConstant(int rate);

// The settings applied to `line` (as read from the device).  The speed is
// not part of it: set it with BaudConstant.  1.5 stop bits has no termios
// form and is sent as 2.
termios MakeLineSettings(const TPortSettings& settings, termios line);

// The time one character takes on the line: its start bit, data bits,
// parity bit and stop bits (1.5 counted as the 2 that are sent) at the rate.
std::chrono::nanoseconds CharacterTime(const TPortSettings& settings);
