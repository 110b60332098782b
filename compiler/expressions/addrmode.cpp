// Addressing-mode texts: the chain of a designator is walked from its base;
// each link's offset is compiled and combined with the text reached so far
// (the running base), and where another link follows, the pointer at that
// location is loaded into a register.
#include "addrmode.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "buffer.h"
#include "compileexpr.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "keepvalue.h"
#include "nesting.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {


// A text that does not fit an operand would name another place when cut:
// it is refused instead.
void StoreWhole(TOperandText& target, const std::string& text)
{
    if (text.size() > TOperandText::Capacity)
        CompileError(ecTextWouldBeCut);
    target = text;
}

// The same for a text in pieces, joined in place of a heap string: the
// addresses of nearly every variable access are put together so.
void StoreJoined(TOperandText& target, std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    if (size > TOperandText::Capacity)
        CompileError(ecTextWouldBeCut);
    TOperandText joined;
    for (const std::string_view piece : pieces)
        joined += piece;
    target = joined;
}

// "@reg" for a displacement of 0, else "@(n,reg)".
void StoreDisplaced(TOperandText& target, std::string_view n, std::string_view reg)
{
    if (n == "0")
        StoreJoined(target, {"@", reg});
    else
        StoreJoined(target, {"@(", n, ",", reg, ")"});
}

bool IsImmediate(std::string_view text) { return !text.empty() && text.front() == '#'; }
bool IsMemory(std::string_view text) { return !text.empty() && text.front() == '@'; }

// The class of a running base.  A name is never taken for a register for
// containing the letters of one ("0" for level 0, a name such as "f"):
// only the register names themselves are registers.
TOperandClass BaseClass(std::string_view text)
{
    if (IsImmediate(text) || IsMemory(text))
        return OperandKind(text);
    const bool poolOrFrame = text.size() == 2 && text[0] == 'r' && text[1] >= '0' && text[1] <= '6';
    return poolOrFrame || text == "fp" ? ocRegister : ocOther;
}

bool IsRegisterText(std::string_view text) { return BaseClass(text) == ocRegister; }

// An offset as a signed 32-bit value: a negative INTEGER index is
// sign-extended, so that it reaches below the base (an address is added
// modulo 2^32 either way, so BYTE and WORD parts widen as they would).
TOperandText CompileOffset(TExprNode*& offset) { return CompileExpression(offset, Work.LongintType); }

// A label or name moved by the displacement n (a decimal text): "L-2" when
// a constant term is merged, "L+-2" for an offset text.
std::string DisplacedName(std::string_view base, std::string_view n, bool signJoins)
{
    if (base == "0")
        return std::string(n);
    if (n == "0")
        return std::string(base);
    return std::string(base) + (signJoins && n.front() == '-' ? "" : "+") + std::string(n);
}

// The value of a non-constant part as a register or an immediate: a value
// left in memory is loaded first, as only those two can be added.
TOperandText CompileOffsetPart(TExprNode*& part)
{
    TOperandText t = CompileOffset(part);
    if (!IsRegisterText(t) && !IsImmediate(t)) {
        TOperandText reg;
        AllocRegister(reg);
        EmitInstruction("mov.l", t, reg);
        ReleaseHeldRegister(t);
        t = reg;
    }
    return t;
}

// The work register that a register or memory base holds or reaches its
// pointer through; empty for fp and for a label or name.
TOperandText BaseWorkRegister(std::string_view base)
{
    return BaseClass(base) == ocOther ? TOperandText() : RegisterOfOperand(base);
}

// The pointer at a memory base into a register, which is the base from
// now on: only that register has to wait.
void LoadBasePointer(TOperandText& base)
{
    TOperandText pointer;
    AllocRegister(pointer);
    EmitInstruction("mov.l", base, pointer);
    ReleaseHeldRegister(base);
    base = pointer;
}

TOperandText CompileOffsetText(TExprNode*& part, bool registerOrImmediate)
{
    return registerOrImmediate ? CompileOffsetPart(part) : CompileOffset(part);
}

