// Assignments to STRING variables: an empty literal clears the length byte,
// a literal is copied from inline data, a character is stored with its
// length as one word where the target's address is known to be even and
// byte by byte elsewhere, appends of a literal or a character to the target
// itself call their own routines, everything else goes through a string
// value and "\saves" or a copy with "\movs".  A store drops the cached
// addresses that reach through the target.
#include <cstdlib>
#include <string>
#include <string_view>

#include "addrcache.h"
#include "assignment.h"
#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "keepvalue.h"
#include "labels.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// The cached addresses that reach through the target are dropped after a
// store made by a run-time routine.
struct TStoreGuard {
    TExprNode* copy = nullptr;
    explicit TStoreGuard(const TExprNode* target) { CopyExpression(target, copy); }
    ~TStoreGuard() { DisposeExpression(copy); }
    void Done() { DropCacheAfterBlockStore(copy); }
};

bool IsCharTyped(const TExprNode* node)
{
    return node->ExprType != nullptr && node->ExprType->Kind == tyChar;
}

void StoreEmptyString(TExprNode* target, TExprNode* source)
{
    if (TreeHasCall(target)) {
        // A run-time routine in the index would overwrite a zero loaded
        // before it, so the address comes first.
        AddrCacheInvalidate(target);
        TOperandText t;
        CompileDesignator(target, t);
        TOperandText z;
        AllocRegister(z);
        EmitInstruction("xor.w", z, z);
        EmitInstruction("mov.b", z, t);
        ReleaseRegister(z);
        DisposeExpression(source);
        return;
    }
    TOperandText z;
    FindZeroedRegister("#0", 2, z);
    if (z.empty()) {
        AllocRegister(z);
        EmitInstruction("xor.w", z, z);
    } else {
        MarkRegisterInUse(z);
    }
    // Locked while the target's index is computed: a load of an index that
    // this register was stored into would take it over and change it.
    LockRegister(z);
    AddrCacheInvalidate(target);
    TOperandText t;
    CompileDesignator(target, t);
    UnlockRegister(z);
    EmitInstruction("mov.b", z, t);
    ReleaseRegister(z);
    DisposeExpression(source);
}

// The decimal value of an immediate such as "#65"; false for other texts.
bool SmallImmediate(std::string_view text, long& value)
{
    if (text.size() < 2 || text.front() != '#')
        return false;
    const std::string digits(text.substr(1));
    char* end = nullptr;
    value = std::strtol(digits.c_str(), &end, 10);
    return end != digits.c_str() && *end == '\0' && value >= 0 && value < 256;
}

}  // namespace

void CompileStringAssignment(TExprNode* target, TExprNode* source)
{
    const int n = target->ExprType->Size;
    if (source->IsLeaf == 0) {
        CompileStringAppend(target, source);
        return;
    }
    if (IsCharTyped(source)) {
        CompileCharToString(target, source);
        return;
    }
    TStoreGuard guard(target);
    if (source->Mode == omConstant && IsStringConst(source) && source->Value.Pieces == nullptr) {
        StoreEmptyString(target, source);
        return;
    }
    if (source->Mode == omConstant) {
        PushAddress(target);
        EmitInstruction("bsr", "\\movsi", "");
        EmitStringConstEven(source->Value, n - 1);
        DisposeExpression(source);
    } else if (source->Mode == omCall) {
        CompileExpression(source, target->ExprType);
        EmitPushMaxLength(n);
        PushAddress(target);
        EmitInstruction("bsr", "\\saves", "");
    } else if (source->Mode == omTypeCast) {
        DisposeExpression(target);
        DisposeExpression(source);
        CompileError(ecStringAssignTypeCast);
    } else {
        EmitPushMaxLength(n);
        PushAddress(source);
        PushAddress(target);
        EmitInstruction("bsr", "\\movs", "");
    }
    guard.Done();
}

void CompileStringAppend(TExprNode* target, TExprNode* source)
{
    const int n = target->ExprType->Size;
    TStoreGuard guard(target);
    TExprNode*& right = source->Right;
    if (TreesEqual(source->Left, target, false) && source->Op == tkPlus) {
        if (IsConstLeaf(right)) {
            PushAddress(target);
            EmitInstruction("bsr", "\\apdsi", "");
            EmitInstruction("db", DataByte(n - 1), "");
            EmitStringConstOdd(right->Value, n - 1);
            DisposeExpression(source);
            guard.Done();
            return;
        }
        if (IsCharTyped(right)) {
            PushAddress(target);
            const TOperandText c = CompileToRegister(right, Work.CharType);
            EmitInstruction("mov.w", c, "@-sp");
            ReleaseRegister(c);
            EmitInstruction("bsr", "\\apdc", "");
            EmitInstruction("db", std::to_string(n - 1) + ",0", "");
            DisposeExpression(source);
            guard.Done();
            return;
        }
    } else if (!IsCharTyped(source->Left) &&
               !(source->Left->ExprType != nullptr && source->Left->ExprType->Kind == tyString)) {
        CompileCharToString(target, source);
        return;
    }
    CompileExpression(source, source->ExprType);
    EmitPushMaxLength(n);
    PushAddress(target);
    EmitInstruction("bsr", "\\saves", "");
    guard.Done();
}

