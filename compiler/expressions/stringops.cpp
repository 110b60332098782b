// String operands in stack temporaries.  The run-time routines build them:
// "\lodsi" and "\ldsil" from the counted data after the call, "\lods" and
// "\lodsl" from a pushed address, "\lodc" from a pushed character,
// "\saves" cuts a full temporary to a shorter area.  The "l" forms fill an
// area of a string type's size instead of a full temporary.

#include "stringops.h"

#include <string>

#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "funccall.h"
#include "leafops.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// A CHAR operand as the low byte of a word register text.
TOperandText CharIntoRegister(TExprNode*& slot)
{
    TOperandText text = CompileExpression(slot, Work.CharType);
    if (OperandKind(text) == ocRegister)
        return text;
    TOperandText reg;
    AllocRegister(reg);
    EmitInstruction("mov.b", text, reg);
    ReleaseRegister(text);
    return reg;
}

// A temporary of n bytes holding the one character: the length byte and
// the character are written through registers, as the target stores no
// immediate straight to memory.
void CharToShortTemp(TExprNode*& slot, int n)
{
    EmitStackReserve(n);
    const TOperandText c = CompileExpression(slot, Work.CharType);
    TOperandText r;
    AllocRegister(r);
    if (!c.empty() && c[0] == '#') {
        // One word: length 1 in the high byte, the character in the low one.
        EmitInstruction("mov.w", c.str() + "+256", r);
        EmitInstruction("mov.w", r, "@sp");
        ReleaseRegister(r);
        return;
    }
    TOperandText ch = c;
    if (OperandKind(c) != ocRegister) {
        EmitInstruction("mov.b", c, r);
        ReleaseRegister(c);
        ch = r;
        AllocRegister(r);
    }
    EmitInstruction("mov.b", "#1", r);
    EmitInstruction("mov.b", r, "@sp");
    EmitInstruction("mov.b", ch, "@(1,sp)");
    ReleaseRegister(r);
    ReleaseRegister(ch);
}

} // namespace

void CharToStringTemp(TExprNode*& slot, int n)
{
    if (n != FullStringTemp) {
        CharToShortTemp(slot, n);
        return;
    }
    if (IsConstLeaf(slot)) {
        EmitInstruction("bsr", "\\lodsi", "");
        const TConstValue& v = slot->Value;
        const char ch = static_cast<char>(v.Kind == ckInteger ? v.IntValue : v.Ord);
        EmitCountedData(1, std::string(1, ch));
        DisposeExpression(slot);
        return;
    }
    const TOperandText reg = CharIntoRegister(slot);
    EmitInstruction("mov.w", reg, "@-sp");
    ReleaseRegister(reg);
    EmitInstruction("bsr", "\\lodc", "");
}

void StringConstToTemp(TExprNode*& slot, int n)
{
    TConstValue& value = slot->Value;
    if (value.Kind == ckString && value.Pieces == nullptr) {
        EmitStackReserve(n);
        TOperandText r;
        FindZeroedRegister("#0", 2, r);
        if (r.empty()) {
            AllocRegister(r);
            EmitInstruction("xor.w", r, r);
        }
        EmitInstruction("mov.b", r, "@sp");
        ReleaseRegister(r);
    } else {
        if (n == FullStringTemp) {
            EmitInstruction("bsr", "\\lodsi", "");
        } else {
            EmitStackReserve(n);
            EmitInstruction("bsr", "\\ldsil", "");
        }
        EmitStringConstEven(value, n - 1);
    }
    DisposeExpression(slot);
}

void StringVarToTemp(TExprNode*& slot, int n)
{
    if (n == FullStringTemp) {
        PushAddress(slot);
        EmitInstruction("bsr", "\\lods", "");
    } else {
        EmitPushMaxLength(n);
        PushAddress(slot);
        EmitInstruction("bsr", "\\lodsl", "");
    }
    DisposeExpression(slot);
}

void StringCallToTemp(TExprNode*& slot, int n)
{
    EmitStackReserve(n);
    if (n == FullStringTemp) {
        CompileFunctionCall(slot);
    } else {
        EmitStackReserve(FullStringTemp);
        CompileFunctionCall(slot);
        TOperandText r;
        AllocRegister(r);
        SaveToShorterTemp(n, r);
        ReleaseRegister(r);
    }
    ReleaseUnlockedRegisters();
    DisposeExpression(slot);
}

void ExpressionToTemp(TExprNode*& slot, int n)
{
    TTypeDesc* type = slot->ExprType;
    if (n == FullStringTemp) {
        CompileExpression(slot, type);
        return;
    }
    EmitStackReserve(n);
    CompileExpression(slot, type);
    TOperandText r;
    AllocRegister(r);
    SaveToShorterTemp(n, r);
    ReleaseRegister(r);
}

void SaveToShorterTemp(int n, std::string_view reg)
{
    EmitInstruction("lea", "@(256,sp)", reg);
    EmitPushMaxLength(n);
    EmitInstruction("mov.l", reg, "@-sp");
    EmitInstruction("bsr", "\\saves", "");
}

void LoadStringOperand(TExprNode*& slot)
{
    const int n = slot->TargetType != nullptr ? slot->TargetType->Size : FullStringTemp;
    if (slot->IsLeaf == 0) {
        ExpressionToTemp(slot, n);
        return;
    }
    switch (slot->Mode) {
    case omConstant: StringConstToTemp(slot, n); return;
    case omCall: StringCallToTemp(slot, n); return;
    case omTypeCast: CompileError(ecStringTypeCast);
    default: StringVarToTemp(slot, n); return;
    }
}
