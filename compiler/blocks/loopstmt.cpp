// WHILE, REPEAT and FOR.  WHILE tests at the top, REPEAT at the bottom; a
// FOR loop steps and tests its control variable at the bottom.  Placeholder
// markers stand where the loop passes look for the loop's parts; they are
// resolved to "nop" before the statement ends.
//
// A FOR loop keeps the signed shape "inc / cmp L / ble top" (or "dec / cmp
// L / bge top") wherever that test is exact.  Where it is not (a byte or
// enumeration variable, whose values above 127 the signed compare misreads,
// or a limit at the type's end, past which the step wraps), the loop ends
// by comparing the variable with the limit before the step:
//   constant bounds:  mov t,r / inc r / mov r,t / cmp #L+1,r / bne top
//   general bounds:   the start is stored as it is, a guard skips the body
//                     when it lies past the limit, and the bottom is
//                     mov t,r / cmp L,r / beq exit / inc r / mov r,t / bra top
// Either way the limit sees the variable holding start - 1 (or + 1): where
// the limit may read it, the exact shape stores that value before the limit
// and steps it to the start after.
#include "loopstmt.h"

#include <cstdint>
#include <array>
#include <string>

#include "addrcache.h"
#include "buffer.h"
#include "compileexpr.h"
#include "designator.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "fold.h"
#include "forpasses.h"
#include "ifstmt.h"
#include "labels.h"
#include "looppass.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regload.h"
#include "regpool.h"
#include "regtrack.h"
#include "scanner.h"
#include "statement.h"
#include "switches.h"
#include "symbols.h"
#include "typerules.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// One FOR statement.
struct TForLoop {
    TSymbol* Variable = nullptr;
    TTypeDesc* Type = nullptr;
    TExprNode* Designator = nullptr;    // copied for every use
    TExprNode* Start = nullptr;
    TExprNode* Limit = nullptr;
    bool Up = true;
    std::string Sfx;                    // ".b", ".w" or ".l"
    TOperandText L;                     // the limit's operand; empty when pushed
    bool Pushed = false;
    int First = 0;                      // the statement's first line
    TOperandText Top;

    ~TForLoop()
    {
        DisposeExpression(Designator);
        DisposeExpression(Start);
        DisposeExpression(Limit);
    }
};

bool IsForType(const TTypeDesc* type)
{
    return type != nullptr &&
           (type->Kind == tyInteger || type->Kind == tyByte || type->Kind == tyLongint || type->Kind == tyEnum);
}

void CheckForHeader(const TForLoop& loop)
{
    if (!IsForType(loop.Type))
        CompileError(ecIntegerVariableNeeded);
    if (Work.Token != tkDo)
        CompileError(ecDoNeeded);
}

std::int64_t ConstOrdinal(const TExprNode* leaf)
{
    if (leaf->Value.Kind == ckInteger)
        return leaf->Value.IntValue;
    return leaf->Value.Ord;
}

// The value as the variable's register holds it: bytes unsigned, words and
// longs signed, wrapped to the size.
std::int64_t WrapToSize(std::int64_t value, int size)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    if (size == 1)
        return static_cast<std::int64_t>(bits & 0xFFu);
    if (size == 2)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

// The values the loop counts the control variable through: those its
// type holds, but a WORD is counted with the signed word compares, as the
// INTEGER of its bits.
void CountedValues(const TTypeDesc* type, std::int64_t& low, std::int64_t& high)
{
    TypeValues(type->Kind == tyWord ? Work.IntegerType : type, low, high);
}

// A constant bound must be a value of the control variable: one beyond it
// would be wrapped to the variable's size and run the loop a different
// number of times.  Error 45.
void CheckConstBound(const TForLoop& loop, const TExprNode* bound)
{
    if (!IsConstLeaf(bound) || loop.Type->Kind == tyEnum)
        return;
    const std::int64_t value = ConstOrdinal(bound);
    std::int64_t low = 0;
    std::int64_t high = 0;
    CountedValues(loop.Type, low, high);
    if (value < low || value > high)
        CompileError(ecConstantOutOfRange);
}

