/*
 * Handles the directives that can stand in for a routine body. MarkInterruptProc checks an
 * interrupt heading and turns the routine's kind into skInterruptProc. ParseAbsoluteProc reads an
 * ABSOLUTE address and writes an equ line that gives the routine's call label that address.
 * EmitForwardStub writes the plain name as a jump to the body label that is built from the name
 * and the declaration number. On any refusal, the parsed address tree is disposed of before the
 * error is reported.
 */
#include "procdirectives.h"

#include <string>

#include "buffer.h"
#include "constdecl.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "operands.h"
#include "scanner.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

constexpr std::size_t MaxDeclNumberDigits = 8;

// The declaration number as decimal text, cut to its first eight digits; for example, 123456789
// gives "12345678".
std::string DeclNumberText(std::int32_t number)
{
    std::string text = std::to_string(number);
    if (text.size() > MaxDeclNumberDigits)
        text.resize(MaxDeclNumberDigits);
    return text;
}

// The tree is freed first because CompileError does not come back to the caller.
[[noreturn]] void RefuseAddress(TExprNode*& address, TErrorCode error)
{
    DisposeExpression(address);
    CompileError(error);
}

bool IsAddressConstantType(const TTypeDesc* type)
{
    return type && (type->Kind == tyInteger || type->Kind == tyByte || type->Kind == tyLongint ||
                    type->Kind == tyAddress);
}

// "ABSOLUTE a" or "ABSOLUTE a : b", of which only the last counts.
void ParseAbsoluteAddress(TExprNode*& address)
{
    ParseExpression(address);
    if (Work.Token == tkColon) {
        DisposeExpression(address);
        NextToken();
        ParseExpression(address);
    }
}

// Only an integer, byte, longint or address constant is accepted. Its value also becomes the
// routine's Offset, so a value of 4096 gives an Offset of 4096 and a call label equated to 4096.
void EmitConstantAddress(TSymbol* routine, TExprNode*& address, const TOperandText& callLabel)
{
    const bool fits = IsAddressConstantType(address->ExprType);
    if (!fits)
        RefuseAddress(address, ecIntegerConstantNeeded);
    const std::int32_t value = address->Value.IntValue;
    DisposeExpression(address);
    routine->Offset = value;
    EmitEquLine(callLabel.view(), value);
}

// The routine is placed at a typed constant's label or a named variable
// (with NEXTOF right after the variable's even-rounded storage).
void EmitObjectAddress(TExprNode*& address, bool nextOf, const TOperandText& callLabel)
{
    // The variable's size rounded up to even, so a 5-byte variable gives NEXTOF "+6". A node
    // without a type gives 0.
    const std::int32_t size = address->ExprType ? AlignEven(address->ExprType->Size) : 0;
    TOperandText text;
    CompileDesignator(address, text);
    std::string target(text.view());
    // A designator can come back as immediate text "#name"; the "#" is dropped so the equ names
    // the address itself.
    if (!target.empty() && target.front() == '#')
        target.erase(0, 1);
    if (nextOf)
        target += "+" + std::to_string(size);
    String64 line;
    PadToOperandColumn(callLabel.view(), line);
    EmitWholeRawLine(line.str() + "equ\t" + target);
}

} // namespace

// Only a procedure at scope level 2 may be an interrupt procedure. It may have at most one
// parameter, of the registers type, and that parameter is placed at offset 4.
void MarkInterruptProc(TSymbol* routine)
{
    if (routine->Kind == skFunction)
        CompileError(ecProcedureOnly);
    if (TSymbol* param = routine->Params) {
        if (param->Next || param->SymType != Work.RegistersType)
            CompileError(ecParametersNotAllowed);
        param->Offset = 4;
    }
    if (routine->Level != 2)
        CompileError(ecTooManyProcedureLevels);
    routine->Kind = skInterruptProc;
    NextToken();
}

void ParseAbsoluteProc(TSymbol* routine)
{
    NextToken();
    // NEXTOF is accepted only before a named variable; constants and typed-constant labels refuse
    // it below.
    const bool nextOf = Work.Token == tkNextof;
    if (nextOf)
        NextToken();
    TExprNode* address = nullptr;
    ParseAbsoluteAddress(address);
    if (Work.Token != tkSemicolon)
        RefuseAddress(address, ecSemicolonNeeded);
    // Only a leaf is taken, so an address that has to be computed is refused.
    if (!address->IsLeaf)
        RefuseAddress(address, ecIntegerConstantNeeded);
    TOperandText callLabel;
    SymbolAsmName(routine, callLabel);
    switch (address->Mode) {
    case omConstant:
        if (nextOf)
            RefuseAddress(address, ecNextofNotAllowedHere);
        EmitConstantAddress(routine, address, callLabel);
        break;
    case omLabel:
        if (nextOf)
            RefuseAddress(address, ecNextofNotAllowedHere);
        EmitObjectAddress(address, false, callLabel);
        break;
    case omSymbol: EmitObjectAddress(address, nextOf, callLabel); break;
    default: RefuseAddress(address, ecIntegerConstantNeeded);
    }
}

void EmitJumpToBody(const TSymbol* routine)
{
    const std::string name = routine->Name.str();
    String64 line;
    PadToOperandColumn(name + ":", line);
    EmitWholeRawLine(line.str() + "jmp\t" + name + "." + DeclNumberText(routine->DeclNumber));
}

// FORWARD is refused deeper than scope level 2. The rsForward state later gives the body a
// suffixed label and makes EmitProcEntry choose the forward frame set-up.
void EmitForwardStub(TSymbol* routine)
{
    if (Work.ScopeLevel > 2)
        CompileError(ecForwardCannotNest);
    EmitJumpToBody(routine);
    routine->State = rsForward;
    NextToken();
}