namespace {

// Length 1 and the character (the low byte of value, a register) stored one
// byte at a time: a word store at an odd address would land one byte lower.
void StoreLengthAndCharBytewise(std::string_view t, std::string_view value)
{
    TOperandText one;
    AllocRegister(one);
    EmitInstruction("mov.b", "#1", one);
    EmitInstruction("mov.b", one, t);
    ReleaseRegister(one);
    TOperandText low;
    DisplaceOperand(t, 1, low);
    EmitInstruction("mov.b", value, low);
}

// The length 1 and the character as one word, made before the target's
// calls and kept on the stack across them.
void StoreCharThroughCallingTarget(TExprNode* target, TExprNode* source)
{
    TOperandText v = CompileToRegister(source, Work.CharType);
    EmitInstruction("extu.w", v, "");
    EmitInstruction("add.w", "#256", v);
    const TOperandText computed = v;
    TKeptValue kept;
    KeepValue(kept, computed, true, kmLock);
    AddrCacheInvalidate(target);
    TOperandText t;
    CompileDesignator(target, t);
    TakeBackValue(kept, v, false);
    if (IsKnownEvenAddress(t)) {
        EmitInstruction("mov.w", v, t);
    } else {
        LockRegister(v);
        StoreLengthAndCharBytewise(t, v);
        UnlockRegister(v);
    }
    if (v != computed)
        ReleaseRegister(computed);
    ReleaseRegister(v);
}

void StoreImmediateChar(TExprNode* target, std::string_view v)
{
    AddrCacheInvalidate(target);
    TOperandText t;
    CompileDesignator(target, t);
    TOperandText r;
    AllocRegister(r);
    if (IsKnownEvenAddress(t)) {
        EmitInstruction("mov.w", std::string(v) + "+256", r);
        EmitInstruction("mov.w", r, t);
    } else {
        EmitInstruction("mov.b", v, r);
        StoreLengthAndCharBytewise(t, r);
    }
    ReleaseRegister(r);
}

// The character in register v becomes the word 256 + character: by a word
// load of 256 before the byte load that the last line is, by the length in
// the immediate that the last line loads, or by an extension and an add.
void MakeLengthAndCharWord(const TOperandText& v)
{
    TAsmLine* last = Work.LineCount > 0 ? &Line(Work.LineCount - 1) : nullptr;
    long value = 0;
    if (last != nullptr && last->Opcode == "mov.b" && last->Operand2 == v) {
        const String8 opcode = last->Opcode;
        const String48 operand1 = last->Operand1;
        const TOperandText operand2 = last->Operand2;
        last->Opcode = "mov.w";
        last->Operand1 = "#256";
        last->Operand2 = v;
        EmitInstruction(opcode, operand1, operand2);
    } else if (last != nullptr && last->Opcode == "mov.w" && last->Operand2 == v &&
               SmallImmediate(last->Operand1, value)) {
        last->Operand1 = "#256+" + std::to_string(value);
    } else {
        EmitInstruction("extu.w", v, "");
        EmitInstruction("add.w", "#256", v);
    }
}

}  // namespace

void CompileCharToString(TExprNode* target, TExprNode* source)
{
    if (TreeHasCall(target)) {
        StoreCharThroughCallingTarget(target, source);
        return;
    }
    TOperandText v = CompileExpression(source, Work.CharType);
    if (!v.empty() && v[0] == '#') {
        StoreImmediateChar(target, v);
        return;
    }
    TOperandText t;
    const TAsmLine* last = Work.LineCount > 0 ? &Line(Work.LineCount - 1) : nullptr;
    if (last != nullptr && IsWorkRegister(v) && last->Operand1 == v) {
        // The value is still where the last line read it from.
        LockRegister(v);
        AddrCacheInvalidate(target);
        CompileDesignator(target, t);
        StoreLengthAndCharBytewise(t, v);
        UnlockRegister(v);
        ReleaseRegister(v);
        return;
    }
    if (!IsWorkRegister(v)) {
        // A character that no register holds (a call's result in memory, say)
        // is loaded first, so that the forms below have a register.
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("mov.b", v, r);
        v = r;
    }
    LockRegister(v);
    AddrCacheInvalidate(target);
    CompileDesignator(target, t);
    UnlockRegister(v);
    if (IsKnownEvenAddress(t)) {
        MakeLengthAndCharWord(v);
        EmitInstruction("mov.w", v, t);
    } else {
        LockRegister(v);
        StoreLengthAndCharBytewise(t, v);
        UnlockRegister(v);
    }
    ReleaseRegister(v);
}
