#pragma once
// Branch tests, the inversion of conditional branches, the folding of a
// conditional branch over an unconditional one, and the retargeting of a
// local label across the buffer.

#include <string_view>

#include "typedef.h"

// Whether the first eight characters of an opcode lie within the list of
// conditional branch names "beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs".
// The names are three letters between '|' characters, so four characters
// or more lie within the list only with a '|' among their first four, and
// three without one must be a whole name.  Every rule's scan asks this of
// line after line, so the common answers are given inline; the rest goes to
// the full search of the list.
bool LiesInCondBranchList(std::string_view opcode);

inline bool IsCondBranchTail(char a, char b)
{
    switch (a) {
    case 'e': return b == 'q';
    case 'n': return b == 'e';
    case 'l': return b == 'e' || b == 't' || b == 's';
    case 'g': return b == 'e' || b == 't';
    case 'p': return b == 'l';
    case 'c': return b == 'c' || b == 's';
    case 'h': return b == 'i';
    default: return false;
    }
}

inline bool IsCondBranch(std::string_view opcode)
{
    const std::size_t n = opcode.size();
    if (n >= 3 && opcode[0] != '|' && opcode[1] != '|' && opcode[2] != '|') {
        if (n == 3)
            return opcode[0] == 'b' && IsCondBranchTail(opcode[1], opcode[2]);
        if (opcode[3] != '|')
            return false;
    }
    return LiesInCondBranchList(opcode);
}

// A text longer than three characters is never "bra", cut or not.
inline bool IsBranch(std::string_view opcode) { return opcode == "bra" || IsCondBranch(opcode); }

// The flags that the lines before line i leave are read: control from line
// i on, over "nop" lines and unconditional jumps, meets a conditional branch
// before any other line.  A jump to a label that is not in the buffer reads
// none.
bool FlagsReadFrom(int i);

// The branch on the opposite condition; any other opcode, "bpl" and "bra"
// included, comes back unchanged.
String8 InvertBranch(std::string_view opcode);

// Lines a-2, a-1 and a: a conditional branch to line a's label, a "bra" and
// the label.  Both branches going to one place are removed, otherwise the
// condition is inverted to take the "bra" target.
void FoldBranchOverJump(int a);
void InvertBranchOverJump(int a);
void RemoveJumpPair(int a);

bool RetargetBranches(std::string_view oldLabel, std::string_view newLabel);
bool RetargetTableEntries(std::string_view oldLabel, std::string_view newLabel);
bool MergeLabels(std::string_view oldLabel, std::string_view newLabel);
// Makes every use of oldLabel name newLabel and moves its reference count.
void RetargetLabel(std::string_view oldLabel, std::string_view newLabel);
