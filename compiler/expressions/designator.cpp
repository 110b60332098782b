// Designators: the leaf of a variable name and its selectors.  Field and
// index selectors add to the offset of the chain's last link; "^" appends a
// link, whose pointer is fetched from the address reached so far.
#include "designator.h"

#include <string>

#include "arith32.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "fold.h"
#include "nesting.h"
#include "operands.h"
#include "scanner.h"
#include "typerules.h"
#include "workdef.h"

namespace {


void AddConstantOffset(TExprNode*& offset, std::int32_t value)
{
    TExprNode* term = nullptr;
    MakeIntegerConst(term, value);
    MakeSumNode(offset, term);
}

// A link of the chain whose Offset is the constant.
void AppendLinkWithOffset(TExprNode* root, std::int32_t value)
{
    TExprNode*& slot = LastLink(root)->Indirect;
    AppendIndirectLink(slot);
    MakeIntegerConst(slot->Offset, value);
}

// The offset of a slot in the frame of the symbol's level: directly from
// fp in the routine of that level, else through that level's display slot.
void FrameSlotOffset(TExprNode* leaf, std::int32_t offset)
{
    // When the symbol belongs to the routine being compiled, its offset is taken from fp directly.
    // Otherwise the leaf's own offset becomes -4 times the symbol's level (level 2 gives -8),
    // which is that level's display slot, and a new link fetches the pointer stored there and adds
    // the variable's offset to it.
    if (leaf->Level == Work.ScopeLevel) {
        MakeIntegerConst(leaf->Offset, offset);
        return;
    }
    MakeIntegerConst(leaf->Offset, MulWrap(-4, leaf->Level));
    AppendLinkWithOffset(leaf, offset);
}

bool IsVarParameter(const TSymbol* symbol) { return symbol->Kind == skParameter && symbol->SubCode == 1; }

void FrameVariable(TExprNode* leaf, const TSymbol* symbol)
{
    leaf->Mode = symbol->Kind == skVariable ? omVariable : omParameter;
    // At level 1, while Work.StackText is not empty, the offset is 0 whatever the symbol's offset
    // is, and no VAR-parameter link is added.
    if (leaf->Level == 1 && !Work.StackText.empty()) {
        MakeIntegerConst(leaf->Offset, 0);
        return;
    }
    // A VAR parameter's frame slot holds the address of the argument, so a further link with
    // offset 0 reads through that address.
    FrameSlotOffset(leaf, symbol->Offset);
    if (IsVarParameter(symbol))
        AppendLinkWithOffset(leaf, 0);
}

void DeviceTypedVariable(TExprNode* leaf, const TSymbol* symbol)
{
    leaf->Mode = omNamedOffset;
    leaf->Name = LowerCase(symbol->Name);
    MakeIntegerConst(leaf->Offset, symbol->Offset);
    if (IsVarParameter(symbol))
        AppendLinkWithOffset(leaf, 0);
}

void WithField(TExprNode* leaf, const TSymbol* symbol)
{
    // A leading '#' is dropped from the WITH base name. A base that is empty, or that was only
    // '#', is not a designator.
    std::string_view base = symbol->WithBase;
    if (!base.empty() && base.front() == '#')
        base.remove_prefix(1);
    if (base.empty())
        CompileError(ecNotADesignator);
    leaf->Mode = omSymbol;
    leaf->Name = base;
    // A field symbol keeps its byte offset in Level; ParseFieldSelector adds the same field to an
    // offset in the same way.
    MakeIntegerConst(leaf->Offset, symbol->Level);
}

// The result slot of a function, named by the function inside its body.
void FunctionResult(TExprNode* leaf, const TSymbol* function)
{
    const TTypeDesc* type = function->SymType;
    if (type == nullptr)
        CompileError(ecInvalidFunctionCall);
    const std::int32_t beyondParams = ParamListSize(function->Params) + ParamOffset();
    // Strings, and results whose size is not 1, 2 or 4, stay in the slot just past the parameters.
    // A one-byte BOOLEAN is at 5. Any other one-byte result, such as a CHAR, is at 4 with
    // WordResult set. Two- and four-byte results are at 4.
    std::int32_t x = beyondParams;
    if (type->Kind != tyString) {
        if (type->Size == 1 && type->Kind == tyBoolean) {
            x = 5;
        } else if (type->Size == 1) {
            x = 4;
            leaf->WordResult = 1;
        } else if (type->Size == 2 || type->Size == 4) {
            x = 4;
        }
    }
    leaf->Mode = omVariable;
    FrameSlotOffset(leaf, x);
}

void NamedVariable(TExprNode* leaf, const TSymbol* symbol)
{
    leaf->Mode = omSymbol;
    // IORESULT and DOSERROR are fixed slots of the runtime's ram area. Symbols of level -1 take
    // their name with a backslash in front, and every other symbol takes the name SymbolAsmName
    // gives.
    if (symbol->Name == "IORESULT") {
        leaf->Name = "\\ram+16";
    } else if (symbol->Name == "DOSERROR") {
        leaf->Name = "\\ram+18";
    } else if (symbol->Level == -1) {
        leaf->Name = "\\" + symbol->Name;
    } else {
        TOperandText name;
        SymbolAsmName(symbol, name);
        leaf->Name = name;
    }
    MakeIntegerConst(leaf->Offset, 0);
}

// ------------------------------------------------------- index selector

void CheckIndex(const TTypeDesc* indexType, const TExprNode* index, std::int32_t low, std::int32_t high)
{
    // An enumeration index must have exactly the array's index type. A subrange index must share
    // the subrange's base, or both sides must be integer kinds, and only a constant index can be
    // checked against the bounds here.
    if (indexType->Kind == tyEnum) {
        if (index->ExprType != indexType)
            CompileError(ecTypeMismatch);
        return;
    }
    if (indexType->Kind != tySubrange)
        CompileError(ecTypeMismatch);
    const TTypeDesc* base = indexType->BaseType;
    // A subrange-typed index is taken by the type it is a range of.
    const TTypeDesc* given = index->ExprType;
    // An index typed with another subrange of the same base is compared by that base, so it is
    // accepted without a range check unless it is a constant.
    if (given && given->Kind == tySubrange && given != base)
        given = given->BaseType;
    if (given == base) {
        if (IsConstLeaf(index)) {
            const std::int32_t value = ConstOrdinal(index->Value);
            if (value < low || value > high)
                CompileError(ecConstantOutOfRange);
        }
        return;
    }
    const bool integerBase = base && (base->Kind == tyInteger || base->Kind == tyByte ||
                                      base->Kind == tyLongint || base->Kind == tyAddress);
    // Only the BYTE, INTEGER and LONGINT descriptors themselves count here; a subrange index whose
    // base differs from the array's base is already reduced to its base type.
    const bool integerIndex =
        given == Work.ByteType || given == Work.IntegerType || given == Work.LongintType;
    if (!integerBase || !integerIndex)
        CompileError(ecTypeMismatch);
}

// One index of the list; T is the type being indexed, r the last link.
void ParseOneIndex(TExprNode* r, TTypeDesc*& type)
{
    // Skips the "[" or the "," that comes before this index.
    NextToken();
    TExprNode* index = nullptr;
    ParseExpression(index);
    std::int32_t c = 0;
    // The constant addend is taken out so that it joins the offset as a fixed term. For
    // array[1..10] of INTEGER (size 2) indexed with i+3, c is 3 and the offset gains i*2 + (3-1)*2
    // = i*2 + 4.
    SplitConstantAddend(index, c);
    if (type == nullptr)
        CompileError(ecSemicolonNeeded);
    if (type->Kind != tyArray && type->Kind != tyString)
        CompileError(ecCommaNeeded);
    std::int32_t low = 0;
    std::int32_t high = 0;
    OrdinalBounds(type->IndexType, low, high);
    CheckIndex(type->IndexType, index, low, high);
    std::int32_t size = ElementSize(type);
    const TTypeDesc* element = type->BaseType;
    // Array and record elements take an even number of bytes, so an odd element size is rounded up
    // before scaling.
    if (element && (element->Kind == tyArray || element->Kind == tyRecord))
        size = AlignEven(size);
    CharConstToInteger(index);
    MakeScaledNode(index, size);
    MakeSumNode(r->Offset, index);
    AddConstantOffset(r->Offset, MulWrap(SubWrap(c, low), size));
    FoldExpression(r->Offset);
    // The element type becomes the type indexed next, so "a[i, j]" goes one level into the array
    // for each index.
    type = type->BaseType;
    r->ExprType = type;
}

// ------------------------------------------------------------ arguments

// Two subranges of one base with the same bounds hold the same values in
// the same bytes.
bool SameSubrange(const TTypeDesc* a, const TTypeDesc* b)
{
    std::int32_t aLow = 0;
    std::int32_t aHigh = 0;
    std::int32_t bLow = 0;
    std::int32_t bHigh = 0;
    OrdinalBounds(a, aLow, aHigh);
    OrdinalBounds(b, bLow, bHigh);
    // The bases, sizes and both bounds must all be equal.
    return a->BaseType == b->BaseType && a->Size == b->Size && aLow == bLow && aHigh == bHigh;
}

// Two different descriptors that a VAR parameter still accepts.  Distinct
// enumerations and records are different types, whatever their shape.
bool VarTypesMatch(const TTypeDesc* formal, const TTypeDesc* actual)
{
    // A TEXT formal also accepts typed files.
    if (formal == Work.TextType)
        return actual->Kind == tyText || actual->Kind == tyFileOf;
    if (formal->Kind != actual->Kind)
        return false;
    switch (formal->Kind) {
    // Two pointers match when they point to the same base symbol, arrays and files when their
    // element types are the same (the bounds are not compared), and any two strings match. All
    // other kinds with different descriptors do not match.
    case tyPointer: return formal->BaseSymbol == actual->BaseSymbol;
    case tyArray:
    case tyFileOf: return formal->BaseType == actual->BaseType;
    case tyString: return true;
    case tySubrange: return SameSubrange(formal, actual);
    default: return false;
    }
}

void CheckVarArgument(const TTypeDesc* formal, const TTypeDesc* actual, bool at)
{
    // With no formal type (an untyped VAR), only INTEGER, BYTE, WORD, LONGINT and REAL variables
    // are accepted.
    if (formal == nullptr) {
        const bool simple = actual && (actual->Kind == tyInteger || actual->Kind == tyByte ||
                                       actual->Kind == tyWord || actual->Kind == tyLongint ||
                                       actual->Kind == tyReal);
        if (!simple)
            CompileError(ecTypeMismatch);
        return;
    }
    if (actual == nullptr)
        CompileError(ecTypeMismatch);
    if (actual == formal) {
        if (at)
            CompileError(ecSuperfluousAt);
        return;
    }
    const bool match = VarTypesMatch(formal, actual);
    if (!at) {
        if (!match)
            CompileError(ecTypeMismatch);
        return;
    }
    // "@" is only for a descriptor that does not match. It is never allowed for pointers, and for
    // an array formal only when the actual is the array's element type.
    if (match)
        CompileError(ecSuperfluousAt);
    if (formal->Kind == tyPointer)
        CompileError(ecTypeMismatch);
    if (formal->Kind == tyArray && actual != formal->BaseType)
        CompileError(ecTypeMismatch);
}

bool IsVariableLeaf(const TExprNode* leaf, bool underCast)
{
    if (leaf == nullptr || leaf->IsLeaf == 0 || leaf->Pending != 0 || leaf->ExprType == nullptr)
        return false;
    // The variable must have no pending minus or NOT and a known type. A leaf reached through
    // casts is checked against the wider set of memory kinds, mlDevices.
    return LeafNamesMemory(leaf->Mode, underCast ? mlDevices : mlDeviceVariables);
}

// A VAR argument must name a variable: a designator, or casts over one that
// keep its size.  The routine writes through the address it is given, so a
// value (a call, a constant, a computed expression, also one such as i * 1
// that folds back to the variable) has nothing to write to,
// and a cast to a larger type would let it write past the variable.
bool IsVariableArgument(const TExprNode* arg)
{
    const TExprNode* leaf = arg;
    // Casts are peeled until the variable under them is reached. A cast whose inner expression was
    // replaced by folding no longer stands over a variable.
    while (leaf != nullptr && leaf->IsLeaf != 0 && leaf->Mode == omTypeCast) {
        if (leaf->InnerFolded != 0)
            return false;
        leaf = leaf->Inner;
    }
    if (!IsVariableLeaf(leaf, leaf != arg))
        return false;
    for (const TExprNode* cast = arg; cast != leaf; cast = cast->Inner) {
        // Each cast must keep the variable's size. An INTEGER cast to WORD passes, but cast to
        // LONGINT it fails.
        if (cast->ExprType == nullptr || cast->ExprType->Size != leaf->ExprType->Size)
            return false;
    }
    return true;
}

void ParseVarArgument(const TSymbol* param, TExprNode*& arg)
{
    const bool at = Work.Token == tkAt;
    if (at)
        NextToken();
    if (Work.Token != tkIdentifier)
        CompileError(ecUndefinedIdentifier);
    // The flag is true only when the argument parsed as a single leaf with no relation after it,
    // so "x + 0" is rejected even when it folds back to x.
    const bool operand = ParseExpressionWrittenAsOperand(arg);
    if (!operand || !IsVariableArgument(arg))
        CompileError(ecTypeMismatch);
    // The routine receives the variable's address. The parameter's Flag is passed on as SizeCheck.
    arg->AddressWanted = 1;
    arg->SizeCheck = param->Flag;
    CheckVarArgument(param->SymType, arg->ExprType, at);
}

void ParseOneArgument(const TSymbol* param, TExprNode*& args)
{
    // Each argument is appended at the tail, which keeps the list in the same order as the
    // parameters.
    TExprNode** tail = &args;
    while (*tail)
        tail = &(*tail)->Next;
    if (param->SubCode == 1) {
        ParseVarArgument(param, *tail);
    } else {
        ParseExpression(*tail);
        if (!CheckAssignCompatible(param->SymType, *tail))
            CompileError(ecTypeMismatch);
    }
    (*tail)->TargetType = param->SymType;
}

} // namespace

