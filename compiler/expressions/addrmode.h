#pragma once
// Addressing-mode texts: a designator leaf becomes one operand text in the
// assembler's syntax (@(-6,fp), @(4,r1), @r2, a label with a displacement,
// or "#" and a label or a register when the address itself is wanted), and
// the instructions that text needs are emitted.

#include <cstdint>
#include <string_view>

#include "operands.h"
#include "typedef.h"

// The text of the designator in the slot, its code emitted; the whole chain
// is disposed.  An empty slot gives the empty text.
void CompileVariableAccess(TExprNode*& slot, TOperandText& text);
// The text of the root's base: the frame pointer, a label, a name.
void BaseAddressText(TExprNode* leaf, TOperandText& text);
// Compiles one link's offset; a constant part may be merged into the base.
void SelectorOffset(TExprNode*& offset, TOperandText& base, TOperandText& offsetText);
// The location the link reaches from the base and its offset text.
void CombineBaseOffset(const TExprNode* link, const TOperandText& base,
                       const TOperandText& offsetText, TOperandText& text);
// The text of the location's address.
void AddressOf(TOperandText& text);
// Takes a nonzero constant term out of a tree of + nodes (its leaf becomes
// 0); false when there is none.
bool ExtractConstantTerm(TExprNode* tree, std::int32_t& c);
// Frees the register the text names, unless it is locked or a WITH base
// (whoever locked it still relies on it).
void ReleaseHeldRegister(std::string_view text);
// The register for a load of the pointer at memory text m: one that a
// buffered "mov.l" already moved that pointer to or from, when it is free.
void FindLoadedRegister(std::string_view m, TOperandText& reg);
