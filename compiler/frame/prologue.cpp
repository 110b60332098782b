/*
 * Parses the PROGRAM heading and writes the lines that come before the code: the heap and stack
 * equ lines, an optional origin, the vector line, the start-up code and the banner.
 * ParseProgramHeading sets scope level 1 before EmitStartup runs. EmitStartup calls EmitStackEqu,
 * which can declare STACK in the current scope. The equ texts written are also kept in Work for
 * later use.
 */
#include "prologue.h"

#include <string>

#include "buffer.h"
#include "clock.h"
#include "emitter.h"
#include "errors.h"
#include "labels.h"
#include "predefined.h"
#include "runtime.h"
#include "scanner.h"
#include "version.h"
#include "workdef.h"

namespace {


constexpr std::string_view DefaultHeapText = "(\\eoc+1)/2*2";   // first even address after the code

std::string EquLine(std::string_view label, std::string_view value)
{
    return std::string(label).append("\tequ\t").append(value);
}

// The value of a hexadecimal text such as "$00ffef00"; a leading "$" is
// skipped and reading stops at the first character that is no hex digit.
std::int32_t HexTextValue(std::string_view text)
{
    // Works on uint32 so that a long text wraps modulo 2^32 instead of overflowing; "$1F" gives
    // 31, and "$1G" stops at G and gives 1.
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

void EmitStartupCode()
{
    const bool ownStack = !Work.StackText.empty();
    const std::string programLabel = Work.ProgramLabel.str();
    const std::string stackImmediate = "#" + std::string(StackLabel);
    // With its own stack, the program saves the caller's sp at RamLabel, loads StackLabel into sp,
    // and puts sp back after the program returns and before branching to HaltLabel.
    if (ownStack) {
        EmitInstruction("mov.l", "sp", RamLabel);       // the caller's stack pointer is kept
        EmitInstruction("mov.l", stackImmediate, "sp");
    }
    EmitInstruction("bsr", LinkFreeLabel, "");
    EmitInstruction("bsr", programLabel, "");
    if (ownStack)
        EmitInstruction("mov.l", RamLabel, "sp");
    EmitInstruction("bra", HaltLabel, "");
}

} // namespace

void ParseProgramHeading()
{
    NextToken();
    Expect(tkIdentifier, ecUndefinedIdentifier);
    Work.ProgramLabel = "\\" + Work.TokenName;
    NextToken();
    // The level is set before EmitStartup, so a STACK constant it declares lands at level 1, not
    // among the predefined symbols.
    Work.ScopeLevel = 1;
    Work.PendingLabel.clear();
    if (Work.Token == tkLParen)
        SkipProgramParameters();
    EmitStartup();
    EmitBanner(true);
    if (Work.Token != tkSemicolon)
        CompileError(ecSemicolonNeeded);
    NextToken();
}

void SkipProgramParameters()
{
    do {
        NextToken();
        Expect(tkIdentifier, ecUndefinedIdentifier);
        NextToken();
    } while (Work.Token == tkComma);
    if (Work.Token != tkRParen)
        CompileError(ecLeftParenNeeded);
    NextToken();
}

void EmitStartup()
{
    // With no heap value given, the heap starts at the first even address after the code.
    if (Work.HeapText.empty())
        Work.HeapText = DefaultHeapText;
    Work.RamEquLine = EquLine(RamLabel, Work.HeapText);
    EmitRawLine(Work.RamEquLine);
    EmitStackEqu();
    if (!Work.PcText.empty()) {
        EmitRawLine(EquLine(RomLabel, Work.PcText));
        EmitRawLine("\torg\t" + std::string(RomLabel));
    }
    EmitRawLine("\tdl\t" + std::string(StartupLabel) + "," + std::string(RamLabel));
    DefineLabel(true, StartupLabel);
    EmitStartupCode();
    EmitRawLine(";");
    Work.MemoryLayoutWritten = true;
}

void EmitStackEqu()
{
    Work.StackEquLine.clear();
    if (Work.StackText.empty())
        return;
    Work.StackEquLine = EquLine(StackLabel, Work.StackText);
    EmitRawLine(Work.StackEquLine);
    // An "h'" form is rewritten as "$" for HexTextValue; the equ line has already been written
    // with the original text. For example, "h'1000" becomes "$1000", which is 4096.
    if (Work.StackText.view().starts_with("h'")) {
        const String28 hexForm = "$" + std::string(Work.StackText.view().substr(2));
        Work.StackText = hexForm;
    }
    DeclareStackConstant(HexTextValue(Work.StackText));
}

void EmitBanner(bool withDateLabel)
{
    String64 now;
    DateTimeText(now);
    const String64 dateText = "\"compiled: " + now + "\"";
    // The count leaves out the two quotes: with a 14-character date and time, dateText has 26
    // characters, so the count is 24.
    const std::string length = std::to_string(dateText.size() - 2);
    EmitRawLine("\tdb\t\"TARVEL " + std::string(TarvelVersion) + "  " + std::string(TarvelProductDate) + "\"");
    const std::string label = withDateLabel ? std::string(DateLabel) + ":" : std::string();
    EmitRawLine(label + "\tdb\t" + length + "," + dateText);
    EmitRawLine(";");
    // Rounds the location counter up to a multiple of 16, for example $1003 to $1010, so the
    // address is even afterwards.
    EmitRawLine("\torg\t($+15)/16*16");
    Work.OddAddress = false;
}

void DateTimeText(String64& text)
{
    const std::tm moment = CurrentDateTime();
    text = FormatShortDate(moment) + " " + FormatTimeOfDay(moment);
}