// Does the signed test after the step end the loop right for these bounds?
// Bytes are compared as signed 8-bit values.
bool SignedTestExact(const TTypeDesc* type, bool up, std::int64_t start, std::int64_t limit)
{
    if (type->Size == 1)
        return up ? limit <= 126 : start <= 127;
    std::int64_t low = 0;
    std::int64_t high = 0;
    CountedValues(type, low, high);
    return up ? limit != high : limit != low;
}

TOperandText DesignatorText(TForLoop& loop)
{
    TExprNode* fresh = nullptr;
    CopyExpression(loop.Designator, fresh);
    TOperandText text;
    CompileDesignator(fresh, text);
    DisposeExpression(fresh);
    return text;
}

// The compiled value in a work register.
TOperandText IntoRegister(TOperandText text, const std::string& sfx)
{
    if (IsWorkRegister(text))
        return text;
    TOperandText reg;
    AllocRegister(reg);
    EmitInstruction("mov" + sfx, text.empty() ? "@sp+" : text.view(), reg);
    return reg;
}

void StoreStart(TForLoop& loop, TExprNode*& value)
{
    TOperandText v = IntoRegister(CompileToRegister(value, loop.Type), loop.Sfx);
    AddrCacheInvalidate(loop.Designator);
    const TOperandText t = DesignatorText(loop);
    EmitInstruction("mov" + loop.Sfx, v, t);
    ReleaseRegister(v);
}

// The limit: an immediate, or a register pushed for the whole loop.
void CompileLimit(TForLoop& loop)
{
    loop.L = CompileExpression(loop.Limit, loop.Type);
    if (!loop.L.empty() && loop.L[0] == '#')
        return;
    const TOperandText reg = IntoRegister(loop.L, loop.Sfx);
    EmitInstruction(loop.Sfx == ".l" ? "mov.l" : "mov.w", reg, "@-sp");
    ReleaseRegister(reg);
    loop.Pushed = true;
    loop.L.clear();
}

// Compares register r with the limit (operand 1 of the "cmp").
void CompareWithLimit(TForLoop& loop, std::string_view r)
{
    if (!loop.Pushed) {
        EmitInstruction("cmp" + loop.Sfx, loop.L, r);
        return;
    }
    TOperandText r2;
    AllocRegister(r2);
    EmitInstruction(loop.Sfx == ".b" ? "mov.w" : "mov" + loop.Sfx, "@sp", r2);
    EmitInstruction("cmp" + loop.Sfx, r2, r);
    ReleaseRegister(r2);
}

void EmitStep(TForLoop& loop, std::string_view t, std::string_view r)
{
    EmitInstruction((loop.Up ? "inc" : "dec") + loop.Sfx, "#1", r);
    EmitInstruction("mov" + loop.Sfx, r, t);
}

void CompileBody(TSymbol* routine, TForLoop& loop)
{
    LabelHere(true, loop.Top);
    ReleaseUnlockedRegisters();
    NextToken();
    CompileStatement(routine);
}

void PopLimit(const TForLoop& loop)
{
    if (loop.Pushed)
        EmitInstruction("adds", loop.Sfx == ".l" ? "#4" : "#2", "sp");
}

// Resolves the markers in order; the line each stood for, in the same order.
template <typename Marker, std::size_t N>
std::array<int, N> ResolveMarkers(const std::array<Marker*, N>& markers)
{
    std::array<int, N> lines{};
    for (std::size_t k = 0; k < N; ++k)
        lines[k] = ResolveBranchMarker(markers[k]->view());
    return lines;
}

// The control variable moves into a register when the lines from callsFrom
// to callsTo-1 (the limit code, the body and the test) call nothing.
void KeepVariableInRegister(const TForLoop& loop, int callsFrom, int callsTo, int start, int z)
{
    if (CallOrTrapBetween(callsFrom, callsTo - 1))
        return;
    KeepForVariableInRegister(loop.First, start, z);
    KeepIndirectForVariableInRegister(loop.First, start, z);
}

