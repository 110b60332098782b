// String concatenation.  The first piece becomes a 256-byte temporary on the
// stack; the run-time routines append every further piece to it:
// "\addsi" the counted data that follows the call, "\addss" the temporary
// on top of the stack, "\adds" the string at a pushed address.

#include "concat.h"

#include "constdata.h"
#include "emitter.h"
#include "exprtree.h"
#include "leafops.h"
#include "nesting.h"
#include "stringops.h"
#include "varaccess.h"

namespace {

constexpr int TempSize = 256;
constexpr int MaxAppendLength = 255;

// The leaf in a temporary of its own on the stack.
void LeafToTemp(TExprNode*& slot)
{
    if (slot->ExprType != nullptr && slot->ExprType->Kind == tyString)
        LoadStringLeaf(slot);
    else
        CharToStringTemp(slot, TempSize);
}

void AppendLeaf(TExprNode*& slot)
{
    TExprNode* leaf = slot;
    if (leaf->FirstPiece != 0) {
        LeafToTemp(slot);
    } else if (leaf->Mode == omConstant) {
        EmitInstruction("bsr", "\\addsi", "");
        EmitStringConstEven(leaf->Value, MaxAppendLength);
    } else if (leaf->Mode == omStacked) {
        EmitInstruction("bsr", "\\addss", "");
    } else if (leaf->Mode == omCall || leaf->Mode == omTypeCast) {
        LeafToTemp(slot);
        EmitInstruction("bsr", "\\addss", "");
    } else if (leaf->ExprType != nullptr && leaf->ExprType->Kind == tyChar) {
        CharToStringTemp(slot, TempSize);
        EmitInstruction("bsr", "\\addss", "");
    } else {
        PushAddress(slot);
        EmitInstruction("bsr", "\\adds", "");
    }
    DisposeExpression(slot);
}

// Every leaf from left to right.
void AppendPieces(TExprNode*& slot)
{
    const ExpressionLevel level;
    if (slot->IsLeaf != 0) {
        AppendLeaf(slot);
        return;
    }
    AppendPieces(slot->Left);
    AppendPieces(slot->Right);
}

} // namespace

void CompileConcatenation(TExprNode*& slot)
{
    TExprNode* first = slot;
    while (first->IsLeaf == 0)
        first = first->Left;
    first->FirstPiece = 1;
    TTypeDesc* type = slot->ExprType;
    AppendPieces(slot);
    MakeStackedLeaf(slot, type);
}