void ParseDesignator(TExprNode*& slot, TSymbol* symbol, TByte addressWanted)
{
    NewExprNode(slot);
    TExprNode* leaf = slot;
    leaf->ExprType = symbol->SymType;
    leaf->Name = symbol->Name;
    leaf->DeclNumber = symbol->DeclNumber;
    leaf->IsLeaf = 1;
    leaf->Level = symbol->Level;
    leaf->AddressWanted = addressWanted;
    switch (symbol->Kind) {
    case skVariable:
    case skParameter:
    case skReserved:
        // Variables of the type ChdevpType are addressed by name plus offset, not through the
        // frame.
        if (symbol->SymType != nullptr && symbol->SymType == Work.ChdevpType)
            DeviceTypedVariable(leaf, symbol);
        else
            FrameVariable(leaf, symbol);
        break;
    case skExternalConst:
        // An external constant has no declaration number and is otherwise a labelled constant like
        // a typed one.
        leaf->DeclNumber = 0;
        [[fallthrough]];
    case skTypedConst:
        leaf->Mode = omLabel;
        MakeIntegerConst(leaf->Offset, 0);
        break;
    case skField:
        // Field and function-result leaves always have AddressWanted cleared, whatever the caller
        // asked.
        leaf->AddressWanted = 0;
        WithField(leaf, symbol);
        break;
    case skFunction:
        leaf->AddressWanted = 0;
        FunctionResult(leaf, symbol);
        break;
    case skNamedVar: NamedVariable(leaf, symbol); break;
    case skDevice:
        leaf->Mode = omRuntime;
        leaf->Name = LowerCase(symbol->Name);
        MakeIntegerConst(leaf->Offset, 0);
        break;
    default: CompileError(ecNotADesignator);
    }
    // Every selector deepens the designator's tree, which the walks over it
    // descend.
    int selectors = 0;
    while (Work.Token == tkPeriod || Work.Token == tkCaret || Work.Token == tkLBracket) {
        // Each selector deepens the tree, so the depth is checked against the expression nesting
        // limit.
        CheckExpressionLevels(++selectors);
        if (slot->ExprType == nullptr)
            CompileError(ecTypeMismatch);
        if (Work.Token == tkPeriod)
            ParseFieldSelector(slot);
        else if (Work.Token == tkCaret)
            ParseDerefSelector(slot);
        else
            ParseIndexSelector(slot);
    }
}