// Where a frame slot lies: its level and its offset in that level's frame
// (or, for the main program's variables under a {$M} stack, its name).
// Known only for a slot of this frame or of an outer routine's frame reached
// through the display, at a constant offset; not through a pointer or a VAR
// parameter.
struct TSlotPlace {
    bool Known = false;
    std::int32_t Level = 0;
    std::int64_t Offset = 0;
    std::string_view Name;
};

TSlotPlace SlotPlace(const TExprNode* leaf)
{
    TSlotPlace place;
    if ((leaf->Mode != omVariable && leaf->Mode != omParameter) || leaf->ExprType == nullptr)
        return place;
    const TExprNode* offset = leaf->Offset;
    if (leaf->Indirect != nullptr) {
        // One link from the display entry of an outer level.
        if (leaf->Level == Work.ScopeLevel || leaf->Indirect->Indirect != nullptr)
            return place;
        offset = leaf->Indirect->Offset;
    } else if (leaf->Level == 1 && !Work.StackText.empty()) {
        place.Name = leaf->Name.view();
    }
    if (!IsIntegerConst(offset))
        return place;
    place.Known = true;
    place.Level = leaf->Level;
    place.Offset = offset->Value.IntValue;
    return place;
}

bool LimitMayReadVariable(const TExprNode* node, const TExprNode* variable);

// The index trees of a designator's links.
bool IndexesMayReadVariable(const TExprNode* leaf, const TExprNode* variable)
{
    for (const TExprNode* link = leaf; link != nullptr; link = link->Indirect)
        if (!IsIntegerConst(link->Offset) && LimitMayReadVariable(link->Offset, variable))
            return true;
    return false;
}

bool ArgumentsMayReadVariable(const TExprNode* arg, const TExprNode* variable)
{
    for (; arg != nullptr; arg = arg->Next)
        if (LimitMayReadVariable(arg, variable))
            return true;
    return false;
}

// Could the variable's value change what the limit computes?  True for a
// limit that calls a routine of the program, reaches memory through a
// pointer, a VAR parameter or a WITH base, or reads a slot that overlaps the
// variable's own; also whenever the variable is not a slot of a known place.
// An ABSOLUTE alias of a frame variable takes its target's level and offset.
bool LimitMayReadVariable(const TExprNode* node, const TExprNode* variable)
{
    if (node == nullptr)
        return false;
    if (node->IsLeaf == 0)
        return LimitMayReadVariable(node->Left, variable) || LimitMayReadVariable(node->Right, variable);
    if (node->Mode == omConstant)
        return false;
    if (node->Mode == omTypeCast)
        return LimitMayReadVariable(node->Inner, variable);
    if (node->Mode == omCall)
        return node->StdRoutine == stNone || ArgumentsMayReadVariable(node->Args, variable);
    const TSlotPlace var = SlotPlace(variable);
    const TSlotPlace read = SlotPlace(node);
    if (!var.Known || !read.Known || IndexesMayReadVariable(node, variable))
        return true;
    if (read.Level != var.Level)
        return false;
    if (!read.Name.empty() || !var.Name.empty())
        return read.Name == var.Name;
    return read.Offset < var.Offset + variable->ExprType->Size && var.Offset < read.Offset + node->ExprType->Size;
}

// The start - 1 (TO) or start + 1 (DOWNTO) that the variable holds while
// the limit is worked out.
void StoreStartBeforeStep(TForLoop& loop)
{
    TExprNode* one = nullptr;
    MakeIntegerConst(one, 1);
    TExprNode* first = nullptr;
    MakeOperatorNode(first, loop.Up ? tkMinus : tkPlus, loop.Start, one,
                     loop.Type->Size == 4 ? Work.LongintType : Work.IntegerType);
    loop.Start = nullptr;
    FoldExpression(first);
    if (IsIntegerConst(first) && loop.Type->Size != 4)
        MakeIntegerConst(first, static_cast<std::int32_t>(WrapToSize(first->Value.IntValue, loop.Type->Size)));
    StoreStart(loop, first);
}

