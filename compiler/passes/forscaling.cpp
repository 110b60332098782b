// A loop register that the body only uses scaled (multiplied by a constant,
// widened) steps by the scale instead; the scaling passes run from here.
#include "forpasses.h"

#include <cstdint>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "forshape.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "regtrack.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

using namespace forloop;

namespace {

// The scaled use of the loop register r in the body: the line whose
// result is r times m as a long (a multiplication by a constant or a
// widening), which becomes a long move of the stepped register.
struct TScaledUse {
    int Product = -1;       // the mulx or extend line
    int Copy = -1;          // mov.w r,rX in front of it; -1 when none
    int Constant = -1;      // the load of the multiplier; -1 when none or still needed
    int ConstantCopy = -1;  // mov.w rC,rX of the multiplier from another register
    TOperandText Target;    // rX
    std::int64_t Factor = 1;
    bool IsUnsigned = false;
};

// The multiplier of the product line copied into its register from
// another one that a "mov.w #m" in the body loaded: both loads go, the
// constant's own only when nothing else reads that register.
bool MultiplierFromRegister(int top, int last, std::string_view r, TScaledUse& use)
{
    const int copy = FindRegisterLoad(use.Target, use.Product - 1);
    if (copy < top || Line(copy).Opcode != "mov.w" || !IsWorkRegister(Line(copy).Operand1) ||
        Line(copy).Operand1 == r)
        return false;
    for (int n = copy + 1; n < use.Product; ++n)
        if (MentionsOperand(n, use.Target))
            return false;
    const TOperandText c = Line(copy).Operand1;
    use.Constant = ConstantLoad(c, copy, top, use.Factor);
    if (use.Constant < 0)
        return false;
    use.ConstantCopy = copy;
    for (int n = copy + 1; n <= last; ++n)
        if (MentionsOperand(n, c))
            use.Constant = -1;      // the multiplier is read again: its load stays
    return true;
}

bool FindScaledUse(int top, int last, std::string_view r, TScaledUse& use)
{
    int k = top;
    while (k <= last && !MentionsOperand(k, r))
        ++k;
    if (k > last)
        return false;
    const TAsmLine& line = Line(k);
    if (IsMultiply(line.Opcode) && line.Operand1 == r && IsWorkRegister(line.Operand2)) {
        use.Product = k;
        use.Target = line.Operand2;
        use.IsUnsigned = line.Opcode == "mulxu.w";
        use.Constant = ConstantLoad(use.Target, k, top, use.Factor);
        if (use.Constant >= 0)
            return true;
        return MultiplierFromRegister(top, last, r, use);
    }
    if (line.Opcode != "mov.w" || line.Operand1 != r || !IsWorkRegister(line.Operand2) || k + 1 > last)
        return false;
    use.Copy = k;
    use.Target = line.Operand2;
    const TAsmLine& next = Line(k + 1);
    if ((next.Opcode == "exts.l" || next.Opcode == "extu.l") && next.Operand1 == use.Target) {
        use.Product = k + 1;
        use.IsUnsigned = next.Opcode == "extu.l";
        return true;
    }
    // The copy multiplied later by a constant in another register.
    int q = k + 1;
    while (q <= last && !MentionsOperand(q, use.Target))
        ++q;
    if (q > last || !IsMultiply(Line(q).Opcode) || Line(q).Operand2 != use.Target ||
        !IsWorkRegister(Line(q).Operand1))
        return false;
    const TOperandText c = Line(q).Operand1;
    use.Product = q;
    use.IsUnsigned = Line(q).Opcode == "mulxu.w";
    use.Constant = ConstantLoad(c, q, top, use.Factor);
    if (use.Constant < 0)
        return false;
    for (int n = q + 1; n <= last; ++n)
        if (MentionsOperand(n, c))
            use.Constant = -1;      // the multiplier is read again: its load stays
    return true;
}

}  // namespace

// A word loop kept in register r whose body uses r only scaled by a
// constant m (an array index, a widening to LONGINT) steps r by m as a long
// register from start x m to limit x m, and the scaling becomes a move.
void ReduceWordLoopScaling(int s)
{
    if (!RewriteRuns(rwReduceWordLoopScaling))
        return;
    const int a = Work.LineCount - 1;
    if (s < 0 || a - 3 < s || Line(a).Opcode != "ble" || Line(a - 1).Opcode != "cmp.w" ||
        Line(a - 2).Opcode != "inc.w" || Line(a - 2).Operand1 != "#1")
        return;
    const TOperandText r = Line(a - 2).Operand2;
    std::int64_t limit = 0;
    if (!IsWorkRegister(r) || Line(a - 1).Operand2 != r || Line(a - 1).Operand1[0] != '#' ||
        !ReadDecimal(Line(a - 1).Operand1.view().substr(1), limit))
        return;
    const int top = FindLabelledLine(Line(a).Operand1);
    if (top <= s || top > a - 3 || CallOrTrapBetween(top, a))
        return;
    TScaledUse use;
    if (!FindScaledUse(top, a - 3, r, use) || use.Factor < 1 || use.Factor > 32767)
        return;
    for (int k = top; k <= a - 3; ++k)
        if (k != use.Copy && k != use.Product && MentionsOperand(k, r))
            return;
    const int j = FindRegisterLoad(r, top - 1);
    std::int64_t start = 0;
    if (j < s || !(IsClearRegister(j) || (Line(j).Opcode == "mov.w" && Line(j).Operand1[0] == '#' &&
                                          ReadDecimal(Line(j).Operand1.view().substr(1), start))))
        return;
    if (use.IsUnsigned && (start < 0 || limit < 0))
        return;   // the unsigned scaling equals the signed one only for values from 0 up
    if (!ScaledInLongRange(start, use.Factor) || !ScaledInLongRange(limit, use.Factor))
        return;

    const std::int64_t m = use.Factor;
    if (start == 0) {
        Line(j).Opcode = "xor.l";
        Line(j).Operand1 = r;
    } else {
        Line(j).Opcode = "mov.l";
        Line(j).Operand1 = "#" + std::to_string(start * m);
    }
    if (use.Copy >= 0)
        MakeNop(use.Copy);
    if (use.Constant >= 0)
        MakeNop(use.Constant);
    if (use.ConstantCopy >= 0)
        MakeNop(use.ConstantCopy);
    TAsmLine& product = Line(use.Product);
    product.Opcode = "mov.l";
    product.Operand1 = r;
    product.Operand2 = use.Target;
    Line(a - 2).Opcode = m == 1 ? "inc.l" : "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m);
    Line(a - 1).Opcode = "cmp.l";
    Line(a - 1).Operand1 = "#" + std::to_string(limit * m);
    RemoveNops();
}

void ReduceLoopMultiplications(int s)
{
    ReduceWordLoopScaling(s);
    ReduceLoopShift(s);
    ReduceMemoryLoopMultiplication(s);
}
