/*
 * Checks operand types against the binary operators, comparisons and assignments and works out
 * result types. Each operand type is reduced to a TTypeClass, and classes 0..7 index the rule
 * tables directly. OperatorGroup and ComparisonGroup pick a table's first index. BinaryResultType
 * reads a code from OpResultTypes and maps it through ResultTypeOfCode to one of Work's predefined
 * types. CheckComparison and AssignRuleAllowed read the boolean tables, and TypesCompatible
 * settles LONGINT, pointer, array and record targets itself before falling back to AssignRules.
 */
#include "typerules.h"

#include "errors.h"
#include "exprtree.h"
#include "workdef.h"

namespace {


// Result codes of OpResultTypes: the predefined type each stands for, or
// "-" for an operator the operand classes do not take.
constexpr signed char X = -1;
// The codes index the array in ResultTypeOfCode, so their order must match it: B=0 is BooleanType,
// through L=6 for LongintType.
constexpr signed char B = 0, C = 1, I = 2, Y = 3, S = 4, R = 5, L = 6;

// Result types of the binary operators by group, left class and right
// class (BOOLEAN, CHAR, INTEGER, BYTE, STRING, REAL, LONGINT).
constexpr signed char OpResultTypes[6][7][7] = {
    {   // + (and any operator not listed)
        {X, X, X, X, X, X, X},
        {X, S, X, X, S, X, X},
        {X, X, I, I, X, R, L},
        {X, X, I, Y, X, R, L},
        {X, S, X, X, S, X, X},
        {X, X, R, R, X, R, R},
        {X, X, L, L, X, R, L},
    },
    {   // -
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, I, I, X, R, L},
        {X, X, I, Y, X, R, L},
        {X, X, X, X, X, X, X},
        {X, X, R, R, X, R, R},
        {X, X, L, L, X, R, L},
    },
    {   // *
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, L, I, X, R, L},
        {X, X, I, I, X, R, L},
        {X, X, X, X, X, X, X},
        {X, X, R, R, X, R, R},
        {X, X, L, L, X, R, L},
    },
    {   // DIV MOD SHL SHR
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, I, I, X, X, L},
        {X, X, Y, Y, X, X, L},
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, L, L, X, X, L},
    },
    {   // AND OR XOR
        {B, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, I, I, X, X, L},
        {X, X, I, Y, X, X, L},
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, L, L, X, X, L},
    },
    {   // /
        {X, X, X, X, X, X, X},
        {X, X, X, X, X, X, X},
        {X, X, R, R, X, R, R},
        {X, X, R, R, X, R, R},
        {X, X, X, X, X, X, X},
        {X, X, R, R, X, R, R},
        {X, X, R, R, X, R, R},
    },
};

