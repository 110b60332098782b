#pragma once
// The file of an I/O statement and the texts that WRITE and STR push.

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