void ParseFieldSelector(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    if (type == nullptr || type->Kind != tyRecord)
        CompileError(ecTypeMismatch);
    // Register names are allowed only while the token after "." is read, and only for fields of
    // the Registers record type.
    Work.AllowRegisterNames = type == Work.RegistersType;
    NextToken();
    Work.AllowRegisterNames = false;
    if (Work.Token != tkIdentifier)
        CompileError(ecUndefinedIdentifier);
    TSymbol* field = nullptr;
    FindSymbolInTree(type->BaseSymbol, field, skField);
    if (field == nullptr)
        CompileError(ecUndefinedIdentifier);
    slot->ExprType = field->SymType;
    // The field's offset joins the last link, so after a "^" it is counted inside the record that
    // was pointed to.
    AddConstantOffset(LastLink(slot)->Offset, field->Level);
    NextToken();
}

void ParseDerefSelector(TExprNode*& slot)
{
    const TTypeDesc* type = slot->ExprType;
    if (type == nullptr || type->Kind != tyPointer)
        CompileError(ecTypeMismatch);
    NextToken();
    // The pointer reaches its base type through a symbol. When no base symbol is set, the pointer
    // cannot be dereferenced.
    if (type->BaseSymbol == nullptr)
        CompileError(ecInvalidPointer);
    slot->ExprType = type->BaseSymbol->SymType;
    AppendIndirectLink(LastLink(slot)->Indirect);
}

