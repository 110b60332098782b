// CompileExpression and the node dispatcher beneath it.

#include "compileexpr.h"

#include "boolvalue.h"
#include "concat.h"
#include "convert.h"
#include "errors.h"
#include "intops.h"
#include "leafops.h"
#include "nesting.h"
#include "realops.h"
#include "workdef.h"

namespace {

// Makes T the current target type for as long as it lives; the outer
// target applies again afterwards, also when a compile error unwinds.
class TargetScope {
public:
    explicit TargetScope(TTypeDesc* target) : outer_(Work.CurrentTarget) { Work.CurrentTarget = target; }
    ~TargetScope() { Work.CurrentTarget = outer_; }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    TTypeDesc* outer_;
};

bool IsReal(const TTypeDesc* type)
{
    return type != nullptr && type->Kind == tyReal;
}

// Whether a WORD value takes part in a two-byte operator node, directly or
// through two-byte operator nodes below it.
bool HasWordOperand(const TExprNode* node)
{
    if (node->IsLeaf != 0)
        return node->ExprType != nullptr && node->ExprType->Kind == tyWord;
    if (node->ExprType == nullptr || node->ExprType->Size != 2)
        return false;
    return HasWordOperand(node->Left) || HasWordOperand(node->Right);
}

// An integer operator whose value is wanted as a REAL is computed in its own
// type (its registers cannot be REAL wide); ConvertOperand then makes the
// register a real.  A word result that a WORD operand takes part in is
// computed as a LONGINT: neither INTEGER nor WORD holds every value that
// w1 - w2 or i + w can have, and the real gets the exact value, as a
// LONGINT target does.
void CompileIntegerInOwnType(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (HasWordOperand(node))
        node->ExprType = Work.LongintType;
    node->TargetType = node->ExprType;
    node->Left->TargetType = node->ExprType;
    node->Right->TargetType = node->ExprType;
    TargetScope scope(node->ExprType);
    CompileIntegerOp(slot);
}

} // namespace

TOperandText CompileExpression(TExprNode*& slot, TTypeDesc* target)
{
    const ExpressionLevel level;
    if (slot == nullptr)
        return {};
    TargetScope scope(target);
    CompileTree(slot);
    return ConvertOperand(slot, target);
}

void CompileTree(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node->IsLeaf != 0) {
        // A REAL function leaves its result on the stack as a fresh leaf, so a
        // minus over the call is applied here, to the real it left.
        const bool negatedRealCall =
            node->Mode == omCall && node->ExprType == Work.RealType && node->Pending == ufNegate;
        CompileLeaf(slot);
        if (negatedRealCall && slot->Mode == omStacked) {
            slot->Pending = 0;
            FlipStackedRealSign();
        }
        return;
    }
    // An assignment to a REAL widens every operator node of its source, also
    // those that have no REAL form: they get their integer types back.
    if (node->ExprType == Work.RealType && !HasRealForm(node->Op))
        RestoreIntegerTypes(node);
    const TTypeKind kind = node->ExprType != nullptr ? node->ExprType->Kind : tyInteger;
    if (kind != tyBoolean && kind != tyReal && kind != tyString &&
        (IsReal(Work.CurrentTarget) || IsReal(node->TargetType))) {
        CompileIntegerInOwnType(slot);
        return;
    }
    node->Left->TargetType = node->TargetType;
    node->Right->TargetType = node->TargetType;
    switch (kind) {
    case tyBoolean: CompileBooleanOp(slot); return;
    case tyReal: CompileRealOp(slot); return;
    case tyString: CompileConcatenation(slot); return;
    default: CompileIntegerOp(slot); return;
    }
}
