// Statements that begin with an identifier.  An assignment parses its target
// designator and its source expression, checks them against each other and
// is compiled by the kind of the target's type: moves of 1, 2 and 4 bytes,
// bit instructions for single-bit updates, run-time routines for REAL
// values.  Strings and block copies have files of their own.
#include "assignment.h"

#include <cstdint>
#include <string>

#include "addrcache.h"
#include "boolvalue.h"
#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "designator.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "fold.h"
#include "keepvalue.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "proccall.h"
#include "regload.h"
#include "regpool.h"
#include "scanner.h"
#include "symbols.h"
#include "typerules.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// Ends the compilation with error n, the trees freed first.
[[noreturn]] void RefuseAssignment(TErrorCode n, TExprNode*& target, TExprNode*& source)
{
    DisposeExpression(target);
    DisposeExpression(source);
    CompileError(n);
}

// A zero extension is useless before a byte store.
void DropExtensionBeforeByteStore(std::string_view sfx, std::string_view v)
{
    if (sfx != ".b" || Work.LineCount == 0)
        return;
    const TAsmLine& last = ReadLine(Work.LineCount - 1);
    if (last.Opcode.view().substr(0, 5) == "extu." && last.Operand1 == v)
        MakeNop(Work.LineCount - 1);
}

}  // namespace

void CompileIdentifierStatement(TSymbol* routine)
{
    TSymbol* symbol = LookupIdentifier(KindsStatementStart);
    if (symbol == nullptr)
        CompileError(ecUndefinedIdentifier);
    if (symbol->Kind == skInterruptProc)
        CompileError(ecInvalidFunctionCall);
    NextToken();
    if (symbol->Kind == skProcedure) {
        CompileProcedureCall(symbol);
        return;
    }
    CheckResultAssignment(symbol, routine);
    CompileAssignment(symbol);
}

void CheckResultAssignment(TSymbol* symbol, TSymbol* routine)
{
    if (symbol->Kind != skFunction)
        return;
    const int level = symbol->Level;
    if (level == Work.ScopeLevel && symbol == routine)
        return;
    // A deeper block may assign the result only when it lies inside the
    // function's own block: the function's block is the open one of its level.
    if (level < Work.ScopeLevel && level >= 0 && level < MaxScopeLevels &&
        Work.OpenRoutines[level] == symbol)
        return;
    CompileError(ecInvalidFunctionCall);
}

void CompileAssignment(TSymbol* symbol)
{
    if (!Work.PendingLabel.empty()) {
        FlushAddressCache();
        ReleaseUnlockedRegisters();
    }
    TExprNode* target = nullptr;
    TExprNode* source = nullptr;
    ParseDesignator(target, symbol, 0);
    if (target->Mode == omLabel)
        RefuseAssignment(ecIntegerOrRealVariableNeeded, target, source);
    if (Work.Token != tkAssign)
        RefuseAssignment(ecAssignNeeded, target, source);
    NextToken();
    ParseExpression(source);
    TTypeDesc* type = target->ExprType;
    if (type == nullptr || !CheckAssignCompatible(type, source))
        RefuseAssignment(ecTypeMismatch, target, source);
    if (source->ExprType != nullptr && source->ExprType->Size < type->Size && type->Kind != tyString)
        SetOperatorTypes(source, type);
    switch (type->Kind) {
    case tyChar:
    case tyLongint:
    case tyAddress:
    case tySubrange: CompileScalarAssignment(target, source); break;
    case tyInteger:
    case tyByte:
    case tyWord: CompileOrdinalAssignment(target, source); break;
    case tyBoolean: CompileBooleanAssignment(target, source); break;
    case tyReal: CompileRealAssignment(target, source); break;
    case tyEnum: CompileEnumAssignment(target, source); break;
    case tyPointer: CompilePointerAssignment(target, source); break;
    case tyString: CompileStringAssignment(target, source); break;
    case tyArray:
    case tyRecord: CompileBlockAssignment(target, source); break;
    default: RefuseAssignment(ecTypeMismatch, target, source);
    }
}

void CompileScalarAssignment(TExprNode* target, TExprNode* source)
{
    TTypeDesc* type = target->ExprType;
    // A 1-byte function result kept in a word slot is stored as a word.
    if (type->Size == 1 && target->WordResult != 0)
        type = Work.IntegerType;
    const std::string sfx(SizeSuffix(type->Size));
    TOperandText v;
    TOperandText t;
    if (!TreeHasCall(target)) {
        v = CompileToRegister(source, type);
        DropExtensionBeforeByteStore(sfx, v);
        LockRegister(v);
        AddrCacheInvalidate(target);
        CompileDesignator(target, t);
        UnlockRegister(v);
    } else if (!TreeHasCall(source)) {
        AddrCacheInvalidate(target);
        CompileDesignator(target, t);
        const TOperandText base = RegisterOfOperand(t);
        LockRegister(base);
        v = CompileToRegister(source, type);
        UnlockRegister(base);
        DropExtensionBeforeByteStore(sfx, v);
    } else {
        // The target's calls would destroy the value: it waits on the stack.
        v = CompileToRegister(source, type);
        DropExtensionBeforeByteStore(sfx, v);
        TKeptValue kept;
        KeepValue(kept, v, true, kmHoldUntilCall);
        CompileDesignator(target, t);
        TakeBackValue(kept, v, true);
    }
    EmitInstruction("mov" + sfx, v, t);
}