void ParseIndexSelector(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    if (type == nullptr || (type->Kind != tyArray && type->Kind != tyString))
        CompileError(ecTypeMismatch);
    // Every index in the list adds to the offset of the same last link, because no new fetch
    // happens between the indexes.
    TExprNode* r = LastLink(slot);
    do
        ParseOneIndex(r, type);
    while (Work.Token == tkComma);
    slot->ExprType = type;
    if (Work.Token != tkRBracket)
        CompileError(ecRightBracketNeeded);
    NextToken();
}

void AppendIndirectLink(TExprNode*& slot)
{
    NewExprNode(slot);
    slot->IsLeaf = 1;
    slot->Mode = omVariable;
    slot->ExprType = Work.IntegerType;
}

TExprNode* LastLink(TExprNode* root)
{
    while (root->Indirect)
        root = root->Indirect;
    return root;
}

void SplitConstantAddend(TExprNode*& index, std::int32_t& c)
{
    c = 0;
    TExprNode* node = index;
    // A pending sign or NOT belongs to the whole sum: nothing can be split.
    if (node == nullptr || node->IsLeaf != 0 || node->Op != tkPlus || node->Pending != 0)
        return;
    const bool leftConstant = IsIntegerConst(node->Left) && node->Left->Pending == 0;
    TExprNode* constant = leftConstant ? node->Left : node->Right;
    if (!IsIntegerConst(constant) || constant->Pending != 0)
        return;
    c = constant->Value.IntValue;
    TExprNode* other = leftConstant ? node->Right : node->Left;
    // The children are detached first, so disposing of the + node and the constant leaves the
    // other operand alive. Both (i + 3) and (3 + i) give c = 3 and index = i.
    node->Left = nullptr;
    node->Right = nullptr;
    DisposeExpression(constant);
    DisposeExpression(index);
    index = other;
}