// General bounds with the signed test after the step: start - 1 (or + 1)
// is stored and the loop enters at its test.
void EmitSignedForLoop(TSymbol* routine, TForLoop& loop)
{
    TOperandText m1, m2, m3, m4;
    EmitPlaceholder('@', m1);
    StoreStartBeforeStep(loop);
    EmitPlaceholder('@', m2);
    CompileLimit(loop);
    const std::string test = NewLocalLabel();
    EmitInstruction("bra", test, "");
    EmitPlaceholder('@', m3);
    CompileBody(routine, loop);
    EmitPlaceholder('@', m4);
    DefineLabel(true, test);
    const TOperandText t = DesignatorText(loop);
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov" + loop.Sfx, t, r);
    EmitStep(loop, t, r);
    CompareWithLimit(loop, r);
    ReleaseRegister(r);
    EmitInstruction(loop.Up ? "ble" : "bge", loop.Top, "");
    PopLimit(loop);
    const auto lines = ResolveMarkers(std::array{&m1, &m2, &m3, &m4});
    KeepVariableInRegister(loop, lines[1], lines[3], lines[1] - 1, lines[3]);
}

// General bounds where the signed test is not exact: a guard before the
// body, the compare with the limit before the step.  The variable holds
// start - 1 (or + 1) while the limit is worked out, as in the signed
// shape; when the limit cannot read it, the start is stored as it is.
void EmitExactForLoop(TSymbol* routine, TForLoop& loop)
{
    const bool isUnsigned = loop.Type->Size == 1;
    const bool stepToStart = LimitMayReadVariable(loop.Limit, loop.Designator);
    TOperandText m1, m2, m3, m4, stepped;
    EmitPlaceholder('@', m1);
    if (stepToStart)
        StoreStartBeforeStep(loop);
    else
        StoreStart(loop, loop.Start);
    EmitPlaceholder('@', m2);
    CompileLimit(loop);
    const std::string exit = NewLocalLabel();
    {
        const TOperandText t = DesignatorText(loop);
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("mov" + loop.Sfx, t, r);
        if (stepToStart) {
            EmitStep(loop, t, r);
            EmitPlaceholder('@', stepped);
        }
        CompareWithLimit(loop, r);
        ReleaseRegister(r);
        const char* skip = loop.Up ? (isUnsigned ? "bhi" : "bgt") : (isUnsigned ? "bcs" : "blt");
        EmitInstruction(skip, exit, "");
    }
    EmitPlaceholder('@', m3);
    CompileBody(routine, loop);
    EmitPlaceholder('@', m4);
    const TOperandText t = DesignatorText(loop);
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov" + loop.Sfx, t, r);
    CompareWithLimit(loop, r);
    EmitInstruction("beq", exit, "");
    EmitStep(loop, t, r);
    ReleaseRegister(r);
    EmitInstruction("bra", loop.Top, "");
    DefineLabel(true, exit);
    PopLimit(loop);
    // The loop's start store is the step to the start when there is one.
    const int storeMarker = stepToStart ? ResolveBranchMarker(stepped.view()) : -1;
    const auto lines = ResolveMarkers(std::array{&m1, &m2, &m3, &m4});
    KeepVariableInRegister(loop, lines[1], lines[3], stepToStart ? storeMarker - 1 : lines[1] - 1, lines[3]);
}

void CompileForLoop(TSymbol* routine, TForLoop& loop)
{
    CheckForHeader(loop);
    const int size = loop.Type->Size;
    bool signedExact = size != 1 && IsConstLeaf(loop.Limit);
    if (signedExact) {
        const std::int64_t limit = WrapToSize(ConstOrdinal(loop.Limit), size);
        signedExact = SignedTestExact(loop.Type, loop.Up, 0, limit);
    }
    if (signedExact)
        EmitSignedForLoop(routine, loop);
    else
        EmitExactForLoop(routine, loop);
}