void CompileOrdinalAssignment(TExprNode* target, TExprNode* source)
{
    if (IsSingleBitUpdate(target, source))
        EmitBitAssignment(target, source);
    else
        CompileScalarAssignment(target, source);
}

bool IsSingleBitUpdate(TExprNode* target, TExprNode* source)
{
    if (source->IsLeaf != 0)
        return false;
    const TToken op = source->Op;
    if (op != tkOr && op != tkXor && op != tkAnd)
        return false;
    if (TreesEqual(target, source->Right, false))
        SwapPointers(source->Left, source->Right);
    // A sign or NOT pending on the operation or on the target's value
    // changes more than one bit.
    if (source->Pending != 0 || source->Left->Pending != 0)
        return false;
    if (!TreesEqual(source->Left, target, false) || !IsIntegerConst(source->Right))
        return false;
    const bool byteTarget = target->ExprType->Size == 1;
    std::uint32_t bits = static_cast<std::uint32_t>(source->Right->Value.IntValue);
    if (op == tkAnd)
        bits = ~bits;
    if (byteTarget)
        bits &= 0xFF;
    else if (bits > 0xFFFF)
        return false;     // a bit beyond the target's 16 bits
    if (!IsPowerOfTwo(byteTarget, bits))
        return false;
    // The bit instruction takes the bit from the constant: the complement of
    // an AND mask, the low byte of any constant for a byte target.
    source->Right->Value.IntValue = static_cast<std::int32_t>(bits);
    return true;
}

void EmitBitAssignment(TExprNode* target, TExprNode* source)
{
    const std::int64_t v = static_cast<std::uint32_t>(source->Right->Value.IntValue);
    const bool wordTarget = target->ExprType->Size == 2;
    TOperandText bit;
    BitNumberOperand(v, bit);
    AddrCacheInvalidate(target);
    TOperandText t;
    CompileDesignator(target, t);
    // The low byte of a big-endian word lies at the higher address.
    if (wordTarget && (v & 0xFF) != 0) {
        TOperandText low;
        DisplaceOperand(t, 1, low);
        t = low;
    }
    const char* opcode = source->Op == tkOr ? "bset" : source->Op == tkAnd ? "bclr" : "bnot";
    EmitBitInstruction(opcode, bit, t);
    DisposeExpression(source);
}

void EmitBitInstruction(std::string_view opcode, std::string_view bit, std::string_view target)
{
    if (!target.empty() && target.front() == '@') {
        if (IsWorkRegister(target.substr(1))) {
            EmitInstruction(opcode, bit, target);
            return;
        }
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("lea", target, r);
        EmitInstruction(opcode, bit, "@" + r.str());
        ReleaseRegister(r);
        return;
    }
    if (IsWorkRegister(target) || Work.CpuIs2000) {
        EmitInstruction(opcode, bit, target);
        return;
    }
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.l", "#" + std::string(target), r);
    EmitInstruction(opcode, bit, "@" + r.str());
    ReleaseRegister(r);
}

void CompileBooleanAssignment(TExprNode* target, TExprNode* source)
{
    if (source->IsLeaf != 0 && (source->Pending & ufNot) != 0 && TreesEqual(source, target, false) &&
        IsConstLeaf(target->Offset)) {
        AddrCacheInvalidate(target);
        TOperandText t;
        CompileDesignator(target, t);
        EmitBitInstruction("bnot", "#0", t);
        DisposeExpression(source);
        return;
    }
    AssignBoolean(target, source);
}

void CompileEnumAssignment(TExprNode* target, TExprNode* source)
{
    if (source->IsLeaf == 0)
        RefuseAssignment(ecTypeMismatch, target, source);
    CompileScalarAssignment(target, source);
}

void CompileRealAssignment(TExprNode* target, TExprNode* source)
{
    FoldExpression(source);
    source->TargetType = Work.RealType;
    CompileExpression(source, Work.RealType);
    PushAddress(target);
    EmitInstruction("bsr", "\\storer", "");
}

void CompilePointerAssignment(TExprNode* target, TExprNode* source)
{
    if (source->IsLeaf == 0)
        RefuseAssignment(ecTypeMismatch, target, source);
    TOperandText v;
    TOperandText t;
    if (TreeHasCall(target)) {
        // The target's calls would destroy a value loaded before them; the
        // source is a leaf, whose load calls nothing.
        FlushAddressCache();
        CompileDesignator(target, t);
        v = CompileToRegister(source, Work.LongintType);
    } else {
        v = CompileToRegister(source, Work.LongintType);
        // Every cached address may go through the pointer that changes.
        FlushAddressCache();
        AddrCacheInvalidate(target);
        CompileDesignator(target, t);
    }
    EmitInstruction("mov.l", v, t);
    ReleaseRegister(v);
}
