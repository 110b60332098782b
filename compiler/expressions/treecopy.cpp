// Deep copies of expression trees and their structural comparison.

#include "errors.h"
#include "exprtree.h"
#include "nesting.h"
#include "workdef.h"

namespace {

// Copies the fields that depend on the leaf's mode. Call arguments, a cast's inner operand and a
// designator's offset and indirect trees are copied deeply, so the copy shares no subtree with the
// source; the copy of a string constant gets no pieces at all.
void CopyLeafPayload(const TExprNode* source, TExprNode* copy)
{
    copy->DeclNumber = source->DeclNumber;
    copy->Mode = source->Mode;
    switch (source->Mode) {
    case omConstant:
        copy->Value = source->Value;
        copy->KeepsType = source->KeepsType;
        if (source->Value.Kind == ckString)
            copy->Value.Pieces = nullptr;   // the pieces have one owner
        break;
    case omRegister:
        copy->RegNumber = source->RegNumber;
        copy->RegSize = source->RegSize;
        break;
    case omCall:
        CopyExpressionList(source->Args, copy->Args);
        break;
    case omTypeCast:
        CopyExpression(source->Inner, copy->Inner);
        break;
    default:
        copy->Level = source->Level;
        copy->AddressWanted = source->AddressWanted;
        CopyExpression(source->Offset, copy->Offset);
        CopyExpression(source->Indirect, copy->Indirect);
        break;
    }
}

// The kinds must match first, then only that kind's field is compared. String constants are equal
// only when they hold the very same pieces pointer, so two texts built apart never match, and a
// copy's null pieces match only a source that has none.
bool ConstValuesEqual(const TConstValue& a, const TConstValue& b)
{
    if (a.Kind != b.Kind)
        return false;
    switch (a.Kind) {
    case ckInteger: return a.IntValue == b.IntValue;
    case ckReal: return a.RealValue == b.RealValue;
    case ckBoolean:
    case ckChar: return a.Ord == b.Ord;
    case ckSet: return a.SetBits == b.SetBits;
    case ckString: return a.Pieces == b.Pieces;
    }
    return false;
}

// Leaves whose address is a name of their own: the same base and offset
// under two names are two objects.  Level-1 variables are such leaves when
// a stack size is given, as they then have equates of their own names.
bool AddressedByName(const TExprNode* leaf)
{
    switch (leaf->Mode) {
    case omSymbol:
    case omLabel:
    case omRuntime:
    case omNamedOffset:
        return true;
    case omVariable:
        return leaf->Level == 1 && !Work.StackText.empty();
    default:
        return false;
    }
}

// Level, the address flag and the offset and indirect trees must match, with pending flags
// compared inside those trees; name and declaration number count only for leaves addressed by
// name.
bool DesignatorsEqual(const TExprNode* a, const TExprNode* b)
{
    if (a->Level != b->Level || a->AddressWanted != b->AddressWanted)
        return false;
    if (!TreesEqual(a->Offset, b->Offset, true) || !TreesEqual(a->Indirect, b->Indirect, true))
        return false;
    // For other modes, two leaves with the same base and offset are one object, whatever names
    // they carry.
    return !AddressedByName(a) || (a->Name == b->Name.view() && a->DeclNumber == b->DeclNumber);
}

bool LeavesEqual(const TExprNode* a, const TExprNode* b)
{
    if (a->Mode != b->Mode)
        return false;
    switch (a->Mode) {
    case omConstant:
        return ConstValuesEqual(a->Value, b->Value);
    case omRegister:
        return a->RegNumber == b->RegNumber && a->RegSize == b->RegSize;
    case omCall:        // a call may give another value each time
    case omStacked:     // two results on the stack are two values
    case omFlags:
    case omTypeCast:
    case omReserved:
        return false;
    default:
        return DesignatorsEqual(a, b);
    }
}

} // namespace

// The root's shared fields are set first, then the operator and both subtrees of an inner node, or
// the mode's payload of a leaf. dest is overwritten, and any tree it held is not disposed here; a
// null source leaves it null.
void CopyExpression(const TExprNode* source, TExprNode*& dest)
{
    const ExpressionLevel level;
    dest = nullptr;
    if (source == nullptr)
        return;
    NewExprNode(dest);
    TExprNode* copy = dest;
    copy->ExprType = source->ExprType;
    copy->Pending = source->Pending;
    copy->IsLeaf = source->IsLeaf;
    copy->Name = source->Name;
    copy->StdRoutine = source->StdRoutine;
    if (source->IsLeaf == 0) {
        copy->Op = source->Op;
        CopyExpression(source->Left, copy->Left);
        CopyExpression(source->Right, copy->Right);
    } else {
        CopyLeafPayload(source, copy);
    }
}

void CopyExpressionList(const TExprNode* first, TExprNode*& dest)
{
    dest = nullptr;
    // end always points at the Next field still to fill, so each copy is appended in order without
    // walking the list again; an empty list leaves dest null.
    TExprNode** end = &dest;
    for (const TExprNode* node = first; node != nullptr; node = node->Next) {
        CopyExpression(node, *end);
        end = &(*end)->Next;
    }
}

bool TreesEqual(const TExprNode* a, const TExprNode* b, bool withFlags)
{
    const ExpressionLevel level;
    // Two null trees are equal; a null and a non-null one are not.
    if (a == nullptr || b == nullptr)
        return a == b;
    // withFlags decides only for the roots whether pending flags must match; every subtree is
    // compared with them.
    if (withFlags && a->Pending != b->Pending)
        return false;
    if (a->ExprType != b->ExprType || a->IsLeaf != b->IsLeaf)
        return false;
    if (a->IsLeaf != 0)
        return LeavesEqual(a, b);
    if (a->Op != b->Op)
        return false;
    if (TreesEqual(a->Left, b->Left, true) && TreesEqual(a->Right, b->Right, true))
        return true;
    // Only + and * try the operands swapped: a+b matches b+a, while a-b never matches b-a.
    const bool commutative = a->Op == tkPlus || a->Op == tkStar;
    return commutative && TreesEqual(a->Left, b->Right, true) && TreesEqual(a->Right, b->Left, true);
}
