// LENGTH without building the string: the length bytes of the pieces of a
// concatenation are added up in one byte; a string function is called only
// for its result's length byte; lengths known at compile time cost no code.
#include "funccall.h"

#include <string>

#include "addrmode.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "nesting.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// What a leaf of a concatenation gives its length from.
enum class TLengthClass { Register, Known, Call, Variable };

std::int32_t StringConstLength(TExprNode* leaf)
{
    String255 text;
    FlattenStringConst(leaf->Value.Pieces, text);
    return static_cast<std::int32_t>(text.size());
}

bool IsCharLeaf(const TExprNode* leaf)
{
    return leaf->ExprType != nullptr && leaf->ExprType->Kind == tyChar;
}

// Classifies the leaf; a known length is taken into k (a string constant's
// pieces are read then, so a known leaf is disposed once it is used).
TLengthClass ClassifyLength(TExprNode* leaf, std::int32_t& k)
{
    if (leaf->Mode == omRegister)
        return TLengthClass::Register;
    if (IsIntegerConst(leaf)) {
        k = leaf->Value.IntValue;
        return TLengthClass::Known;
    }
    if (IsStringConst(leaf)) {
        k = StringConstLength(leaf);
        return TLengthClass::Known;
    }
    if (IsCharLeaf(leaf)) {
        k = 1;
        return TLengthClass::Known;
    }
    if (leaf->Mode == omTypeCast)
        CompileError(ecLengthTypeCast);
    return leaf->Mode == omCall ? TLengthClass::Call : TLengthClass::Variable;
}

TOperandText RegisterText(const TExprNode* leaf)
{
    TOperandText text;
    RegisterName(leaf->RegNumber, text);
    return text;
}

// A string variable's length byte into a register; the leaf becomes it.
TOperandText LoadLengthByte(TExprNode*& leaf)
{
    leaf->AddressWanted = 0;
    TOperandText reg;
    LoadVariable(leaf, "mov.b", reg);
    MakeRegisterLeaf(leaf, reg, Work.CharType);
    return reg;
}

// The length of a variable or call leaf into a register.
TOperandText LengthIntoRegister(TExprNode*& leaf, TLengthClass c)
{
    if (c == TLengthClass::Call)
        StringCallLength(leaf);
    else if (c == TLengthClass::Variable)
        LoadLengthByte(leaf);
    return RegisterText(leaf);
}

void SaveLength(std::string_view reg)
{
    EmitInstruction("mov.w", reg, "@-sp");
}

// The length saved by SaveLength back into a fresh register.
TOperandText RestoreLength()
{
    TOperandText x;
    AllocRegister(x);
    EmitInstruction("mov.w", "@sp+", x);
    return x;
}

void RegisterResult(TExprNode*& slot, std::string_view reg)
{
    MakeRegisterLeaf(slot, reg, Work.CharType);
}

// N's left operand is a register; the right one is of class c.
void AddToRegister(TExprNode*& slot, TLengthClass c, std::int32_t k)
{
    TExprNode* n = slot;
    const TOperandText left = RegisterText(n->Left);
    if (c == TLengthClass::Known) {
        EmitInstruction("add.b", "#" + std::to_string(k), left);
        RegisterResult(slot, left);
        return;
    }
    if (c == TLengthClass::Call || TreeHasCall(n->Right)) {
        // A call destroys every work register: the left length waits on
        // the stack.
        SaveLength(left);
        ReleaseRegister(left);
        const TOperandText right = LengthIntoRegister(n->Right, c);
        const TOperandText x = RestoreLength();
        EmitInstruction("add.w", x, right);
        ReleaseRegister(x);
        RegisterResult(slot, right);
        return;
    }
    const TOperandText right = LengthIntoRegister(n->Right, c);
    EmitInstruction("add.b", right, left);
    ReleaseRegister(right);
    RegisterResult(slot, left);
}

// Both operands are leaves: the rows of their classes.
void AddLengths(TExprNode*& slot)
{
    TExprNode* n = slot;
    std::int32_t kl = 0, kr = 0;
    TLengthClass l = ClassifyLength(n->Left, kl);
    TLengthClass r = ClassifyLength(n->Right, kr);
    // Calls and variables go right of registers and known lengths.
    if ((l == TLengthClass::Call && r != TLengthClass::Call) ||
        (l == TLengthClass::Variable && (r == TLengthClass::Known || r == TLengthClass::Register))) {
        SwapOperands(n);
        std::swap(l, r);
        std::swap(kl, kr);
    }
    if (l == TLengthClass::Known) {
        if (r == TLengthClass::Known) {
            MakeIntegerConst(slot, static_cast<std::int32_t>(static_cast<std::uint32_t>(kl + kr) & 0xFF));
            return;
        }
        const TOperandText right = LengthIntoRegister(n->Right, r);
        EmitInstruction("add.b", "#" + std::to_string(kl), right);
        RegisterResult(slot, right);
        return;
    }
    if (l == TLengthClass::Call) {
        StringCallLength(n->Left);
    } else if (l == TLengthClass::Variable) {
        TOperandText reg;
        AllocRegister(reg);
        TOperandText text;
        CompileDesignator(n->Left, text);
        EmitInstruction("mov.b", text, reg);
        ReleaseHeldRegister(text);
        RegisterResult(n->Left, reg);
    }
    AddToRegister(slot, r, kr);
}

// The lengths of a tree of + nodes, post-order.
void ConcatLength(TExprNode*& slot)
{
    const ExpressionLevel level;
    TExprNode* n = slot;
    if (n->Left->IsLeaf == 0)
        ConcatLength(n->Left);
    if (n->Right->IsLeaf == 0) {
        // A call on the right would destroy a length held on the left.
        const bool save = n->Left->Mode == omRegister && TreeHasCall(n->Right);
        if (save)
            SaveLength(RegisterText(n->Left));
        ConcatLength(n->Right);
        if (save)
            RegisterResult(n->Left, RestoreLength());
    }
    AddLengths(slot);
}

// A single operand of LENGTH.
void OperandLength(TExprNode*& leaf)
{
    if (IsCharLeaf(leaf)) {
        MakeIntegerConst(leaf, 1);
        return;
    }
    if (IsStringConst(leaf)) {
        MakeIntegerConst(leaf, StringConstLength(leaf));
        return;
    }
    switch (leaf->Mode) {
    case omRegister: return;
    case omCall: StringCallLength(leaf); return;
    case omTypeCast: CompileError(ecLengthTypeCast);
    default: LoadLengthByte(leaf); return;
    }
}

} // namespace

void CompileLength(TExprNode*& slot)
{
    TExprNode* arg = slot->Args;
    slot->Args = nullptr;
    if (arg->IsLeaf != 0)
        OperandLength(arg);
    else
        ConcatLength(arg);
    const TByte pending = slot->Pending;
    DisposeExpression(slot);
    slot = arg;
    arg->Pending = pending;
    ApplyPendingUnary(arg);
}

void StringCallLength(TExprNode*& slot)
{
    EmitStackReserve(256);
    EmitRoutineCall(slot);
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.b", "@sp", r);
    EmitInstruction("add.l", "#256", "sp");
    MakeRegisterLeaf(slot, r, Work.CharType);
}
