// Operand conversion: the root leaf of a compiled expression finished for
// the type its user wants.  A pending minus or NOT is applied at the width
// the value ends at, after any widening, except a one-byte value's NOT
// wanted as an INTEGER, which is the byte's NOT widened.

#include "convert.h"

#include <string>

#include "boolvalue.h"
#include "constdata.h"
#include "decimaltext.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "real48.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// A constant operand of a 2-byte target: -32768 (INTEGER) up to 65535 (WORD).
constexpr std::int32_t LowestWordConstant = -32768;
constexpr std::int32_t HighestWordConstant = 65535;

bool IsLongTarget(const TTypeDesc* type)
{
    // A pointer constant (NIL, a cast address) is a 4-byte value like LONGINT.
    return type == Work.LongintType || type == Work.AddressType ||
           (type != nullptr && type->Kind == tyPointer);
}

TOperandText Immediate(std::int64_t value)
{
    TOperandText text("#");
    text += TDecimalText(value).view();
    return text;
}

// ----------------------------------------- register conversion lines

struct TRegisterConversion {
    const TExprNode* leaf;
    TOperandText reg;

    void Emit(std::string_view opcode, std::string_view operand1 = {}) const
    {
        if (operand1.empty())
            EmitInstruction(opcode, reg.view(), "");
        else
            EmitInstruction(opcode, operand1, reg.view());
    }
    // The pending minus or NOT at the width (".b", ".w" or ".l").
    void Pending(std::string_view width) const
    {
        if (leaf->Pending == ufNegate)
            Emit(std::string("neg") + std::string(width));
        else if (leaf->Pending == ufNot)
            Emit(std::string("not") + std::string(width));
    }
    void ExtendUnlessWord() const
    {
        if (leaf->RegSize != 2)
            Emit("extu.w");
    }
    void And255() const { Emit("and.l", "#255"); }
    // The long in the register replaced by a 6-byte real on the stack.
    void PushReal() const
    {
        EmitInstruction("mov.l", reg.view(), "@-sp");
        EmitInstruction("bsr", "\\int2r", "");
    }
};

void ByteRow(const TRegisterConversion& c, TSizeClass to)
{
    switch (to) {
    case scByte: c.Pending(".b"); return;
    case scInteger:
        // The byte's own NOT, then widened (NOT of 5 gives 250); a minus is
        // taken after widening, so that it gives the negative INTEGER.
        if (c.leaf->Pending == ufNot) {
            c.Pending(".b");
            c.ExtendUnlessWord();
        } else {
            c.ExtendUnlessWord();
            c.Pending(".w");
        }
        return;
    case scWord: c.Emit("extu.w"); c.Pending(".w"); return;
    case scLongint: case scAddress: c.And255(); c.Pending(".l"); return;
    case scPointer: c.And255(); return;        // a cast to a pointer
    case scReal: c.And255(); c.Pending(".l"); c.PushReal(); return;
    case scOther: c.Pending(".b"); return;     // a cast to an enumeration
    default: CompileError(ecNoConversion);
    }
}

void IntegerRow(const TRegisterConversion& c, TSizeClass to)
{
    c.Pending(".w");
    switch (to) {
    case scLongint: c.Emit("exts.l"); return;
    case scAddress: c.Emit("extu.l"); return;
    case scReal: c.Emit("exts.l"); c.PushReal(); return;
    default: return;
    }
}

void WordRow(const TRegisterConversion& c, TSizeClass to)
{
    switch (to) {
    case scLongint: case scAddress: c.Emit("extu.l"); c.Pending(".l"); return;
    case scReal: c.Emit("extu.l"); c.Pending(".l"); c.PushReal(); return;
    default: c.Pending(".w"); return;
    }
}

void LongintRow(const TRegisterConversion& c, TSizeClass to)
{
    if (to == scOther)
        CompileError(ecNoConversion);
    c.Pending(".l");
    if (to == scReal)
        c.PushReal();
}

void AddressRow(TSizeClass to)
{
    if (to == scReal || to == scOther)
        CompileError(ecNoConversion);
}

void PointerRow(TSizeClass to)
{
    if (to == scByte || to == scAddress || to == scReal || to == scOther)
        CompileError(ecNoConversion);
}

// Enumerations (one byte) and 2-byte values of other kinds, widened to
// their target's width like a byte or a WORD.
void OtherRow(const TRegisterConversion& c, TSizeClass to)
{
    switch (to) {
    case scPointer: case scReal: CompileError(ecNoConversion);
    case scInteger: case scWord: c.ExtendUnlessWord(); return;
    case scLongint: case scAddress:
        if (c.leaf->RegSize == 2)
            c.Emit("extu.l");
        else
            c.And255();
        return;
    default: return;
    }
}

} // namespace

