// Complementary terms of BOOLEAN conditions: (A AND B) OR NOT A is B OR
// NOT A, so an AND-term that complements the OR's other operand is dropped
// before jumping code is generated.

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "nesting.h"
#include "workdef.h"

namespace {

// True when exactly one of the two nodes carries a pending NOT.
bool OneNot(const TExprNode* a, const TExprNode* b)
{
    return ((a->Pending ^ b->Pending) & ufNot) != 0;
}

bool SameOperands(const TExprNode* a, const TExprNode* b)
{
    return TreesEqual(a->Left, b->Left, true) && TreesEqual(a->Right, b->Right, true);
}

// Operands swapped, as in a < b against b > a.
bool CrossedOperands(const TExprNode* a, const TExprNode* b)
{
    return TreesEqual(a->Left, b->Right, true) && TreesEqual(a->Right, b->Left, true);
}

// De Morgan form: each operand of one node complements an operand of the other, in either order,
// as in A AND B against NOT A OR NOT B.
bool PairwiseComplements(const TExprNode* a, const TExprNode* b)
{
    return (IsComplement(a->Left, b->Left) && IsComplement(a->Right, b->Right)) ||
           (IsComplement(a->Left, b->Right) && IsComplement(a->Right, b->Left));
}

bool IsRelation(TToken op)
{
    // Relies on the relation tokens lying in one run from tkEqual to tkGreaterEqual.
    return op >= tkEqual && op <= tkGreaterEqual;
}

// An AND node with no NOT over it (a NOT would make it an OR).
bool IsPlainAnd(const TExprNode* node)
{
    return node->IsLeaf == 0 && node->Op == tkAnd && (node->Pending & ufNot) == 0;
}

// Walks the AND tree deepest first; an AND node with a term that
// complements the operand is replaced by its other term.
void PruneAndTerms(TExprNode*& slot, const TExprNode* operand)
{
    const ExpressionLevel level;
    TExprNode* node = slot;
    if (!IsPlainAnd(node))
        return;
    // The children are pruned first, so this node tests its terms as they stand after the inner
    // ANDs have shrunk.
    PruneAndTerms(node->Left, operand);
    PruneAndTerms(node->Right, operand);
    // With operand NOT A and the node A AND B, the slot becomes B.
    if (IsComplement(operand, node->Left))
        ReplaceByRight(slot);
    else if (IsComplement(operand, node->Right))
        ReplaceByLeft(slot);
}

} // namespace

TToken NegateRelation(TToken op)
{
    // AND and OR are accepted too, so that IsComplement can negate them for the De Morgan case;
    // any other token is a compile error.
    if (!IsRelation(op) && op != tkAnd && op != tkOr)
        CompileError(ecNoRelation);
    return NegateComparison(op);
}

TToken MirrorComparison(TToken op)
{
    // Gives the relation that holds with the operands swapped: a < b is b > a; =, <>, AND and OR
    // are symmetric.
    switch (op) {
    case tkEqual:
    case tkNotEqual:
    case tkAnd:
    case tkOr: return op;
    case tkLess: return tkGreater;
    case tkGreater: return tkLess;
    case tkLessEqual: return tkGreaterEqual;
    case tkGreaterEqual: return tkLessEqual;
    default:
        CompileError(ecNoRelation);
    }
}

bool IsComplement(const TExprNode* a, const TExprNode* b)
{
    const ExpressionLevel level;
    // A leaf never complements an operator node.
    if (a == nullptr || b == nullptr || (a->IsLeaf != 0) != (b->IsLeaf != 0))
        return false;
    if (a->IsLeaf != 0)
        return OneNot(a, b) && TreesEqual(a, b, false);
    const TToken op = a->Op;
    // = and <> are symmetric, so the operands may stand in either order.
    if (op == tkEqual || op == tkNotEqual) {
        const bool complementOp = (b->Op == op && OneNot(a, b)) || (b->Op == NegateRelation(op) && !OneNot(a, b));
        return complementOp && (SameOperands(a, b) || CrossedOperands(a, b));
    }
    // a < b complements NOT (a < b), the negated relation over the same operands, NOT (b > a), and
    // the negated mirror over the crossed operands.
    if (IsRelation(op)) {
        const TToken mirrored = MirrorComparison(op);
        return (b->Op == op && OneNot(a, b) && SameOperands(a, b)) ||
               (b->Op == NegateRelation(op) && !OneNot(a, b) && SameOperands(a, b)) ||
               (b->Op == mirrored && OneNot(a, b) && CrossedOperands(a, b)) ||
               (b->Op == NegateRelation(mirrored) && !OneNot(a, b) && CrossedOperands(a, b));
    }
    if (op == tkAnd || op == tkOr) {
        return (b->Op == op && OneNot(a, b) && (SameOperands(a, b) || CrossedOperands(a, b))) ||
               (b->Op == NegateRelation(op) && !OneNot(a, b) && PairwiseComplements(a, b));
    }
    return false;
}

void DropComplementTerms(TExprNode*& slot)
{
    const ExpressionLevel level;
    TExprNode* node = slot;
    if (node == nullptr || node->IsLeaf != 0)
        return;
    DropComplementTerms(node->Left);
    DropComplementTerms(node->Right);
    // Only ORs of the predefined BOOLEAN type with no NOT over them qualify; a NOT would make the
    // node an AND.
    if (node->Op != tkOr || node->ExprType != Work.BooleanType || (node->Pending & ufNot) != 0)
        return;
    const bool leftAnd = IsPlainAnd(node->Left);
    const bool rightAnd = IsPlainAnd(node->Right);
    // Each side is pruned against the other, the left against the right as it stands after the
    // right was pruned: (A AND B) OR NOT A becomes B OR NOT A.
    if (rightAnd)
        PruneAndTerms(node->Right, node->Left);
    if (leftAnd)
        PruneAndTerms(node->Left, node->Right);
}
