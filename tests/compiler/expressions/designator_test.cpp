// Designator leaves: the base, offset and link chain of each symbol kind
// and selector, the index checks, and the errors of selectors and call
// arguments, as a table of snippets over a few declared names.

#include <gtest/gtest.h>

#include <string>

#include "designator.h"
#include "designator_harness.h"
#include "exprtree.h"
#include "typedenoter.h"

namespace {

std::string TermText(const TExprNode* node)
{
    if (node == nullptr)
        return "nil";
    std::string text = (node->Pending & ufNegate) ? "-" : "";
    if (node->IsLeaf == 0) {
        const char* op = node->Op == tkPlus ? "+" : node->Op == tkStar ? "*" : "?";
        return text + "(" + TermText(node->Left) + op + TermText(node->Right) + ")";
    }
    if (node->Mode == omConstant)
        return text + std::to_string(node->Value.IntValue);
    return text + node->Name.str();
}

// "mode/level/name/wanted [offset] ^[offset] ..." with the result type's size.
std::string ChainText(const TExprNode* leaf)
{
    std::string text = std::to_string(leaf->Mode) + "/" + std::to_string(leaf->Level) + "/" +
                       leaf->Name.str() + "/" + std::to_string(leaf->AddressWanted) + " [" +
                       TermText(leaf->Offset) + "]";
    for (const TExprNode* link = leaf->Indirect; link; link = link->Indirect)
        text += " ^[" + TermText(link->Offset) + "]";
    return text + " size " + (leaf->ExprType ? std::to_string(leaf->ExprType->Size) : "none");
}

struct DesignatorCase {
    const char* source;
    const char* chain;      // ChainText, or "" when error is set
    int error = 0;
    friend void PrintTo(const DesignatorCase& c, std::ostream* os) { *os << c.source; }
};

class DesignatorSnippet : public ::testing::TestWithParam<DesignatorCase> {};

TEST_P(DesignatorSnippet, BuildsChainOrRefuses)
{
    const DesignatorCase& c = GetParam();
    SourceSession session(std::string(DesignatorTypes) + c.source + " ;", 3);
    ASSERT_EQ(OpenDesignatorNames(session), 0);
    TExprNode* tree = nullptr;
    const int error = session.Run([&] {
        TSymbol* symbol = LookupIdentifier(AnyKind);
        ASSERT_NE(symbol, nullptr);
        NextToken();
        ParseDesignator(tree, symbol, 0);
    });
    EXPECT_EQ(error, c.error);
    if (error == 0) {
        EXPECT_EQ(ChainText(tree), c.chain);
        EXPECT_EQ(Work.Token, tkSemicolon);
    }
    DisposeExpression(tree);
}

INSTANTIATE_TEST_SUITE_P(Forms, DesignatorSnippet, ::testing::Values(
    // Frame variables of the routine, of enclosing routines, VAR parameters
    DesignatorCase{"I", "1/3/I/0 [-2] size 2"},
    DesignatorCase{"X", "1/2/X/0 [-8] ^[-6] size 2"},
    DesignatorCase{"G", "1/1/G/0 [-4] ^[-10] size 2"},
    DesignatorCase{"VP", "2/3/VP/0 [8] ^[0] size 2"},
    DesignatorCase{"OUTER", "2/2/OUTER/0 [-8] ^[12] ^[0] size 2"},
    // Labels, names, devices and WITH fields
    DesignatorCase{"TC[2, 0]", "8/1/TC/0 [18] size 2"},
    DesignatorCase{"IORESULT", "9/1/\\ram+16/0 [0] size 2"},
    DesignatorCase{"DATE", "9/-1/\\DATE/0 [0] size 2"},
    DesignatorCase{"UV", "9/2/UV.7/0 [0] size 2"},
    DesignatorCase{"CON", "10/0/con/0 [0] size 2"},
    DesignatorCase{"WF", "9/6/r4/0 [6] size 1"},
    DesignatorCase{"EF", "", 937},
    // Function results: BOOLEAN at 5, other bytes at 4 (as a word), strings beyond the parameters
    DesignatorCase{"FB", "1/3/FB/0 [5] size 1"},
    DesignatorCase{"FC", "1/3/FC/0 [4] size 1"},
    DesignatorCase{"FI", "1/2/FI/0 [-8] ^[4] size 2"},
    DesignatorCase{"FS", "1/3/FS/0 [10] size 11"},
    DesignatorCase{"FN", "", 66}
));

INSTANTIATE_TEST_SUITE_P(Selectors, DesignatorSnippet, ::testing::Values(
    // Elements of records padded to even, the constant part folded into one constant
    DesignatorCase{"RA1[I + 2]", "1/3/RA1/0 [(-56+(4*I))] size 4"},
    DesignatorCase{"RA1[3].B", "1/3/RA1/0 [-50] size 1"},
    DesignatorCase{"M1[I, -2]", "1/3/M1/0 [(-114+(14*I))] size 2"},
    DesignatorCase{"M1[2][I]", "1/3/M1/0 [(-82+(2*I))] size 2"},
    // A negated sum keeps its constant: the minus applies to the whole index
    DesignatorCase{"B1[-(I + 1)]", "1/3/B1/0 [(-(I+1)+-330)] size 1"},
    DesignatorCase{"S[0]", "1/3/S/0 [-124] size 1"},
    DesignatorCase{"S[BV]", "1/3/S/0 [(-124+BV)] size 1"},
    DesignatorCase{"CA1[GREEN]", "1/3/CA1/0 [-338] size 2"},
    DesignatorCase{"B1[SI]", "1/3/B1/0 [(-330+SI)] size 1"},
    DesignatorCase{"P^.B", "1/3/P/0 [-104] ^[2] size 1"},
    DesignatorCase{"PP1^^.A", "1/3/PP1/0 [-108] ^[nil] ^[0] size 2"},
    DesignatorCase{"VALP.B", "2/3/VALP/0 [16] size 1"},
    // Register names are field names only after a REGISTERS record
    DesignatorCase{"RG.R0", "1/3/RG/0 [-350] size 4"},
    DesignatorCase{"RG.CCR", "1/3/RG/0 [-344] size 1"},
    DesignatorCase{"RG.SP", "", 41},
    DesignatorCase{"P^.R0", "", 68},
    // Device-typed variables: by their name and offset
    DesignatorCase{"DV.INPROU", "11/3/dv/0 [-374] size 4"},
    DesignatorCase{"DVP.INPROU", "11/3/dvp/0 [18] ^[4] size 4"},
    // Checks of indexes and selectors
    DesignatorCase{"B1[201]", "", 45},
    // -1 is no BYTE: not range-checked
    DesignatorCase{"B1[-1]", "1/3/B1/0 [-331] size 1"},
    DesignatorCase{"S[11]", "", 45},
    DesignatorCase{"B1[300 + I]", "1/3/B1/0 [(-30+I)] size 1"},
    DesignatorCase{"CA1[0]", "", 44},
    DesignatorCase{"B1[C]", "", 44},
    DesignatorCase{"UP^", "", 81},
    DesignatorCase{"I^", "", 44},
    DesignatorCase{"I.A", "", 44},
    DesignatorCase{"P^.Z", "", 41},
    DesignatorCase{"P^.3", "", 41},
    DesignatorCase{"I[1]", "", 44},
    DesignatorCase{"B1[1, 2]", "", 3},
    DesignatorCase{"B1[1;", "", 9}
));

// A routine of the test with the parameters "name:type:var" in order.
void DeclareRoutine(std::string_view name, std::initializer_list<const char*> params)
{
    TSymbol* routine = Declare(name, skProcedure, "", 4, 0);
    TSymbol** tail = &routine->Params;
    for (std::string_view param : params) {
        const std::size_t colon = param.find(':');
        NewSymbol(*tail);
        (*tail)->Kind = skParameter;
        (*tail)->SymType = TypeNamed(param.substr(colon + 1, param.rfind(':') - colon - 1));
        (*tail)->SubCode = param.back() == 'V' ? 1 : 0;
        (*tail)->Flag = 1;
        tail = &(*tail)->Next;
    }
}

// "VALUE,VAR..." for each argument: its TargetType's size and AddressWanted.
std::string ArgumentsText(const TExprNode* call)
{
    std::string text;
    for (const TExprNode* arg = call->Args; arg; arg = arg->Next)
        text += (text.empty() ? "" : ",") + std::to_string(arg->TargetType ? arg->TargetType->Size : 0) +
                (arg->AddressWanted ? "V" : "") + (arg->SizeCheck ? "c" : "");
    return text;
}

class CallSnippet : public ::testing::TestWithParam<DesignatorCase> {};

TEST_P(CallSnippet, ParsesArgumentsOrRefuses)
{
    const DesignatorCase& c = GetParam();
    SourceSession session(std::string(DesignatorTypes) + c.source + " ;", 3);
    ASSERT_EQ(OpenDesignatorNames(session), 0);
    DeclareRoutine("P0", {});
    DeclareRoutine("P2", {"A:INTEGER:", "B:INTEGER:V"});
    DeclareRoutine("PA", {"A:BA:V"});
    DeclareRoutine("PU", {"A::V"});
    DeclareRoutine("PS", {"A:STRING:V"});
    TExprNode* call = nullptr;
    const int error = session.Run([&] {
        TSymbol* routine = LookupIdentifier(AnyKind);
        ASSERT_NE(routine, nullptr);
        NextToken();
        MakeCallNode(routine, call);
    });
    EXPECT_EQ(error, c.error);
    if (error == 0) {
        EXPECT_EQ(ArgumentsText(call), c.chain);
        EXPECT_EQ(Work.Token, tkSemicolon);
    }
    DisposeExpression(call);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CallSnippet, ::testing::Values(
    DesignatorCase{"P0", ""},
    DesignatorCase{"P0()", "", 14},
    DesignatorCase{"P2", "", 4},
    DesignatorCase{"P2(BV + 1, X)", "2,2Vc"},
    DesignatorCase{"P2(I)", "", 3},
    DesignatorCase{"P2(I, X, I)", "", 1},
    DesignatorCase{"P2(I, X", "", 5},
    DesignatorCase{"P2(C, X)", "", 44},
    // VAR arguments: a designator leaf of the formal's type; "@" admits another type
    DesignatorCase{"P2(I, 5)", "", 41},
    DesignatorCase{"P2(I, X + 1)", "", 44},
    // an operator that folds away still makes an expression, not the variable
    DesignatorCase{"P2(I, X * 1)", "", 44},
    DesignatorCase{"P2(I, X + 0)", "", 44},
    DesignatorCase{"P2(I, X AND X)", "", 44},
    DesignatorCase{"P2(I, INTEGER(X * 1))", "", 44},
    DesignatorCase{"P2(I, INTEGER(X))", "2,2Vc"},
    DesignatorCase{"PU(X DIV 1)", "", 44},
    DesignatorCase{"P2(I, BV)", "", 44},
    DesignatorCase{"P2(I, @BV)", "2,2Vc"},
    DesignatorCase{"P2(I, @X)", "", 76},
    DesignatorCase{"PA(@BV)", "201Vc"},
    DesignatorCase{"PA(@I)", "", 44},
    DesignatorCase{"PA(B1)", "201Vc"},
    DesignatorCase{"PS(S)", "256Vc"},
    DesignatorCase{"PS(@S)", "", 76},
    DesignatorCase{"PU(I)", "0Vc"},
    DesignatorCase{"PU(C)", "", 44}
));

}  // namespace
