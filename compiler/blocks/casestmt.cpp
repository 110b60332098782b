// CASE selector OF arms [ELSE statement] END: the statement, its arms and
// the list of label ranges that the dispatch is built from.
#include "casestmt.h"

#include <array>
#include <cstdint>
#include <string>

#include "casepasses.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "fold.h"
#include "buffer.h"
#include "emitter.h"
#include "labels.h"
#include "looppass.h"
#include "regpool.h"
#include "scanner.h"
#include "statement.h"
#include "typerules.h"
#include "workdef.h"

namespace {

// Frees what a CASE statement still owns when it ends, also when an error
// unwinds through it.
struct CaseListsOwner {
    TCaseStatement& cs;
    ~CaseListsOwner()
    {
        DisposeExpression(cs.Selector);
        FreeCaseRanges(cs.Ranges);
        while (TCaseArm* a = cs.Arms) {
            cs.Arms = a->Next;
            delete a;
        }
        FreeBranchMarkers(cs.Markers);
    }
};

void AppendArm(TCaseStatement& cs, std::string_view label)
{
    TCaseArm** tail = &cs.Arms;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = new TCaseArm{};
    (*tail)->ArmLabel = label;
}

// The value of one label constant of the selector's type.
std::int32_t ParseCaseLabel(TCaseStatement& cs)
{
    TExprNode* label = nullptr;
    ParseExpression(label);
    if (!CheckAssignCompatible(cs.SelectorType, label)) {
        DisposeExpression(label);
        CompileError(ecTypeMismatch);
    }
    if (!IsConstLeaf(label)) {
        DisposeExpression(label);
        CompileError(ecIntegerConstantNeeded);
    }
    if (label->Value.Kind == ckChar)
        CharConstToInteger(label);
    FoldExpression(label);
    const TConstValue& v = label->Value;
    const std::int32_t value = v.Kind == ckBoolean || v.Kind == ckChar ? v.Ord : v.IntValue;
    DisposeExpression(label);
    // A label outside the values the selector holds would never match,
    // and its immediate would not fit the compare.
    std::int64_t low = 0;
    std::int64_t high = 0;
    TypeValues(cs.SelectorType, low, high);
    if (value < low || value > high)
        CompileError(ecConstantOutOfRange);
    return value;
}

// The registers of the active WITH bases are locked around the dispatch;
// each keeps the lock it had before, so that the enclosing WITH statement
// still holds its base register locked afterwards.
struct WithBaseLocks {
    std::array<TByte, MaxWithBases> before{};
    WithBaseLocks()
    {
        for (int i = 0; i < Work.WithBaseCount && i < MaxWithBases; ++i) {
            const int n = PoolIndex(Work.WithBases[i].BaseText);
            before[i] = IsRegisterLocked(n) ? 1 : 0;
            LockRegister(Work.WithBases[i].BaseText);
        }
    }
    void Restore() const
    {
        for (int i = 0; i < Work.WithBaseCount && i < MaxWithBases; ++i)
            if (before[i] == 0)
                UnlockRegister(Work.WithBases[i].BaseText);
    }
};

} // namespace

void FreeCaseRanges(TCaseRange*& list)
{
    while (TCaseRange* r = list) {
        list = r->Next;
        delete r;
    }
}

