#pragma once
// The file of an I/O statement and the texts that WRITE and STR push.

#include <string_view>

#include "operands.h"
#include "typedef.h"

// The console: a leaf "con" in the run-time mode, of type CHDEVP.
TExprNode* MakeConsoleFileNode();
// A device leaf (run-time or named-offset mode) or a TEXT or typed-file
// variable.
bool IsFileArgument(const TExprNode* argument);
// Pushes the address of a copy of the file leaf; the leaf stays for the
// next item.
void PushFileAddress(TExprNode* file);

// Each takes over `value`, leaves its text (a 256-byte string) on the stack
// and reads an optional ":" width (and for a REAL ":" decimals) after it.
void PushIntegerText(TExprNode* value);
void PushRealText(TExprNode* value);
void PushStringWithWidth(TExprNode* value);
// An optional ":" width after the text on the stack: the text padded with
// blanks on the left.
void AdjustToWidth();

// One READ, READLN, WRITE or WRITELN statement: its file leaf (owned, freed
// with the record, also when an error unwinds) and whether every call of
// an I/O routine is followed by "trapa #0".
struct TIoStatement {
    TExprNode* File = nullptr;
    bool Trap = false;
    TIoStatement() = default;
    TIoStatement(const TIoStatement&) = delete;
    TIoStatement& operator=(const TIoStatement&) = delete;
    ~TIoStatement();
};

// The file's address pushed, the routine called, the trap line when asked.
void EmitFileCall(const TIoStatement& io, std::string_view routine);
// The register holding a record item's address, one that a byte loop may
// step (never a WITH base).
void RecordLoopAddress(TExprNode*& item, TOperandText& reg);
