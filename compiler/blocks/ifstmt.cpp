// IF condition THEN statement [ELSE statement] and the jump-if-false entry
// that WHILE shares.  The passes over an IF's buffered lines are in
// ifpasses.cpp; the statement resolves its markers and hands them over.
#include "ifstmt.h"

#include <algorithm>
#include <string>

#include "buffer.h"
#include "condition.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "labelcounts.h"
#include "labels.h"
#include "looppass.h"
#include "nops.h"
#include "scanner.h"
#include "statement.h"
#include "workdef.h"
#include "ifpasses.h"

namespace {

// One IF statement's markers and labels.
struct TIfState {
    TBranchMarker* Markers = nullptr;
    TOperandText CondMarker;
    TOperandText FalseLabel;
};

// Frees the marker list when an error unwinds through the statement.
struct MarkerListOwner {
    TBranchMarker*& list;
    ~MarkerListOwner() { FreeBranchMarkers(list); }
};

}  // namespace

void CompileJumpIfFalse(TExprNode*& condition, std::string_view falseLabel)
{
    const std::string trueLabel = NewLocalLabel();
    const bool compound = condition != nullptr && !condition->IsLeaf && condition->Op != tkIn;
    Work.CallEmitted = false;
    CompileCondition(condition, trueLabel, falseLabel);
    DefineLabelIfUsed(compound || Work.CallEmitted, trueLabel);
}

void PlaceElseLabel(std::string_view label)
{
    DefineLabel(false, label);
    EmitInstruction("nop", "", "");
    ++Work.PlaceholderLines;
}

namespace {

void CompileElsePart(TSymbol* routine, TIfState& st)
{
    const std::string endLabel = NewLocalLabel();
    EmitInstruction("bra", endLabel, "");
    PlaceElseLabel(st.FalseLabel.view());
    TOperandText elseMarker;
    EmitPlaceholder('@', elseMarker);
    AppendBranchMarker(st.Markers, elseMarker.view());
    NextToken();
    ForgetRegisterContents();
    CompileStatement(routine);
    EmitInstruction("bra", endLabel, "");
    OptimizeIfBranches(st.Markers, st.CondMarker.view());
    OptimizeJumpsToLabel(endLabel);
    // Does a line above the last one name the label?  The THEN part's jump
    // may already be written out when the ELSE part filled the buffer.
    const bool named = NamedBySpilledLine(endLabel) || LocalLabelNamedUpTo(Work.LineCount - 2, endLabel);
    if (named) {
        DefineLabel(true, endLabel);
    } else {
        DropLabelRef(endLabel);
        DeleteLine(Work.LineCount - 1);
    }
    if (Work.LineCount > 0) {
        const TOperandText last = ReadLine(Work.LineCount - 1).Label;
        OptimizeJumpsToLabel(last.view());
    }
}

void FinishIfWithoutElse(TIfState& st)
{
    const int a = ResolveBranchMarker(st.Markers->Marker.view());
    ResolveBranchMarker(st.CondMarker.view());
    ReplaceThenReloads(a);
    PlaceElseLabel(st.FalseLabel.view());
}

}  // namespace

void CompileIfStatement(TSymbol* routine)
{
    ForgetRegisterContents();
    TIfState st;
    MarkerListOwner owner{st.Markers};
    NextToken();
    TExprNode* cond = nullptr;
    ParseExpression(cond);
    EmitPlaceholder('@', st.CondMarker);
    st.FalseLabel = NewLocalLabel();
    CompileJumpIfFalse(cond, st.FalseLabel.view());
    if (Work.Token != tkThen)
        CompileError(ecThenNeeded);
    TOperandText thenMarker;
    EmitPlaceholder('#', thenMarker);
    AppendBranchMarker(st.Markers, thenMarker.view());
    NextToken();
    ForgetRegisterContents();
    CompileStatement(routine);
    if (Work.Token == tkElse)
        CompileElsePart(routine, st);
    else
        FinishIfWithoutElse(st);
    ForgetRegisterContents();
    RemoveNops();
}
