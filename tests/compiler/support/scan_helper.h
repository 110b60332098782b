#pragma once
// Scans a source text token by token with the real scanner, as a
// compilation does after its reset, and describes each token as a text.

#include <string>
#include <string_view>
#include <vector>

struct ScanOutcome {
    // One text per token: "id NAME", "int 31", "char a", "str It's",
    // "real 82 21 a2 da 0f 49" (the six bytes), reserved words and
    // operators by their code ("tok 56").
    std::vector<std::string> tokens;
    // The error that ended the scan; 91 when the text was used up.
    int error = 0;
    std::string asmText;    // the ".asm" file after the scan
};

// With sourceAsComments false the {$C+} lines are not written.
ScanOutcome ScanText(std::string_view source, bool sourceAsComments = false);
