/*
 * Reads and writes the five port settings as text keys of INI section AUX, and converts each
 * setting to and from its text. Load and save call the same five per-key helpers in the same
 * order, each touching one key of IniFileName(). Each converter falls back to a fixed value for
 * text or values it does not know.
 */
#include "portsettings.h"

#include <iterator>

#include "inifile.h"
#include "lastfolder.h"

namespace {

const char* const AuxSection = "AUX";

// Indexed by the TParity value, so the order must stay paNone..paSpace. ParityFromIni and
// ParityToIni cast between the index and the enum.
const char* const ParityTexts[] = {"none", "odd", "even", "mark", "space"};

std::string ReadAux(const char* key)
{
    return IniReadString(IniFileName(), AuxSection, key);
}

void WriteAux(const char* key, const std::string& value)
{
    IniWriteString(IniFileName(), AuxSection, key, value);
}

void LoadPortName(TPortSettings& s) { s.CommName = ReadAux("COMMNAME"); }
void LoadBaudRate(TPortSettings& s) { s.BaudRate = BaudRateFromIni(ReadAux("BPS")); }
void LoadByteSize(TPortSettings& s) { s.ByteSize = ByteSizeFromIni(ReadAux("BYTESIZE")); }
void LoadParity(TPortSettings& s) { s.Parity = ParityFromIni(ReadAux("PARITY")); }
void LoadStopBits(TPortSettings& s) { s.StopBits = StopBitsFromIni(ReadAux("STOPBITS")); }

void SavePortName(const TPortSettings& s) { WriteAux("COMMNAME", s.CommName); }
void SaveBaudRate(const TPortSettings& s) { WriteAux("BPS", BaudRateToIni(s.BaudRate)); }
void SaveByteSize(const TPortSettings& s) { WriteAux("BYTESIZE", ByteSizeToIni(s.ByteSize)); }
void SaveParity(const TPortSettings& s) { WriteAux("PARITY", ParityToIni(s.Parity)); }
void SaveStopBits(const TPortSettings& s) { WriteAux("STOPBITS", StopBitsToIni(s.StopBits)); }

}  // namespace

void LoadPortSettings(TPortSettings& settings)
{
    LoadPortName(settings);
    LoadBaudRate(settings);
    LoadByteSize(settings);
    LoadParity(settings);
    LoadStopBits(settings);
}

void SavePortSettings(const TPortSettings& settings)
{
    SavePortName(settings);
    SaveBaudRate(settings);
    SaveByteSize(settings);
    SaveParity(settings);
    SaveStopBits(settings);
}

// Only an exact decimal match of a known rate is accepted: " 9600", "9600.0" or any other text
// falls to 4800.
int BaudRateFromIni(const std::string& text)
{
    for (int rate : KnownBaudRates)
        if (text == std::to_string(rate))
            return rate;
    return 4800;
}

// A rate outside KnownBaudRates, such as 115200, is written as "9600", so a later load reads 9600.
std::string BaudRateToIni(int rate)
{
    for (int known : KnownBaudRates)
        if (rate == known)
            return std::to_string(rate);
    return "9600";
}

// Any text other than "6" or "8", including "5", loads as 7 bits.
TByteSize ByteSizeFromIni(const std::string& text)
{
    if (text == "6")
        return TByteSize::bs6;
    if (text == "8")
        return TByteSize::bs8;
    return TByteSize::bs7;
}

// bs5 writes an empty text, which loads back as 7 bits.
std::string ByteSizeToIni(TByteSize size)
{
    switch (size) {
    case TByteSize::bs6: return "6";
    case TByteSize::bs7: return "7";
    case TByteSize::bs8: return "8";
    default: return "";
    }
}

TParity ParityFromIni(const std::string& text)
{
    for (size_t i = 0; i < std::size(ParityTexts); ++i)
        if (text == ParityTexts[i])
            return static_cast<TParity>(i);
    return TParity::paNone;
}

// The enum value indexes ParityTexts directly; for example, paEven writes "even".
std::string ParityToIni(TParity parity)
{
    return ParityTexts[static_cast<size_t>(parity)];
}

// The text must match exactly; anything else is 1 stop bit.
TStopBits StopBitsFromIni(const std::string& text)
{
    if (text == "1.5")
        return TStopBits::sb1_5;
    if (text == "2")
        return TStopBits::sb2;
    return TStopBits::sb1;
}

std::string StopBitsToIni(TStopBits stopBits)
{
    switch (stopBits) {
    case TStopBits::sb1_5: return "1.5";
    case TStopBits::sb2: return "2";
    default: return "1";
    }
}