// An offset (or the variable part of one) that calls, compiled while the
// base still needs a work register: the call would overwrite it.  A WITH
// base comes back from its save slot after the offset's code; any other
// base register waits on the stack across the calls.
TOperandText CompileOffsetBesideBase(TExprNode*& part, TOperandText& base, bool registerOrImmediate)
{
    const TOperandText reg = BaseWorkRegister(base);
    if (reg.empty() || !TreeHasCall(part))
        return CompileOffsetText(part, registerOrImmediate);
    if (!IsMemory(base) && IsWithBaseRegister(PoolIndex(reg))) {
        const TOperandText t = CompileOffsetText(part, registerOrImmediate);
        ReloadWithBase(base);
        return t;
    }
    if (IsMemory(base))
        LoadBasePointer(base);
    TKeptValue kept;
    KeepValue(kept, base, true, kmHoldUntilCall);
    const TOperandText t = CompileOffsetText(part, registerOrImmediate);
    TakeBackValue(kept, base, true);
    return t;
}

// A + node below a register or memory base: the variable part is added to
// the base now, the constant part becomes the offset text.
void SplitOffOverBase(TExprNode*& offset, TOperandText& base, TOperandText& offsetText)
{
    TExprNode* node = offset;
    const bool leftConstant = IsIntegerConst(node->Left);
    TExprNode*& constant = leftConstant ? node->Left : node->Right;
    TExprNode*& variable = leftConstant ? node->Right : node->Left;
    TOperandText t = CompileOffsetBesideBase(variable, base, true);
    const bool tRegister = IsRegisterText(t);
    TOperandText reg;
    if (!IsMemory(base)) {
        if (tRegister) {
            EmitInstruction("add.l", base, t);
        } else {
            AllocRegister(reg);
            EmitInstruction("lea", "@(" + t.str().substr(1) + "," + base.str() + ")", reg);
            t = reg;
        }
    } else {
        AllocRegister(reg);
        EmitInstruction("mov.l", base, reg);
        if (tRegister) {
            // The base is added into t's register: its own copy is dead.
            EmitInstruction("add.l", reg, t);
            ReleaseRegister(reg);
        } else {
            StoreWhole(t, "@(" + t.str().substr(1) + "," + reg.str() + ")");
        }
    }
    ReleaseHeldRegister(base);
    base = t;
    offsetText = CompileOffset(constant);
    DisposeExpression(offset);
}

} // namespace

void ReleaseHeldRegister(std::string_view text)
{
    const int n = PoolIndex(RegisterOfOperand(text));
    if (n < 0 || IsRegisterLocked(n) || IsWithBaseRegister(n))
        return;
    ReleaseRegister(text);
}

void CompileVariableAccess(TExprNode*& slot, TOperandText& text)
{
    text.clear();
    if (slot == nullptr)
        return;
    const bool addressWanted = slot->AddressWanted == 1;
    TOperandText base;
    BaseAddressText(slot, base);
    for (TExprNode* link = slot; link != nullptr; link = link->Indirect) {
        TOperandText offsetText;
        SelectorOffset(link->Offset, base, offsetText);
        TOperandText next;
        CombineBaseOffset(link, base, offsetText, next);
        base = next;
    }
    DisposeExpression(slot);
    if (addressWanted)
        AddressOf(base);
    text = base;
}

void BaseAddressText(TExprNode* leaf, TOperandText& text)
{
    switch (leaf->Mode) {
    case omConstant: CompileError(ecStringConstantNotAllowed);
    case omRegister: CompileError(ecRegisterAsDesignator);
    case omLabel: OperandSymbolName(leaf, text); break;
    case omSymbol:
        ReloadWithBase(leaf->Name);
        text = leaf->Name;
        break;
    case omRuntime: StoreWhole(text, "\\" + leaf->Name); break;
    default:
        if (leaf->Level == 0)
            text = "0";
        else if (leaf->Level == 1 && !Work.StackText.empty())
            text = leaf->Name;
        else
            text = "fp";
    }
}