TSizeClass SizeClass(TTypeKind kind)
{
    switch (kind) {
    case tyChar: case tyByte: return scByte;
    case tyInteger: return scInteger;
    case tyWord: return scWord;
    case tyLongint: return scLongint;
    case tyAddress: return scAddress;
    case tyPointer: return scPointer;
    case tyReal: return scReal;
    default: return scOther;
    }
}

TSizeClass TypeSizeClass(const TTypeDesc* type)
{
    if (type->Kind == tySubrange)
        return type->Size == 1 ? scByte : scInteger;
    return SizeClass(type->Kind);
}

TOperandText ConstantOperandText(TExprNode* leaf)
{
    const TTypeDesc* type = leaf->ExprType;
    const TConstValue& value = leaf->Value;
    switch (value.Kind) {
    case ckInteger: {
        const std::int32_t v = value.IntValue;
        if (IsLongTarget(type))
            return Immediate(v);
        if (v > HighestWordConstant || v < LowestWordConstant)
            CompileError(ecConstantOutOfRange);
        const std::int32_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) & 0xFFFFu);
        if (type == Work.WordType)
            return Immediate(low);
        return Immediate(v < 0 ? low - 65536 : low);
    }
    case ckReal:
        EmitInstruction("bsr", "\\lodri", "");
        EmitRealData(value.RealValue);
        return {};
    case ckBoolean: return Immediate(value.Ord != 0 ? 1 : 0);
    case ckChar: return Immediate(value.Ord);
    default: CompileError(ecNoImmediate);
    }
}

TOperandText ConvertRegister(TExprNode* leaf, TTypeDesc* target)
{
    TRegisterConversion c{leaf, {}};
    RegisterName(leaf->RegNumber, c.reg);
    if (target == nullptr || leaf->ExprType == nullptr)
        return c.reg;
    const TSizeClass to = TypeSizeClass(target);
    switch (TypeSizeClass(leaf->ExprType)) {
    case scByte: ByteRow(c, to); break;
    case scInteger: IntegerRow(c, to); break;
    case scWord: WordRow(c, to); break;
    case scLongint: LongintRow(c, to); break;
    case scAddress: AddressRow(to); break;
    case scPointer: PointerRow(to); break;
    case scReal: if (to != scReal) CompileError(ecNoConversion); break;
    case scOther: OtherRow(c, to); break;
    }
    if (to == scReal)
        return {};
    return c.reg;
}

namespace {

TOperandText ConvertConstant(TExprNode* leaf, TTypeDesc* target)
{
    ApplyPendingUnary(leaf);
    if (target == nullptr)
        return ConstantOperandText(leaf);
    TConstValue& value = leaf->Value;
    if (value.Kind == ckInteger && target == Work.RealType) {
        value.RealValue = IntegerToReal48(value.IntValue);
        value.Kind = ckReal;
    } else if (value.Kind == ckInteger && target == Work.ByteType) {
        value.IntValue &= 0xFF;
    }
    leaf->ExprType = target;
    return ConstantOperandText(leaf);
}

// A value on the stack: a real wanted as an integer comes back in r0, which
// is marked in use so that the caller's own code (an address of the place
// the value goes to) is not given r0 while it still holds the value.
TOperandText ConvertStacked(TTypeDesc* target)
{
    if (target == nullptr)
        return {};
    switch (target->Kind) {
    case tyInteger: case tyByte: case tyLongint: case tyAddress:
        EmitInstruction("bsr", "\\r2int", "");
        MarkRegisterInUse(0);
        return TOperandText("r0");
    default:
        return {};
    }
}

} // namespace

TOperandText ConvertOperand(TExprNode*& slot, TTypeDesc* target)
{
    TExprNode* leaf = slot;
    TOperandText text;
    if (leaf->ExprType == Work.BooleanType || leaf->Mode == omFlags) {
        text = BooleanLeafText(slot);
        if (slot->Mode == omRegister && slot->RegSize == 1 && target != nullptr && target->Size == 2)
            EmitInstruction("extu.w", text, "");
        DisposeExpression(slot);
        return text;
    }
    switch (leaf->Mode) {
    case omConstant: text = ConvertConstant(leaf, target); break;
    case omRegister: text = ConvertRegister(leaf, target); break;
    case omStacked: text = ConvertStacked(target); break;
    case omLabel: text = leaf->Name; break;
    default: CompileError(ecUnfinishedLeaf);
    }
    DisposeExpression(slot);
    return text;
}
