/*
 * Lists the symbols that were never used, when Work.ListUnused is set, as ";#UNUSED" lines in
 * post-order over a symbol tree. Each line is the kind's tag, the name, "." and its DeclNumber,
 * and each one counts as a warning. For example, an unused variable X with DeclNumber 12 gives
 * ";#UNUSED VAR: X.12".
 */
#include "unused.h"

#include <string>
#include <string_view>

#include "buffer.h"
#include "workdef.h"

namespace {

// The listing tag of a kind; empty for kinds that are never listed.
std::string_view UnusedTag(TSymbolKind kind)
{
    switch (kind) {
    case skConstant: return "CST: ";
    case skVariable: return "VAR: ";
    case skParameter: return "PRM: ";
    case skField: return "FLD: ";
    case skProcedure: return "PRC: ";
    case skFunction: return "FUN: ";
    // Interrupt procedures share the procedure tag.
    case skInterruptProc: return "PRC: ";
    default: return {};
    }
}

} // namespace

void ListUnusedSymbols(TSymbol* tree)
{
    if (!tree)
        return;
    ListUnusedSymbols(tree->Left);
    ListUnusedSymbols(tree->Right);
    ListUnusedSymbol(tree);
}

void ListUnusedSymbol(TSymbol* symbol)
{
    // A symbol with DeclNumber 0 is never listed.
    if (!Work.ListUnused || symbol->Used || symbol->DeclNumber == 0)
        return;
    const std::string_view tag = UnusedTag(symbol->Kind);
    if (tag.empty())
        return;
    EmitRawLine(";#UNUSED " + std::string(tag) + symbol->Name.str() + "." +
                std::to_string(symbol->DeclNumber));
    ++Work.WarningCount;
}
