// Tail merging.  The pieces are compared one line at a time from their
// ends; the pieces whose current last lines agree form a group, the first
// piece of a group keeps its line and the others jump to it.  A group
// splits as soon as its pieces' lines differ.
#include "tailmerge.h"

#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "labelcounts.h"
#include "labels.h"
#include "nops.h"
#include "predicates.h"
#include "workdef.h"

namespace {

bool Exhausted(const TTailSegment* s) { return s->LastLine < s->FirstLine; }

// Cuts the piece at its latest jump to target: the lines above that jump
// become a piece of their own, right after s.
void SplitSegment(TTailSegment* s, std::string_view target)
{
    for (int b = s->LastLine - 1; b >= s->FirstLine && b >= 0; --b) {
        if (Line(b).Opcode == "bra" && Line(b).Operand1 == target) {
            auto* upper = new TTailSegment;
            upper->FirstLine = s->FirstLine;
            upper->LastLine = b - 1;
            upper->Next = s->Next;
            s->Next = upper;
            s->FirstLine = b + 1;
            s->Split = true;
            return;
        }
    }
}

// A closing jump that carries a label of its own: the jumps to that label
// go straight to the target, and the piece is cut where it already jumps
// there.
void PrepareSegments(TTailSegment* list)
{
    for (TTailSegment* s = list; s != nullptr; s = s->Next) {
        s->Split = false;
        const int closing = s->LastLine + 1;
        if (closing < 0 || closing >= Work.LineCount)
            continue;
        const TOperandText own = Line(closing).Label;
        const String48 target = Line(closing).Operand1;
        if (own.empty() || own == target.view())
            continue;
        RetargetLabel(own.view(), target.view());
        Line(closing).Label.clear();
        SplitSegment(s, target.view());
    }
}

// Keeps the group of pieces whose last lines equal the head's; returns the
// others in their order.
TTailSegment* GroupSegments(TTailSegment* head)
{
    TTailSegment* rest = nullptr;
    TTailSegment** restEnd = &rest;
    TTailSegment* kept = head;
    TTailSegment* next = nullptr;
    for (TTailSegment* s = head->Next; s != nullptr; s = next) {
        next = s->Next;
        if (!Exhausted(head) && !Exhausted(s) && SameTail(head->LastLine, s->LastLine)) {
            kept->Next = s;
            kept = s;
        } else {
            *restEnd = s;
            restEnd = &s->Next;
        }
    }
    kept->Next = nullptr;
    *restEnd = nullptr;
    return rest;
}

// Line s.LastLine equals the kept line, which is labelled k: the piece
// jumps there instead, and its old closing jump goes.
void ReplaceTailLine(TTailSegment* s, std::string_view k, bool& fresh)
{
    const int i = s->LastLine;
    if (!Line(i).Label.empty() && i > 0 && Line(i - 1).Opcode == "bra")
        ReplaceByRetargetedNop(i, k);
    else
        ReplaceByBranch(i, k);
    DropLabelRefsOf(Line(i + 1));
    MakeNop(i + 1);
    if (s->LastLine == s->FirstLine && !s->Split)
        return;
    if (!Line(i).Label.empty()) {
        const TOperandText own = Line(i).Label;
        Line(i).Label.clear();
        if (own != k && MergeLabels(own.view(), k))
            fresh = false;
    }
    if (s->LastLine == s->FirstLine || (i > 0 && Line(i - 1).Opcode == "bra")) {
        DropLabelRefsOf(Line(i));
        MakeNop(i);     // reached only through labels that now name k
    }
}

// The head keeps its last line, labelled for the others to jump to.  True
// when the label was made here.
bool LabelKeptTail(TTailSegment* head)
{
    bool fresh = false;
    if (head->Next == nullptr)
        return false;
    const int k = head->LastLine;
    TOperandText kept;
    if (Line(k).Opcode == "bra") {
        kept = Line(k).Operand1;
    } else if (!Line(k).Label.empty()) {
        kept = Line(k).Label;
    } else {
        kept = NewLocalLabel();
        Line(k).Label = kept;
        fresh = true;
    }
    --head->LastLine;
    for (TTailSegment* s = head->Next; s != nullptr; s = s->Next) {
        ReplaceTailLine(s, kept.view(), fresh);
        --s->LastLine;
    }
    return fresh;
}

// Merges a group line by line.  The groups wait on a stack in the order in
// which they are taken up: a group's own subgroups before its rest.
void MergeSegmentGroups(TTailSegment* list)
{
    struct Pending {
        TTailSegment* group;
        bool fresh;     // the head's next line carries the label made by the last step
    };
    std::vector<Pending> pending{{list, false}};
    while (!pending.empty()) {
        const Pending top = pending.back();
        pending.pop_back();
        TTailSegment* group = top.group;
        if (group == nullptr)
            continue;
        if (group->Next == nullptr) {
            delete group;
            continue;
        }
        TTailSegment* rest = GroupSegments(group);
        if (rest == nullptr && top.fresh)
            Line(group->LastLine + 1).Label.clear();   // all its jumps move one line up
        const bool fresh = LabelKeptTail(group);
        pending.push_back({rest, false});
        pending.push_back({group, fresh});
    }
}

}  // namespace

TTailSegment** AppendTailSegment(TTailSegment** end, int firstLine, int lastLine)
{
    *end = new TTailSegment;
    (*end)->FirstLine = firstLine;
    (*end)->LastLine = lastLine;
    return &(*end)->Next;
}

void MergeTails(TTailSegment*& list)
{
    PrepareSegments(list);
    TTailSegment* taken = list;
    list = nullptr;
    MergeSegmentGroups(taken);
}

bool SameTail(int a, int b)
{
    const std::string_view op = Line(a).Opcode.view();
    if (op == "dl" || op == "dw")
        return SameCallData(a, b);
    if (op == "db")
        return SameDataRun(a, b);
    return SameInstruction(a, b);
}

// Data that a call reads after its "bsr": equal only after the same call,
// and of the same width.
bool SameCallData(int a, int b)
{
    if (a < 1 || b < 1 || !SameOpcode(a, b) || !Op1EqualsOp1(a, b))
        return false;
    return IsCallOrTrapLine(a - 1) && SameOpcode(a - 1, b - 1) && Op1EqualsOp1(a - 1, b - 1);
}

bool SameDataRun(int a, int b)
{
    for (int x = a, y = b; x >= 0 && y >= 0; --x, --y) {
        if (!SameInstruction(x, y))
            return false;
        if (Line(x).Opcode == "bsr")
            return true;
    }
    return false;
}

void ReplaceByBranch(int i, std::string_view k)
{
    AddLabelRef(k);
    TAsmLine& line = Line(i);
    DropLabelRefsOf(line);
    line.Opcode = "bra";
    line.Operand1 = k;
    line.Operand2.clear();
}

void ReplaceByRetargetedNop(int i, std::string_view k)
{
    const TOperandText own = Line(i).Label;
    if (!own.empty() && own != k)
        RetargetLabel(own.view(), k);
    DropLabelRefsOf(Line(i));
    MakeNop(i);
    Line(i).Label.clear();
}
