// Set constructors: "[" elements and ranges "]" as a 256-member set
// constant whose type is the type of its elements.
#include "exprparser.h"

#include <cstdint>

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "scanner.h"
#include "workdef.h"

namespace {


// One element: a constant of the set's element type from 0 to 255.  The
// first element gives the set its type.
std::int32_t ParseSetElement(TExprNode* set)
{
    TExprNode* element = nullptr;
    ParseExpression(element);
    if (!IsConstLeaf(element) || (element->Value.Kind != ckInteger && element->Value.Kind != ckChar)) {
        DisposeExpression(element);
        CompileError(ecIntegerConstantNeeded);
    }
    CharConstToInteger(element);
    FoldExpression(element);
    if (element->ExprType == Work.IntegerType)
        element->ExprType = Work.ByteType;
    TTypeDesc* type = element->ExprType;
    const std::int32_t value = element->Value.IntValue;
    DisposeExpression(element);
    if (!set->ExprType)
        set->ExprType = type;
    else if (set->ExprType != type)
        CompileError(ecTypeMismatch);
    if (value < 0 || value > 255)
        CompileError(ecConstantOutOfRange);
    return value;
}

void AddMembers(TExprNode* set, std::int32_t low, std::int32_t high)
{
    for (std::int32_t i = low; i <= high; ++i)
        set->Value.SetBits[static_cast<std::size_t>(i / 8)] |= static_cast<TByte>(1u << (i % 8));
}

// An element, or a range of two elements whose low bound is below the high.
void ParseSetItem(TExprNode* set)
{
    const std::int32_t low = ParseSetElement(set);
    if (Work.Token != tkDotDot) {
        AddMembers(set, low, low);
        return;
    }
    NextToken();
    const std::int32_t high = ParseSetElement(set);
    if (low >= high)
        CompileError(ecConstantOutOfRange);
    AddMembers(set, low, high);
}

} // namespace

void ParseSetConstructor(TExprNode*& slot)
{
    TExprNode* set = NewConstLeaf(slot, ckSet, nullptr);
    NextToken();
    if (Work.Token != tkRBracket) {
        ParseSetItem(set);
        while (Work.Token == tkComma) {
            NextToken();
            ParseSetItem(set);
        }
    }
    if (Work.Token != tkRBracket)
        CompileError(ecRightBracketNeeded);
    NextToken();
}