void SelectorOffset(TExprNode*& offset, TOperandText& base, TOperandText& offsetText)
{
    FoldExpression(offset);
    offsetText = "#0";
    if (offset == nullptr)
        return;
    if (offset->IsLeaf != 0 || offset->Op != tkPlus || offset->Pending != 0) {
        offsetText = CompileOffsetBesideBase(offset, base, false);
        return;
    }
    if (BaseClass(base) == ocOther) {
        std::int32_t c = 0;
        if (ExtractConstantTerm(offset, c)) {
            FoldExpression(offset);     // the emptied term is 0 now
            StoreWhole(base, DisplacedName(base, std::to_string(c), true));
        }
        offsetText = CompileOffset(offset);
        return;
    }
    if (IsIntegerConst(offset->Left) || IsIntegerConst(offset->Right))
        SplitOffOverBase(offset, base, offsetText);
    else
        offsetText = CompileOffsetBesideBase(offset, base, false);
}

bool ExtractConstantTerm(TExprNode* tree, std::int32_t& c)
{
    const ExpressionLevel level;
    // A sum under a pending sign or NOT is one value: its terms stay.
    if (tree == nullptr || tree->IsLeaf != 0 || tree->Op != tkPlus || tree->Pending != 0)
        return false;
    const bool leftConstant = IsIntegerConst(tree->Left);
    const bool rightConstant = IsIntegerConst(tree->Right);
    if (leftConstant && rightConstant)
        CompileError(ecBothConstant);
    if (leftConstant || rightConstant) {
        TExprNode* constant = leftConstant ? tree->Left : tree->Right;
        if (constant->Value.IntValue != 0) {
            c = constant->Value.IntValue;
            constant->Value.IntValue = 0;
            return true;
        }
        return ExtractConstantTerm(leftConstant ? tree->Right : tree->Left, c);
    }
    return ExtractConstantTerm(tree->Left, c) || ExtractConstantTerm(tree->Right, c);
}

void CombineBaseOffset(const TExprNode* link, const TOperandText& base, const TOperandText& offsetText,
                       TOperandText& text)
{
    const bool immediate = IsImmediate(offsetText);
    const TOperandText n = immediate ? offsetText.view().substr(1) : std::string_view();
    switch (BaseClass(base)) {
    case ocOther:
        if (!immediate) {
            if (base == "0")
                StoreJoined(text, {"@", offsetText});
            else
                StoreJoined(text, {"@(", base, ",", offsetText, ")"});
            return;
        }
        StoreWhole(text, DisplacedName(base, n, false));
        if (link->Indirect != nullptr) {
            TOperandText reg;
            AllocRegister(reg);
            EmitInstruction("mov.l", text, reg);
            text = reg;
        }
        return;
    case ocRegister:
        if (immediate) {
            StoreDisplaced(text, n, base);
            return;
        }
        break;
    default:
        if (immediate) {
            TOperandText reg;
            FindLoadedRegister(base, reg);
            EmitInstruction("mov.l", base, reg);
            MarkRegisterIdle(base);     // the pointer is in reg now
            StoreDisplaced(text, n, reg);
            return;
        }
        break;
    }
    EmitInstruction("add.l", base, offsetText);
    ReleaseHeldRegister(base);
    TOperandText address("@");
    address += offsetText.view();
    text = address;
}

void FindLoadedRegister(std::string_view m, TOperandText& reg)
{
    if (Work.PendingLabel.empty()) {
        for (int i = Work.LineCount - 1; i >= 0; --i) {
            const TAsmLine& line = ReadLine(i);
            if (line.Opcode == "mov.l") {
                const std::string_view other = line.Operand1 == m ? line.Operand2.view()
                                             : line.Operand2 == m ? line.Operand1.view()
                                                                  : std::string_view();
                const int n = PoolIndex(other);
                if (other.size() == 2 && IsRegisterFree(n)) {
                    MarkRegisterInUse(n);
                    reg = other;
                    return;
                }
            }
            if (!line.Label.empty() && line.Label[0] != '@')
                break;
        }
    }
    AllocRegister(reg);
}

void AddressOf(TOperandText& text)
{
    if (!IsMemory(text)) {
        StoreWhole(text, "#" + text);
        return;
    }
    const std::string_view inner = text.view().substr(1);
    if (IsRegisterText(inner)) {
        text = inner;
        return;
    }
    TOperandText reg;
    AllocRegister(reg);
    EmitInstruction("lea", text, reg);
    // The address is in reg now; a register inside the text is dead.
    ReleaseHeldRegister(text);
    text = reg;
}
