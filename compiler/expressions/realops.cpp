// REAL arithmetic through the run-time library.  Each routine replaces the
// two reals on top of the stack, left below right, by one.

#include "realops.h"

#include <string_view>

#include "compileexpr.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "nesting.h"
#include "regpool.h"
#include "typerules.h"
#include "workdef.h"

namespace {

// Applies the bit instruction to the sign of the real on top of the stack.
void EditStackedRealSign(std::string_view bitOpcode)
{
    TOperandText reg;
    AllocRegister(reg);
    EmitInstruction("mov.b", "@(1,sp)", reg.view());
    EmitInstruction(bitOpcode, "#7", reg.view());
    EmitInstruction("mov.b", reg.view(), "@(1,sp)");
    ReleaseRegister(reg.view());
}

} // namespace

void FlipStackedRealSign() { EditStackedRealSign("bnot"); }

void ClearStackedRealSign() { EditStackedRealSign("bclr"); }

bool HasRealForm(TToken op)
{
    return op == tkPlus || op == tkMinus || op == tkStar || op == tkSlash;
}

TTypeDesc* RestoreIntegerTypes(TExprNode* node)
{
    const ExpressionLevel level;
    if (node->IsLeaf != 0)
        return node->ExprType;
    RestoreIntegerTypes(node->Left);
    RestoreIntegerTypes(node->Right);
    const bool realOperand =
        node->Left->ExprType == Work.RealType || node->Right->ExprType == Work.RealType;
    if (node->ExprType == Work.RealType && !realOperand) {
        // The type the operator had before it was widened: the rules give it
        // again from the operand types.
        node->ExprType = BinaryResultType(node->Left, node->Right, node->Op);
        node->TargetType = node->ExprType;
    }
    return node->ExprType;
}

void CompileRealOp(TExprNode*& slot)
{
    TExprNode* node = slot;
    const bool negate = node->Pending == ufNegate;
    CompileExpression(node->Left, Work.RealType);
    CompileExpression(node->Right, Work.RealType);
    switch (node->Op) {
    case tkPlus: EmitInstruction("bsr", "\\add40", ""); break;
    case tkMinus: EmitInstruction("bsr", "\\sub40", ""); break;
    case tkStar: EmitInstruction("bsr", "\\mul40", ""); break;
    case tkSlash: case tkDiv: EmitInstruction("bsr", "\\div40", ""); break;
    default: CompileError(ecNoRealOperator);
    }
    MakeStackedLeaf(slot, Work.RealType);
    if (negate)
        FlipStackedRealSign();
}
