#pragma once
// The lines one statement compiled to in an ".asm" text: those after the
// statement's source comment up to the next comment line.

#include <string>

inline std::string StatementLines(const std::string& asmText, const std::string& statement)
{
    const std::string comment = "; " + statement + "\r\n";
    std::size_t at = asmText.find(comment);
    if (at == std::string::npos)
        return "(statement not found)";
    at += comment.size();
    std::size_t end = at;
    while (end < asmText.size() && asmText[end] != ';')
        end = asmText.find("\r\n", end) + 2;
    return asmText.substr(at, end - at);
}