// The lowest work register that no line from `first` on uses and that
// holds nothing (no value in use, no lock, no WITH base); a free one from
// the pool when a call lies there or none is left.  `allocated` tells
// whether it came from the pool.
TOperandText StepRegister(int first, bool& allocated)
{
    TOperandText r;
    allocated = false;
    if (!CallOrTrapBetween(first, Work.LineCount - 1)) {
        const int n = LowestFreeRegister(first, Work.LineCount - 1);
        if (n >= 0) {
            RegisterName(n, r);
            return r;
        }
    }
    AllocRegister(r);
    allocated = true;
    return r;
}

// Both bounds constant and the start not past the limit: the body runs at
// least once, so the loop has no jump in front of it.
void CompileConstForLoop(TSymbol* routine, TForLoop& loop)
{
    CheckForHeader(loop);
    const int size = loop.Type->Size;
    const std::int64_t start = WrapToSize(ConstOrdinal(loop.Start), size);
    const std::int64_t limit = WrapToSize(ConstOrdinal(loop.Limit), size);
    const bool signedExact = SignedTestExact(loop.Type, loop.Up, start, limit);
    TOperandText m0, m1, m2;
    TOperandText v = IntoRegister(CompileToRegister(loop.Start, loop.Type), loop.Sfx);
    AddrCacheInvalidate(loop.Designator);
    TOperandText t = DesignatorText(loop);
    EmitPlaceholder('@', m0);
    EmitInstruction("mov" + loop.Sfx, v, t);
    ReleaseRegister(v);
    if (!signedExact) {
        // The loop ends when the step reaches the value past the limit.
        DisposeExpression(loop.Limit);
        MakeIntegerConst(loop.Limit, static_cast<std::int32_t>(WrapToSize(limit + (loop.Up ? 1 : -1), size)));
    }
    loop.L = CompileExpression(loop.Limit, loop.Type);
    EmitPlaceholder('@', m1);
    CompileBody(routine, loop);
    EmitPlaceholder('@', m2);
    t = DesignatorText(loop);
    bool allocated = false;
    const TOperandText r = StepRegister(FindLabelledLine(m1.view()), allocated);
    EmitInstruction("mov" + loop.Sfx, t, r);
    EmitStep(loop, t, r);
    EmitInstruction("cmp" + loop.Sfx, loop.L, r);
    if (allocated)
        ReleaseRegister(r);
    EmitInstruction(signedExact ? (loop.Up ? "ble" : "bge") : "bne", loop.Top, "");
    const auto lines = ResolveMarkers(std::array{&m0, &m1, &m2});
    KeepVariableInRegister(loop, lines[0] + 1, lines[2], lines[0], lines[2]);
    FlushAddressCache();
}

bool StartPastLimit(const TForLoop& loop)
{
    const int size = loop.Type->Size;
    const std::int64_t start = WrapToSize(ConstOrdinal(loop.Start), size);
    const std::int64_t limit = WrapToSize(ConstOrdinal(loop.Limit), size);
    return loop.Up ? start > limit : start < limit;
}

}  // namespace

void CompileWhileStatement(TSymbol* routine)
{
    NextToken();
    TOperandText marker, top;
    EmitPlaceholder('@', marker);
    LabelHere(true, top);
    ReleaseUnlockedRegisters();
    TExprNode* cond = nullptr;
    ParseExpression(cond);
    const std::string exit = NewLocalLabel();
    CompileJumpIfFalse(cond, exit);
    if (Work.Token != tkDo)
        CompileError(ecDoNeeded);
    NextToken();
    CompileStatement(routine);
    EmitInstruction("bra", top, "");
    DefineLabel(true, exit);
    HoistLoopLoads(ResolveBranchMarker(marker.view()), Work.LineCount);
    RemoveNops();
}