void ParseOptionalArguments(TSymbol* param, TExprNode*& args)
{
    // When the routine has parameters, "(" is required. When it has none, a "(" is an error.
    if (param != nullptr) {
        if (Work.Token != tkLParen)
            CompileError(ecLeftParenNeeded);
        ParseArgumentList(param, args);
    } else if (Work.Token == tkLParen) {
        CompileError(ecEndOrSemicolonNeeded);
    }
}

void ParseArgumentList(TSymbol* param, TExprNode*& args)
{
    do {
        NextToken();
        // Running out of formals means there are too many arguments. Formals left over after the
        // list mean there are too few.
        if (param == nullptr)
            CompileError(ecSemicolonNeeded);
        ParseOneArgument(param, args);
        param = param->Next;
    } while (Work.Token == tkComma);
    if (param != nullptr)
        CompileError(ecCommaNeeded);
    if (Work.Token != tkRParen)
        CompileError(ecRightParenNeeded);
    NextToken();
}

void MakeCallNode(TSymbol* routine, TExprNode*& slot)
{
    NewExprNode(slot);
    TExprNode* call = slot;
    call->IsLeaf = 1;
    call->Mode = omCall;
    call->ExprType = routine->SymType;
    call->Name = routine->Name;
    call->StdRoutine = static_cast<TStdRoutine>(routine->SubCode);
    call->IoCheck = routine->IoCheck;
    // Only user routines get a declaration number, which is 0 for interrupt procedures. They are
    // also marked global when they are external or declared in an interface.
    if (call->StdRoutine == stNone) {
        call->DeclNumber = routine->Kind == skInterruptProc ? 0 : routine->DeclNumber;
        call->GlobalCall = routine->State == rsExternal || routine->State == rsInterface;
    }
    ParseOptionalArguments(routine->Params, call->Args);
}
