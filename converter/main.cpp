// Wendlow: converts an Intel HEX file into a Motorola S-record file.

#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "about.h"
#include "console.h"
#include "hex2srec.h"
#include "lastfolder.h"
#include "message.h"

namespace {

constexpr std::string_view LineMark = "行目: ";
constexpr std::string_view NotFoundText = "ファイルが見つかりません";

// A refused line reads "N行目: fault" in the window's box; on the console it
// becomes "FILE:N: fault", the form that editors and terminals know.
bool IsLineMessage(const std::string& text, std::size_t& digits)
{
    digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    return digits > 0 && text.compare(digits, LineMark.size(), LineMark) == 0;
}

// A file that could not be read or written is named with the system's
// reason on the message's second line, "FILE: REASON".  The reason is the
// part after the last ": ", as the system's texts hold none.
bool IsFileFailure(const std::string& text, std::size_t& lineEnd, std::size_t& reasonMark)
{
    lineEnd = text.find('\n');
    if (lineEnd == std::string::npos || text.find('\n', lineEnd + 1) != std::string::npos)
        return false;
    reasonMark = text.rfind(": ");
    return reasonMark != std::string::npos && reasonMark > lineEnd + 1;
}

// The text of a warning as the console prints it: the file first, then the
// message on the same line, then the reason when there is one.
std::string ConsoleWarningText(const std::string& fileName, const std::string& text)
{
    std::size_t digits = 0;
    if (IsLineMessage(text, digits))
        return fileName + ":" + text.substr(0, digits) + ": " + text.substr(digits + LineMark.size());
    // "file not found" names the file it looked for on its second line.
    const std::string notFound = std::string(NotFoundText) + "\n";
    if (text.rfind(notFound, 0) == 0 && text.find('\n', notFound.size()) == std::string::npos)
        return text.substr(notFound.size()) + ": " + std::string(NotFoundText);
    std::size_t lineEnd = 0;
    std::size_t reasonMark = 0;
    if (IsFileFailure(text, lineEnd, reasonMark))
        return text.substr(lineEnd + 1, reasonMark - lineEnd - 1) + ": " + text.substr(0, lineEnd) +
               text.substr(reasonMark);
    return fileName + ": " + text;
}

// Without a display the named file is converted on the console, through the
// same entry as the window's command-line file.  The end message keeps its
// caption; a warning names the file.
int ConvertOnConsole(const std::string& fileName)
{
    SetMessageFunction([fileName](const std::string& text, const std::string& caption, MessageIcon icon) {
        if (icon == MessageIcon::Information)
            ConsoleMessage(text, caption, icon);
        else
            std::cerr << ConsoleWarningText(fileName, text) << std::endl;
    });
    return ConvertNamedFile(fileName) ? ExitDone : ExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramName("wendlow");
    const TProgramFaces faces{
        "usage: wendlow [--console] FILE.hex",
        "Converts the Intel HEX file FILE.hex into the Motorola S-record file FILE.mot beside it.",
        "wendlow-window.so",
        VersionLineOf(ConverterProductName, ConverterVersion, ConverterProductDate),
        ConvertOnConsole,
    };
    return RunProgram(argc, argv, faces);
}