void CompileCaseStatement(TSymbol* routine)
{
    TCaseStatement cs;
    const CaseListsOwner owner{cs};
    cs.Routine = routine;
    cs.Dispatch = NewLocalLabel();
    EmitInstruction("bra", cs.Dispatch, "");
    cs.End = NewLocalLabel();

    NextToken();
    ParseExpression(cs.Selector);
    if (IsConstLeaf(cs.Selector))
        CompileError(ecIntegerVariableNeeded);
    cs.SelectorType = cs.Selector->ExprType;
    if (Work.Token != tkOf)
        CompileError(ecOfNeeded);
    NextToken();
    if (Work.Token == tkEnd || Work.Token == tkElse)
        CompileError(ecCaseSelectorNeeded);
    while (Work.Token != tkEnd && Work.Token != tkElse)
        CompileCaseArm(cs, cs.End);
    ReleaseUnlockedRegisters();

    TOperandText defaultLabel = cs.End;
    if (Work.Token == tkElse) {
        NextToken();
        LabelHere(true, defaultLabel);
        ForgetRegisterContents();
        CompileStatement(routine);
        EmitInstruction("bra", cs.End, "");
        if (Work.Token == tkSemicolon)
            NextToken();
        else if (Work.Token != tkEnd)
            CompileError(ecEndOrSemicolonNeeded);
        const WithBaseLocks locks;
        EmitCaseDispatch(cs, defaultLabel, cs.End);
        HoistCaseArms(cs.Markers, cs.Dispatch, defaultLabel);
        locks.Restore();
    } else {
        EmitCaseDispatch(cs, cs.End, cs.End);
        ResolveCaseMarkers(cs.Markers);
        defaultLabel = "$000";  // names no label: the passes find no default
    }

    OptimizeJumpsToLabel(cs.End.view());
    if (Work.LineCount > 0 && ReadLine(Work.LineCount - 1).Opcode == "dl")
        OptimizeCaseTable(cs.Arms, cs.Dispatch, defaultLabel);
    else
        OptimizeCaseChain(cs.Dispatch, defaultLabel);
    ReloadWithBases(cs.Dispatch);

    if (Work.Token != tkEnd)
        CompileError(ecEndOrSemicolonNeeded);
    NextToken();
    DefineLabel(true, cs.End);
}

void CompileCaseArm(TCaseStatement& cs, std::string_view e)
{
    const String8 arm = NewLocalLabel();
    ReleaseUnlockedRegisters();
    std::int32_t low = 0;
    std::int32_t high = 0;
    ParseCaseLabelRange(cs, low, high);
    AddCaseRange(cs, low, high, arm);
    AppendArm(cs, arm);
    while (Work.Token == tkComma) {
        NextToken();
        ParseCaseLabelRange(cs, low, high);
        AddCaseRange(cs, low, high, arm);
    }
    if (Work.Token != tkColon)
        CompileError(ecColonNeeded);
    TOperandText marker;
    EmitPlaceholder('@', marker);
    AppendBranchMarker(cs.Markers, marker);

    NextToken();
    DefineLabel(true, arm);
    ForgetRegisterContents();
    CompileStatement(cs.Routine);
    if (Work.Token == tkSemicolon)
        NextToken();
    else if (Work.Token != tkEnd && Work.Token != tkElse)
        CompileError(ecEndOrSemicolonNeeded);
    EmitInstruction("bra", e, "");
}

void ParseCaseLabelRange(TCaseStatement& cs, std::int32_t& low, std::int32_t& high)
{
    low = high = ParseCaseLabel(cs);
    if (Work.Token != tkDotDot)
        return;
    NextToken();
    high = ParseCaseLabel(cs);
    if (high <= low)
        CompileError(ecConstantOutOfRange);
}

// Ranges are compared in 64 bits: labels at both ends of LONGINT are
// 2^32 - 1 apart.
void AddCaseRange(TCaseStatement& cs, std::int32_t low, std::int32_t high, std::string_view arm)
{
    const auto insertBefore = [&](TCaseRange** at) {
        *at = new TCaseRange{*at, low, high, String8(arm)};
    };
    TCaseRange** at = &cs.Ranges;
    while (TCaseRange* n = *at) {
        const std::int64_t gapAbove = std::int64_t{n->Low} - high;    // n lies this far above
        const bool sameArm = n->ArmLabel == arm;
        if (gapAbove >= 2 || (gapAbove == 1 && !sameArm)) {
            insertBefore(at);
            return;
        }
        if (gapAbove == 1) {
            n->Low = low;
            return;
        }
        if (std::int64_t{low} - n->High == 1 && sameArm) {
            // Growing n upwards must not swallow its successor: a successor
            // it reaches is an overlap unless it just touches with the same arm.
            TCaseRange* next = n->Next;
            if (next && std::int64_t{next->Low} <= high)
                CompileError(ecCaseTagsOverlap);
            n->High = high;
            if (next && std::int64_t{next->Low} - high == 1 && next->ArmLabel == arm) {
                next->Low = n->Low;
                *at = next;
                delete n;
            }
            return;
        }
        if (low <= n->High)
            CompileError(ecCaseTagsOverlap);
        at = &n->Next;
    }
    insertBefore(at);
}
