// Type casts: a type name used as a function over one operand.
#include "exprparser.h"

#include "errors.h"
#include "exprtree.h"
#include "scanner.h"
#include "typerules.h"
#include "workdef.h"

namespace {


bool IsCastableKind(TTypeKind kind)
{
    switch (kind) {
    case tyChar: case tyInteger: case tyByte: case tyLongint: case tyEnum: case tyPointer:
    case tyArray: case tyRecord:
        return true;
    default:
        return false;
    }
}

bool IsStructured(TTypeKind kind) { return kind == tyArray || kind == tyRecord; }

const TTypeDesc* PointeeOf(const TTypeDesc* pointer)
{
    return pointer->BaseSymbol ? pointer->BaseSymbol->SymType : nullptr;
}

// A pointer to S may become a pointer to T when T is S, or T is an array
// whose elements are S or the type that S is built on.
bool PointerCastAllowed(const TTypeDesc* target, const TTypeDesc* operand)
{
    const TTypeDesc* s = PointeeOf(operand);
    const TTypeDesc* t = PointeeOf(target);
    if (t == s)
        return true;
    if (!t || t->Kind != tyArray || !t->BaseType)
        return false;
    if (t->BaseType == s)
        return true;
    return s && (s->Kind == tyArray || s->Kind == tySubrange || s->Kind == tyFileOf) &&
           t->BaseType == s->BaseType;
}

void CheckEnumConstant(const TTypeDesc* target, const TExprNode* operand)
{
    if (!IsConstLeaf(operand))
        return;
    std::int32_t low = 0;
    std::int32_t high = 0;
    OrdinalBounds(target, low, high);
    const std::int32_t value = ConstOrdinal(operand->Value);
    if (value < low || value > high)
        CompileError(ecConstantOutOfRange);
}

// A variable as it stands, with no sign or NOT pending: it has bytes in
// memory that a structured view can be laid over.
bool IsPlainVariable(const TExprNode* operand)
{
    return operand->IsLeaf != 0 && operand->Pending == 0 && LeafNamesMemory(operand->Mode, mlDeviceVariables);
}

// An array or record view of a structured operand that holds at least the
// view's bytes (a larger one is read from its start), or of a scalar
// variable of exactly the view's size (its bytes, most significant first).
bool StructuredCastAllowed(const TTypeDesc* target, const TTypeDesc* type, const TExprNode* operand)
{
    if (IsStructured(type->Kind))
        return type->Size >= target->Size;
    return IsPlainVariable(operand) && type->Size == target->Size;
}

// Only array and record targets take a structured operand.
void CheckCast(const TTypeDesc* target, const TExprNode* operand)
{
    const TTypeDesc* type = OperandType(operand);
    if (!type || !IsCastableKind(type->Kind))
        CompileError(ecTypeMismatch);
    switch (target->Kind) {
    case tyChar:
    case tyInteger:
    case tyByte:
        if (IsStructured(type->Kind))
            CompileError(ecTypeMismatch);
        break;
    case tyEnum:
        // Of the scalars only those of one or two bytes other than a WORD
        // become an enumeration.
        if (IsStructured(type->Kind) || type->Kind == tyLongint || type->Kind == tyPointer)
            CompileError(ecTypeMismatch);
        CheckEnumConstant(target, operand);
        break;
    case tyPointer:
        if (type->Kind == tyInteger || type->Kind == tyByte || type->Kind == tyLongint)
            break;
        if (type->Kind != tyPointer || !PointerCastAllowed(target, type))
            CompileError(ecTypeMismatch);
        break;
    case tyArray:
    case tyRecord:
        if (!StructuredCastAllowed(target, type, operand))
            CompileError(ecTypeMismatch);
        break;
    default:
        CompileError(ecTypeMismatch);
    }
}

} // namespace

void ParseTypeCast(TSymbol* symbol, TExprNode*& slot)
{
    if (Work.Token != tkLParen)
        CompileError(ecLeftParenNeeded);
    DisposeExpression(slot);
    NewExprNode(slot);
    slot->IsLeaf = 1;
    slot->Mode = omTypeCast;
    slot->ExprType = symbol->SymType;
    slot->Name = "dummy";
    NextToken();
    slot->InnerFolded = ParseExpressionWrittenAsOperand(slot->Inner) ? 0 : 1;
    CheckCast(symbol->SymType, slot->Inner);
    if (Work.Token != tkRParen)
        CompileError(ecRightParenNeeded);
    NextToken();
}