// Allowed class pairs of a comparison by group (= <>; < <= > >=; IN), left
// class and right class (... LONGINT, POINTER).  For IN the right class is
// the element type of the set constructor.
constexpr bool CompareRules[3][8][8] = {
    {   //    BOOL  CHAR  INT   BYTE  STR   REAL  LONG  PTR
        {1, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 1, 0, 1, 1, 0},
        {0, 0, 1, 1, 0, 1, 1, 0},
        {0, 1, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 1, 0, 1, 0, 0},
        {0, 0, 1, 1, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 1},
    },
    {
        {1, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 0, 1, 1, 0},
        {0, 0, 1, 1, 0, 1, 1, 0},
        {0, 0, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 1, 0, 1, 0, 0},
        {0, 0, 1, 1, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    },
    {
        {1, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    },
};

// Allowed (target class, value class) pairs of an assignment.
constexpr bool AssignRules[8][8] = {
    //   BOOL  CHAR  INT   BYTE  STR   REAL  LONG  PTR
    {1, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 0, 0, 1, 0},
    {0, 0, 1, 1, 0, 0, 1, 0},
    {0, 1, 0, 0, 1, 0, 0, 0},
    {0, 0, 1, 1, 0, 1, 1, 0},
    {0, 0, 1, 1, 0, 0, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 1},
};

// Every token not listed, + among them, uses group 0, the + table.
int OperatorGroup(TToken op)
{
    switch (op) {
    case tkMinus: return 1;
    case tkStar: return 2;
    case tkDiv: case tkMod: case tkShl: case tkShr: return 3;
    case tkAnd: case tkOr: case tkXor: return 4;
    case tkSlash: return 5;
    default: return 0;
    }
}

// Every token other than =, <> and IN uses group 1, the ordering table.
int ComparisonGroup(TToken op)
{
    switch (op) {
    case tkEqual: case tkNotEqual: return 0;
    case tkIn: return 2;
    default: return 1;
    }
}

// The code must be one of 0..6, and the array is rebuilt from Work's current types on each call.
TTypeDesc* ResultTypeOfCode(signed char code)
{
    TTypeDesc* const types[] = {Work.BooleanType, Work.CharType, Work.IntegerType, Work.ByteType,
                                Work.StringType, Work.RealType, Work.LongintType};
    return types[code];
}

bool IsSetConstant(const TExprNode* node)
{
    return IsConstLeaf(node) && node->Value.Kind == ckSet;
}

// An empty set constructor is a set constant with no element type.
bool IsEmptySetConstructor(const TExprNode* node)
{
    return IsSetConstant(node) && node->ExprType == nullptr;
}

bool IsIntegerOrByte(const TTypeDesc* type)
{
    return type && (type->Kind == tyInteger || type->Kind == tyByte);
}

} // namespace

// The order of the classes matters: the tests "> tcLongint" and "> tcPointer" rely on tcEnum and
// tcStructured coming last. WORD and subranges share INTEGER's class, and ADDRESS shares LONGINT's
// class.
TTypeClass TypeClassOf(const TTypeDesc* type)
{
    if (!type)
        return tcStructured;
    switch (type->Kind) {
    case tyBoolean: return tcBoolean;
    case tyChar: return tcChar;
    case tyInteger:
    case tyWord:
    case tySubrange: return tcInteger;
    case tyByte: return tcByte;
    case tyString: return tcString;
    case tyReal: return tcReal;
    case tyLongint:
    case tyAddress: return tcLongint;
    case tyPointer: return tcPointer;
    case tyEnum: return tcEnum;
    default: return tcStructured;
    }
}

TTypeDesc* OperandType(const TExprNode* node)
{
    if (!node || IsSetConstant(node))
        return nullptr;
    return node->ExprType;
}

TTypeDesc* BinaryResultType(const TExprNode* left, const TExprNode* right, TToken op)
{
    const TTypeClass l = TypeClassOf(OperandType(left));
    const TTypeClass r = TypeClassOf(OperandType(right));
    // Pointer, enumeration and structured classes, and set constructors (which have no operand
    // type), have no row or column in the 7x7 tables.
    if (l > tcLongint || r > tcLongint)
        CompileError(ecTypeMismatch);
    // The table is indexed by group, left class, then right class. Example: INTEGER * INTEGER
    // reads [2][2][2] = L, giving a LONGINT, while INTEGER * BYTE reads [2][2][3] = I.
    const signed char code = OpResultTypes[OperatorGroup(op)][l][r];
    if (code == X)
        CompileError(ecTypeMismatch);
    return ResultTypeOfCode(code);
}

void CheckComparison(TExprNode*& slot)
{
    TExprNode* node = slot;
    // For IN, an empty constructor is folded to FALSE before any type check. Any other right
    // operand must be a set constant.
    if (node->Op == tkIn) {
        if (IsEmptySetConstructor(node->Right)) {
            MakeBooleanConst(slot, 0);
            return;
        }
        if (!IsSetConstant(node->Right))
            CompileError(ecTypeMismatch);
    }
    const TTypeDesc* leftType = OperandType(node->Left);
    // The right of IN is the set constructor: its element type is compared.
    const TTypeDesc* rightType = node->Op == tkIn ? node->Right->ExprType : OperandType(node->Right);
    const TTypeClass l = TypeClassOf(leftType);
    const TTypeClass r = TypeClassOf(rightType);
    // Enumerations have no column in CompareRules: two of them match only when they share one type
    // descriptor, for IN as well as for the comparisons.
    if (l == tcEnum && r == tcEnum) {
        if (leftType != rightType)
            CompileError(ecTypeMismatch);
        return;
    }
    // Example: STRING = CHAR passes in group 0 ([0][4][1] = 1), but STRING < CHAR is refused in
    // group 1 ([1][4][1] = 0).
    if (l > tcPointer || r > tcPointer || !CompareRules[ComparisonGroup(node->Op)][l][r])
        CompileError(ecTypeMismatch);
}

bool CheckAssignCompatible(const TTypeDesc* target, const TExprNode* value)
{
    // A nil target accepts any value.
    if (!target)
        return true;
    const TTypeDesc* valueType = OperandType(value);
    // Only a constant leaf is checked against the subrange's bounds. Example: with target 1..10,
    // the constant 12 raises ecConstantOutOfRange, while a variable is accepted as it is.
    if (target->Kind == tySubrange && IsIntegerOrByte(valueType)) {
        if (IsConstLeaf(value)) {
            const std::int32_t v = value->Value.IntValue;
            if (v < ConstOrdinal(target->Low) || v > ConstOrdinal(target->High))
                CompileError(ecConstantOutOfRange);
        }
        return true;
    }
    // A CHAR target also takes an enumeration value.
    if (target->Kind == tyChar && valueType && valueType->Kind == tyEnum)
        return true;
    return TypesCompatible(target, valueType);
}

bool AssignRuleAllowed(const TTypeDesc* target, const TTypeDesc* value)
{
    const TTypeClass t = TypeClassOf(target);
    const TTypeClass v = TypeClassOf(value);
    // Enumeration and structured classes have no row or column in AssignRules, so they are
    // refused.
    if (t > tcPointer || v > tcPointer)
        return false;
    // Example: a REAL target takes an INTEGER ([5][2] = 1), but an INTEGER target refuses a REAL
    // ([2][5] = 0).
    return AssignRules[t][v];
}

bool PointersCompatible(const TTypeDesc* target, const TTypeDesc* value)
{
    if (!target || !value || target->Kind != value->Kind)
        return false;
    // The generic Work.PointerType value, or a target without a BaseSymbol, matches any pointer.
    // Otherwise the types of both base symbols must be the same descriptor.
    if (value == Work.PointerType || !target->BaseSymbol)
        return true;
    return value->BaseSymbol && target->BaseSymbol->SymType == value->BaseSymbol->SymType;
}

bool ArraysCompatible(const TTypeDesc* a, const TTypeDesc* b)
{
    // Only the element type descriptors are compared.
    return a && b && a->Kind == b->Kind && a->BaseType == b->BaseType;
}

bool TypesCompatible(const TTypeDesc* target, const TTypeDesc* value)
{
    if (!target || target == value)
        return true;
    if (!value)
        return false;
    switch (target->Kind) {
    // A LONGINT target also takes pointer values, which the AssignRules row for LONGINT would
    // refuse.
    case tyLongint:
        return value->Kind == tyInteger || value->Kind == tyByte || value->Kind == tyWord ||
               value->Kind == tyLongint || value->Kind == tyPointer;
    case tyPointer: return PointersCompatible(target, value);
    case tyArray: return ArraysCompatible(target, value);
    // A record is compatible only with its own descriptor, which was already accepted by the
    // identity test above.
    case tyRecord: return false;
    default: return AssignRuleAllowed(target, value);
    }
}
