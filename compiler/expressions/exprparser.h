#pragma once
// The expression parser: a recursive descent over six levels that builds
// the tree of an expression, checks operand types as each operator node is
// made, keeps unary minus and NOT as pending flags and folds the whole
// expression when it is complete.  It emits no code.

#include "typedef.h"

// Parses one expression at the current token and leaves its folded tree in
// the slot (whose previous content is overwritten: pass an empty slot).
// Token then holds the first token after the expression.
void ParseExpression(TExprNode*& slot);
// The same, answering whether the expression was written as one operand:
// an operator that folding removes (i * 1, i + 0) still makes it an
// expression.
bool ParseExpressionWrittenAsOperand(TExprNode*& slot);
// The lower levels, from the loosest binding to the tightest.
void ParseSimpleExpression(TExprNode*& slot);
void ParseTerm(TExprNode*& slot);
void ParseNotFactor(TExprNode*& slot);
void ParseSignedFactor(TExprNode*& slot);
void ParseFactor(TExprNode*& slot);

// A factor whose identifier has been looked up and consumed.
void ParseIdentifierFactor(TExprNode*& slot, TSymbol* symbol);
// A type name used as a function: TYPE(expression).
void ParseTypeCast(TSymbol* symbol, TExprNode*& slot);
// "@" name: the address of a variable, typed constant or routine.
void ParseAddressOf(TExprNode*& slot);
// "[" items "]": a set constant of members 0..255.
void ParseSetConstructor(TExprNode*& slot);

// Disposes the slot's tree and puts a CHAR constant leaf there.
void MakeCharConst(TExprNode*& slot, TByte code);
// A constant leaf with the symbol's type and a copy of its value (a string
// value gets its own copy of the pieces).
void ConstLeafFromSymbol(TExprNode*& slot, const TSymbol* symbol);

// Where code paths join no register content or cached address survives:
// flushes the address cache and releases every unlocked work register.
void ForgetRegisterContents();
