#pragma once
// Designators: a variable name with its field, dereference and index
// selectors becomes a designator leaf (base, offset expressions and a chain
// of pointer fetches); the actual parameters of a call are parsed against
// the routine's formal parameter list.

#include <cstdint>

#include "typedef.h"
#include "varaccess.h"

// The symbol's identifier has been consumed; builds the designator leaf in
// the slot (its previous content is overwritten) and parses the selectors
// that follow.  The address flag goes to AddressWanted.
void ParseDesignator(TExprNode*& slot, TSymbol* symbol, TByte addressWanted);
// One selector each; the current token is ".", "^" or "[".
void ParseFieldSelector(TExprNode*& slot);
void ParseDerefSelector(TExprNode*& slot);
void ParseIndexSelector(TExprNode*& slot);
// Puts a new indirection link (INTEGER, omVariable) into the slot, which is
// the Indirect field of the chain's last link.
void AppendIndirectLink(TExprNode*& slot);
// The last link of the designator's chain (the root when there is none).
TExprNode* LastLink(TExprNode* root);
// Takes an integer constant operand out of a + node at the index's root:
// the node is replaced by its other operand and c is the constant; else c
// is 0 and the tree is unchanged.
void SplitConstantAddend(TExprNode*& index, std::int32_t& c);

// "(" arguments ")" when the routine has formal parameters.
void ParseOptionalArguments(TSymbol* param, TExprNode*& args);
// The current token is "("; parses the arguments and the closing ")".
void ParseArgumentList(TSymbol* param, TExprNode*& args);
// The call leaf of a procedure or function, with its arguments.
void MakeCallNode(TSymbol* routine, TExprNode*& slot);
