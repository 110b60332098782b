#pragma once
// The five line settings the user chooses (port name, rate, data bits, parity,
// stop bits) and their INI section "AUX".

#include <string>

enum class TByteSize { bs5 = 5, bs6 = 6, bs7 = 7, bs8 = 8 };
enum class TParity { paNone, paOdd, paEven, paMark, paSpace };
enum class TStopBits { sb1, sb1_5, sb2 };

// The port component's defaults, before the INI file is loaded.
struct TPortSettings {
    std::string CommName = "COM1";
    int BaudRate = 38400;
    TByteSize ByteSize = TByteSize::bs7;
    TParity Parity = TParity::paEven;
    TStopBits StopBits = TStopBits::sb1;

    friend bool operator==(const TPortSettings&, const TPortSettings&) = default;
};

// The rates the INI file and the dialog know, slowest first.
inline constexpr int KnownBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// Loads the five keys of section "AUX" of IniFileName(); every missing or
// unknown text falls back (rate 4800, 7 data bits, no parity, 1 stop bit,
// empty port name).
void LoadPortSettings(TPortSettings& settings);
// Writes the five keys; each write reaches the file at once.
void SavePortSettings(const TPortSettings& settings);

// The INI texts of single settings, for the loaders and savers above.
int BaudRateFromIni(const std::string& text);
std::string BaudRateToIni(int rate);
TByteSize ByteSizeFromIni(const std::string& text);
std::string ByteSizeToIni(TByteSize size);
TParity ParityFromIni(const std::string& text);
std::string ParityToIni(TParity parity);
TStopBits StopBitsFromIni(const std::string& text);
std::string StopBitsToIni(TStopBits stopBits);