void CompileRepeatStatement(TSymbol* routine)
{
    TOperandText marker, top;
    EmitPlaceholder('@', marker);
    LabelHere(true, top);
    ReleaseUnlockedRegisters();
    do {
        NextToken();
        CompileStatement(routine);
    } while (Work.Token == tkSemicolon);
    if (Work.Token != tkUntil)
        CompileError(ecUntilNeeded);
    NextToken();
    TExprNode* cond = nullptr;
    ParseExpression(cond);
    if (!IsConstLeaf(cond)) {
        CompileJumpIfFalse(cond, top);
    } else {
        const bool isBoolean = cond->ExprType != nullptr && cond->ExprType->Kind == tyBoolean;
        const bool isFalse = cond->Value.Ord == 0;
        DisposeExpression(cond);
        if (!isBoolean)
            CompileError(ecBooleanExpressionNeeded);
        if (isFalse)
            EmitInstruction("bra", top, "");
    }
    HoistLoopLoads(ResolveBranchMarker(marker.view()), Work.LineCount);
    RemoveNops();
}

void CompileForStatement(TSymbol* routine)
{
    FlushAddressCache();
    RemoveNops();
    const int s = Work.LineCount;
    NextToken();
    TForLoop loop;
    loop.First = s;
    loop.Variable = LookupIdentifier(KindsVariableTarget);
    if (loop.Variable == nullptr)
        CompileError(ecUndefinedIdentifier);
    loop.Type = loop.Variable->SymType;
    if (!IsForType(loop.Type))
        CompileError(ecIntegerVariableNeeded);
    NextToken();
    ParseDesignator(loop.Designator, loop.Variable, 0);
    if (loop.Designator->Mode == omLabel)
        CompileError(ecIntegerOrRealVariableNeeded);
    if (Work.Token != tkAssign)
        CompileError(ecAssignNeeded);
    NextToken();
    ParseExpression(loop.Start);
    if (!CheckAssignCompatible(loop.Type, loop.Start))
        CompileError(ecTypeMismatch);
    CheckConstBound(loop, loop.Start);
    if (Work.Token != tkTo && Work.Token != tkDownto)
        CompileError(ecToOrDowntoNeeded);
    loop.Up = Work.Token == tkTo;
    loop.Sfx = loop.Type->Size == 1 ? ".b" : loop.Type->Size == 2 ? ".w" : ".l";
    NextToken();
    ParseExpression(loop.Limit);
    if (!CheckAssignCompatible(loop.Type, loop.Limit))
        CompileError(ecTypeMismatch);
    CheckConstBound(loop, loop.Limit);
    if (IsConstLeaf(loop.Start) && IsConstLeaf(loop.Limit) && !StartPastLimit(loop))
        CompileConstForLoop(routine, loop);
    else
        CompileForLoop(routine, loop);
    // A nested statement's nop removal may have merged the top label into
    // another one; the moves are then left as they are.
    if (const int found = FindLabelledLine(loop.Top.view()); found >= 0 && RewriteRuns(rwForRemoveRegisterMoves)) {
        const int k = ResolveMarkerLine(found);
        for (int i = k; i < Work.LineCount; ++i)
            RemoveRegisterMove(i);
    }
    RemoveNops();
    KeepLimitInRegister(s);
    RemoveNops();
    // The loads move in front of the jump to the test when the loop
    // enters there.
    int top = FindLabelledLine(loop.Top.view());
    if (top >= 0) {
        if (top > 0 && ReadLine(top - 1).Opcode == "bra")
            --top;
        HoistLoopLoads(top, Work.LineCount);
        RemoveNops();
    }
    ReduceLoopMultiplications(s);
    WarnNonLocalForVariable(loop.Variable);
}

void WarnNonLocalForVariable(TSymbol* variable)
{
    const bool varParam = variable->Kind == skParameter && variable->SubCode == 1;
    if (variable->Level == Work.ScopeLevel && !varParam)
        return;
    EmitRawLine(";#Using local var makes compact code!");
    ++Work.WarningCount;
}
