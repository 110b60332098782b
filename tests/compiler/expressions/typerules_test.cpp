// Type classes, the rule tables of operators, comparisons and assignments,
// and the checks and descriptor operations built on them.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "expr_harness.h"
#include "typerules.h"

namespace {

class TypeRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(s_.SetupError(), 0); }
    void TearDown() override
    {
        for (TExprNode*& node : owned_)
            DisposeExpression(node);
    }

    // An operand of the named type: "[]" is the empty set constructor,
    // "[1]" a set of one BYTE member, "#N" a constant N of INTEGER or
    // LONGINT type, anything else a variable of the type.
    TExprNode* Operand(const std::string& what)
    {
        TExprNode* node = nullptr;
        if (what == "[]" || what == "[1]") {
            NewConstLeaf(node, ckSet, what == "[]" ? nullptr : Work.ByteType);
            node->Value.SetBits[0] = what == "[]" ? 0 : 2;
        } else if (what[0] == '#') {
            MakeIntegerConst(node, std::stoi(what.substr(1)));
        } else {
            node = VariableOperand(s_.Type(what));
            EXPECT_NE(node->ExprType, nullptr) << what;
        }
        owned_.push_back(node);
        return node;
    }

    // A comparison node over two operands, owned by the fixture.
    TExprNode*& Comparison(TExprNode* left, TToken op, TExprNode* right)
    {
        TExprNode*& node = owned_.emplace_back();
        NewExprNode(node);
        node->Op = op;
        node->ExprType = Work.BooleanType;
        node->Left = left;
        node->Right = right;
        return node;
    }

    // Operand, not owned by the fixture: for a node to take over.
    TExprNode* Loose(const std::string& what)
    {
        TExprNode* node = Operand(what);
        owned_.pop_back();
        return node;
    }

    template <typename Step>
    int ErrorOf(Step step)
    {
        return s_.Session().Run(step);
    }

    ExprSession s_;
    std::deque<TExprNode*> owned_;   // references to its elements stay valid
};

// TypeClassOf sorts the kinds into classes: WORD and subranges join INTEGER, ADDRESS joins
// LONGINT, and arrays, records, variants, text and typed files all share the structured class. A
// null type also lands in the structured class, which the rule tables reject, so an operand
// without a type fits no rule.
TEST_F(TypeRulesTest, EveryKindHasItsClassAndNoTypeIsInNoRule)
{
    const struct {
        TTypeKind kind;
        TTypeClass cls;
    } cases[] = {
        {tyBoolean, tcBoolean}, {tyChar, tcChar}, {tyInteger, tcInteger}, {tyWord, tcInteger},
        {tySubrange, tcInteger}, {tyByte, tcByte}, {tyString, tcString}, {tyReal, tcReal},
        {tyLongint, tcLongint}, {tyAddress, tcLongint}, {tyPointer, tcPointer}, {tyEnum, tcEnum},
        {tyArray, tcStructured}, {tyRecord, tcStructured}, {tyVariant, tcStructured},
        {tyText, tcStructured}, {tyFileOf, tcStructured},
    };
    for (const auto& c : cases) {
        // Only Kind is set on a bare stack descriptor, so each expected class must follow from the
        // kind alone.
        TTypeDesc type;
        type.Kind = c.kind;
        EXPECT_EQ(TypeClassOf(&type), c.cls) << int(c.kind);
    }
    EXPECT_EQ(TypeClassOf(nullptr), tcStructured);
}

// One row of the binary table: the two operand types, the operator, and the expected outcome.
struct BinaryCase {
    const char* left;
    TToken op;
    const char* right;
    // "44" is the error number that BinaryResultType raises when the table has no entry for the
    // pair.
    const char* result;     // a type name, or "44"
};

// The table widens where a result could overflow. INTEGER * INTEGER gives LONGINT, but INTEGER +
// INTEGER stays INTEGER, and BYTE * BYTE gives INTEGER while BYTE + BYTE stays BYTE. An operator
// with no table of its own, such as tkEqual here, is looked up in the + table.
TEST_F(TypeRulesTest, BinaryOperatorsTakeTheirResultTypeFromTheTable)
{
    const BinaryCase cases[] = {
        // + and the operators not listed
        {"CHAR", tkPlus, "CHAR", "STRING"}, {"CHAR", tkPlus, "STRING", "STRING"},
        {"STRING", tkPlus, "CHAR", "STRING"}, {"STRING", tkPlus, "STRING", "STRING"},
        {"INTEGER", tkPlus, "BYTE", "INTEGER"}, {"BYTE", tkPlus, "BYTE", "BYTE"},
        {"BYTE", tkPlus, "INTEGER", "INTEGER"}, {"INTEGER", tkPlus, "REAL", "REAL"},
        {"LONGINT", tkPlus, "REAL", "REAL"}, {"BYTE", tkPlus, "LONGINT", "LONGINT"},
        {"LONGINT", tkPlus, "INTEGER", "LONGINT"}, {"WORD", tkPlus, "BYTE", "INTEGER"},
        {"SUB", tkPlus, "SUB", "INTEGER"}, {"ADDRESS", tkPlus, "INTEGER", "LONGINT"},
        {"BOOLEAN", tkPlus, "BOOLEAN", "44"}, {"CHAR", tkPlus, "INTEGER", "44"},
        {"STRING", tkPlus, "BYTE", "44"}, {"INTEGER", tkEqual, "INTEGER", "INTEGER"},
        // -
        {"CHAR", tkMinus, "CHAR", "44"}, {"STRING", tkMinus, "STRING", "44"},
        {"STRING", tkMinus, "CHAR", "44"}, {"BYTE", tkMinus, "BYTE", "BYTE"},
        {"INTEGER", tkMinus, "LONGINT", "LONGINT"}, {"REAL", tkMinus, "BYTE", "REAL"},
        // *
        {"INTEGER", tkStar, "INTEGER", "LONGINT"}, {"INTEGER", tkStar, "BYTE", "INTEGER"},
        {"BYTE", tkStar, "INTEGER", "INTEGER"}, {"BYTE", tkStar, "BYTE", "INTEGER"},
        {"BYTE", tkStar, "LONGINT", "LONGINT"}, {"REAL", tkStar, "LONGINT", "REAL"},
        {"CHAR", tkStar, "CHAR", "44"}, {"BOOLEAN", tkStar, "INTEGER", "44"},
        // DIV MOD SHL SHR
        {"BYTE", tkDiv, "INTEGER", "BYTE"}, {"BYTE", tkMod, "BYTE", "BYTE"},
        {"INTEGER", tkShl, "BYTE", "INTEGER"}, {"BYTE", tkShr, "LONGINT", "LONGINT"},
        {"LONGINT", tkDiv, "BYTE", "LONGINT"}, {"REAL", tkDiv, "INTEGER", "44"},
        {"INTEGER", tkMod, "REAL", "44"}, {"CHAR", tkShl, "BYTE", "44"},
        // AND OR XOR
        {"BOOLEAN", tkAnd, "BOOLEAN", "BOOLEAN"}, {"BYTE", tkOr, "BYTE", "BYTE"},
        {"BYTE", tkXor, "INTEGER", "INTEGER"}, {"INTEGER", tkAnd, "BYTE", "INTEGER"},
        {"LONGINT", tkOr, "BYTE", "LONGINT"}, {"INTEGER", tkXor, "LONGINT", "LONGINT"},
        {"BOOLEAN", tkAnd, "INTEGER", "44"}, {"REAL", tkOr, "REAL", "44"},
        // /
        {"INTEGER", tkSlash, "INTEGER", "REAL"}, {"BYTE", tkSlash, "LONGINT", "REAL"},
        {"REAL", tkSlash, "BYTE", "REAL"}, {"CHAR", tkSlash, "INTEGER", "44"},
        // classes above LONGINT and operands without a type
        {"PINT", tkPlus, "INTEGER", "44"}, {"COLOR", tkPlus, "COLOR", "44"},
        {"INTEGER", tkPlus, "ARR", "44"}, {"[]", tkPlus, "#1", "44"}, {"#1", tkPlus, "[]", "44"},
        {"[1]", tkPlus, "#1", "44"}, {"[]", tkAnd, "[]", "44"},
    };
    // Each case builds fresh operands listed in owned_, so TearDown disposes them even when a
    // check fails.
    for (const BinaryCase& c : cases) {
        TExprNode* left = Operand(c.left);
        TExprNode* right = Operand(c.right);
        TTypeDesc* result = nullptr;
        // result stays nullptr when the step raises an error, so the name is read only on the
        // error-free path.
        const int error = ErrorOf([&] { result = BinaryResultType(left, right, c.op); });
        // Errors and type names are folded into one string, so one column of the table can hold
        // either.
        const std::string outcome = error ? std::to_string(error) : s_.NameOf(result);
        EXPECT_EQ(outcome, c.result) << c.left << " " << OperatorText(c.op) << " " << c.right;
    }
}

// One row of the comparison table: the operand types, the operator, and the error number
// CheckComparison should raise, or 0 when the pair is allowed.
struct CompareCase {
    const char* left;
    TToken op;
    const char* right;
    int error;
};

// Each operator group keeps its own pairs. = and <> accept two pointers, but < does not. INTEGER
// against REAL passes, while REAL against LONGINT fails in both orders. CHAR and STRING may be
// tested for equality but not ordered.
TEST_F(TypeRulesTest, ComparisonsAllowThePairsOfTheirGroup)
{
    const CompareCase cases[] = {
        // = and <>
        {"BOOLEAN", tkEqual, "BOOLEAN", 0}, {"CHAR", tkEqual, "STRING", 0},
        {"STRING", tkNotEqual, "CHAR", 0}, {"STRING", tkEqual, "STRING", 0},
        {"INTEGER", tkEqual, "REAL", 0}, {"BYTE", tkEqual, "LONGINT", 0},
        {"REAL", tkEqual, "BYTE", 0}, {"LONGINT", tkEqual, "INTEGER", 0},
        {"PINT", tkEqual, "PBYTE", 0}, {"POINTER", tkNotEqual, "PINT", 0},
        {"REAL", tkEqual, "LONGINT", 44}, {"LONGINT", tkEqual, "REAL", 44},
        {"CHAR", tkEqual, "INTEGER", 44}, {"BOOLEAN", tkEqual, "INTEGER", 44},
        {"INTEGER", tkEqual, "PINT", 44}, {"ARR", tkEqual, "ARR", 44},
        {"REC", tkEqual, "REC", 44},
        // < <= > >=
        {"CHAR", tkLess, "CHAR", 0}, {"STRING", tkGreater, "STRING", 0},
        {"INTEGER", tkLessEqual, "REAL", 0}, {"SUB", tkGreaterEqual, "WORD", 0},
        {"CHAR", tkLess, "STRING", 44}, {"STRING", tkLess, "CHAR", 44},
        {"PINT", tkLess, "PINT", 44}, {"REAL", tkGreater, "LONGINT", 44},
        // enumerations: the very same descriptor
        {"COLOR", tkEqual, "COLOR", 0}, {"COLOR", tkLess, "COLOR", 0},
        {"COLOR", tkEqual, "SHADE", 44}, {"COLOR", tkEqual, "INTEGER", 44},
        // operands without a type, and set constants outside IN
        {"[]", tkEqual, "[]", 44}, {"#1", tkEqual, "[]", 44}, {"[]", tkLess, "#1", 44},
        {"[1]", tkEqual, "#1", 44}, {"#1", tkEqual, "[1]", 44},
        // IN: the right operand must be a set constructor
        {"INTEGER", tkIn, "[1]", 0}, {"BYTE", tkIn, "[1]", 0}, {"LONGINT", tkIn, "[1]", 0},
        {"CHAR", tkIn, "[1]", 44}, {"REAL", tkIn, "[1]", 44}, {"[1]", tkIn, "[1]", 44},
        {"INTEGER", tkIn, "BYTE", 44}, {"INTEGER", tkIn, "#1", 44},
    };
    for (const CompareCase& c : cases) {
        TExprNode* left = Loose(c.left);
        // The node is a reference into owned_, so CheckComparison can replace the pointer in place
        // and TearDown still disposes whatever the slot holds at the end.
        TExprNode*& node = Comparison(left, c.op, Loose(c.right));
        EXPECT_EQ(ErrorOf([&] { CheckComparison(node); }), c.error)
            << c.left << " " << OperatorText(c.op) << " " << c.right;
    }
}

// For IN, the left type must equal the set's element type exactly: BYTE IN a set of INTEGER and
// CHAR IN a set of BYTE are both rejected.
TEST_F(TypeRulesTest, InTestsCompareWithTheElementTypeOfTheSet)
{
    const struct {
        const char* left;
        const char* element;
        int error;
    } cases[] = {
        {"BOOLEAN", "BOOLEAN", 0}, {"CHAR", "CHAR", 0}, {"COLOR", "COLOR", 0},
        {"COLOR", "SHADE", 44}, {"INTEGER", "CHAR", 44}, {"CHAR", "BYTE", 44},
        {"BYTE", "INTEGER", 44},
    };
    for (const auto& c : cases) {
        TExprNode* set = Loose("[1]");
        // The "[1]" leaf's BYTE type is overwritten, so the set carries the element type under
        // test.
        set->ExprType = s_.Type(c.element);
        TExprNode*& node = Comparison(Loose(c.left), tkIn, set);
        EXPECT_EQ(ErrorOf([&] { CheckComparison(node); }), c.error) << c.left << " IN " << c.element;
    }
}

// Testing membership in the empty set folds the comparison into the BOOLEAN constant FALSE. This
// happens even when the left operand has no type.
TEST_F(TypeRulesTest, InTheEmptySetIsTheConstantFalse)
{
    for (const char* left : {"INTEGER", "[]"}) {
        TExprNode* l = Loose(left);
        TExprNode*& node = Comparison(l, tkIn, Loose("[]"));
        ASSERT_EQ(ErrorOf([&] { CheckComparison(node); }), 0);
        // The slot in owned_ now holds the folded constant that CheckComparison put there, not the
        // comparison node built above.
        ASSERT_TRUE(IsBooleanConst(node));
        EXPECT_EQ(node->Value.Ord, 0);
        EXPECT_EQ(node->ExprType, Work.BooleanType);
    }
}

// One row of the assignment table: a target type, a value operand, and the expected outcome.
struct AssignCase {
    const char* target;     // "nil" for no target type
    const char* value;
    const char* outcome;    // "yes", "no" or an error number
};

// SUB's bounds are 1..10, so the constants #0, #11 and #-1 raise error 45, while #1 and #10 pass.
// A non-constant INTEGER, BYTE or LONGINT value is accepted without a bounds check. Pointers match
// each other or the untyped POINTER. Arrays match by element type, but records match only by
// descriptor.
TEST_F(TypeRulesTest, AssignmentCompatibilityOfEveryTargetKind)
{
    const AssignCase cases[] = {
        {"nil", "REC", "yes"}, {"nil", "[]", "yes"},
        // subranges check constants against their bounds
        {"SUB", "#1", "yes"}, {"SUB", "#10", "yes"}, {"SUB", "#0", "45"}, {"SUB", "#11", "45"},
        {"SUB", "#-1", "45"}, {"SUB", "INTEGER", "yes"}, {"SUB", "BYTE", "yes"},
        {"SUB", "LONGINT", "yes"}, {"SUB", "CHAR", "no"},
        // CHAR takes an enumeration value
        {"CHAR", "COLOR", "yes"}, {"CHAR", "CHAR", "yes"}, {"CHAR", "INTEGER", "no"},
        {"CHAR", "STRING", "no"},
        // LONGINT by kinds
        {"LONGINT", "PINT", "yes"}, {"LONGINT", "WORD", "yes"}, {"LONGINT", "BYTE", "yes"},
        {"LONGINT", "REAL", "no"}, {"LONGINT", "CHAR", "no"},
        // pointers
        {"PINT", "PINT", "yes"}, {"PINT", "PINT2", "yes"}, {"PINT", "POINTER", "yes"},
        {"POINTER", "PBYTE", "yes"}, {"PINT", "PBYTE", "no"}, {"PINT", "INTEGER", "no"},
        // arrays by element type, records only by descriptor
        {"ARR", "ARR2", "yes"}, {"ARR", "ARRB", "no"}, {"ARR", "REC", "no"},
        {"REC", "REC", "yes"}, {"REC", "REC2", "no"},
        // the assignment table
        {"BOOLEAN", "BOOLEAN", "yes"}, {"BOOLEAN", "INTEGER", "no"},
        {"INTEGER", "LONGINT", "yes"}, {"INTEGER", "BYTE", "yes"}, {"BYTE", "INTEGER", "yes"},
        {"INTEGER", "REAL", "no"}, {"INTEGER", "CHAR", "no"}, {"WORD", "LONGINT", "yes"},
        {"STRING", "CHAR", "yes"}, {"STRING", "STRING", "yes"}, {"STRING", "INTEGER", "no"},
        {"REAL", "LONGINT", "yes"}, {"REAL", "BYTE", "yes"}, {"REAL", "CHAR", "no"},
        {"ADDRESS", "INTEGER", "yes"}, {"COLOR", "COLOR", "yes"}, {"COLOR", "SHADE", "no"},
        {"COLOR", "INTEGER", "no"},
        // operands without a type, set constants
        {"INTEGER", "[]", "no"}, {"BYTE", "[1]", "no"}, {"SUB", "[1]", "no"},
        {"LONGINT", "[]", "no"}, {"PINT", "[]", "no"}, {"ARR", "[]", "no"},
    };
    for (const AssignCase& c : cases) {
        const std::string target = c.target;
        // A null target accepts any value, even a record or the empty set.
        TTypeDesc* type = target == "nil" ? nullptr : s_.Type(target);
        // Any name other than "nil" that the session does not know stops the test rather than
        // checking against null.
        ASSERT_TRUE(type || target == "nil") << target;
        TExprNode* value = Operand(c.value);
        bool ok = false;
        // CheckAssignCompatible answers either by a bool or by raising an error. Both are caught,
        // so a case can expect "yes", "no" or an error number.
        const int error = ErrorOf([&] { ok = CheckAssignCompatible(type, value); });
        const std::string outcome = error ? std::to_string(error) : ok ? "yes" : "no";
        EXPECT_EQ(outcome, c.outcome) << c.target << " := " << c.value;
    }
}

// The assignment rule table stops at the pointer class. Enumerations and arrays fail it even when
// paired with themselves, as does a null value type. Those kinds are settled by
// CheckAssignCompatible's own branches, where COLOR := COLOR and ARR := ARR2 succeed.
TEST_F(TypeRulesTest, AssignRuleAllowsNoClassAbovePointer)
{
    EXPECT_TRUE(AssignRuleAllowed(s_.Type("PINT"), s_.Type("PBYTE")));
    EXPECT_FALSE(AssignRuleAllowed(s_.Type("COLOR"), s_.Type("COLOR")));
    EXPECT_FALSE(AssignRuleAllowed(s_.Type("ARR"), s_.Type("ARR")));
    EXPECT_FALSE(AssignRuleAllowed(s_.Type("INTEGER"), nullptr));
}

// OrdinalBounds fills in bounds only for enumerations and subranges. For other types it leaves the
// caller's values as they were, so the INTEGER and CHAR rows expect the -7..7 the loop starts
// with. COLOR spans 0..2 for its three members.
TEST_F(TypeRulesTest, OrdinalBoundsOfEnumerationsAndSubranges)
{
    const struct {
        const char* type;
        std::int32_t low, high;
    } cases[] = {{"COLOR", 0, 2}, {"SUB", 1, 10}, {"INTEGER", -7, 7}, {"CHAR", -7, 7}};
    for (const auto& c : cases) {
        // These start values let the test see that OrdinalBounds left them untouched.
        std::int32_t low = -7;
        std::int32_t high = 7;
        OrdinalBounds(s_.Type(c.type), low, high);
        EXPECT_EQ(low, c.low) << c.type;
        EXPECT_EQ(high, c.high) << c.type;
    }
}

// What a variable of the type holds: a subrange is stored as an INTEGER,
// whatever its bounds.
TEST_F(TypeRulesTest, ValuesATypeHolds)
{
    // TypeValues gives the storage range. CHAR and COLOR span a byte, BOOLEAN spans 0..1, and
    // pointers span the full 32-bit range.
    const struct {
        const char* type;
        std::int64_t low, high;
    } cases[] = {{"BYTE", 0, 255},           {"CHAR", 0, 255},
                 {"COLOR", 0, 255},          {"BOOLEAN", 0, 1},
                 {"INTEGER", -32768, 32767}, {"SUB", -32768, 32767},
                 {"WORD", 0, 65535},         {"LONGINT", INT32_MIN, INT32_MAX},
                 {"PINT", INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        std::int64_t low = 0;
        std::int64_t high = 0;
        TypeValues(s_.Type(c.type), low, high);
        EXPECT_EQ(low, c.low) << c.type;
        EXPECT_EQ(high, c.high) << c.type;
    }
}

// ElementSize gives 4 for a pointer, the element's size for an array (2 for ARR, 1 for ARRB), 1
// for STRING, and the full size for REAL and LONGINT.
TEST_F(TypeRulesTest, ElementSizes)
{
    const struct {
        const char* type;
        std::int32_t size;
    } cases[] = {{"PINT", 4}, {"ARR", 2}, {"ARRB", 1}, {"STRING", 1}, {"REAL", 6}, {"LONGINT", 4},
                 {"REC", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(ElementSize(s_.Type(c.type)), c.size) << c.type;
}

// The expected 16 is traced from the list: the BYTE takes 2, the REAL 6, the VAR STRING 4 as an
// address, and the ARRB 4.
TEST_F(TypeRulesTest, ParameterListSizeCountsVarParametersAsAddresses)
{
    TSymbol params[4];
    const struct {
        const char* type;
        TByte var;
    } list[] = {{"BYTE", 0}, {"REAL", 0}, {"STRING", 1}, {"ARRB", 0}};
    for (int i = 0; i < 4; ++i) {
        params[i].SymType = s_.Type(list[i].type);
        // SubCode 1 marks the parameter as VAR, so it is counted as an address.
        params[i].SubCode = list[i].var;
        // The symbols are chained through Next, and the last one ends the chain with null.
        params[i].Next = i < 3 ? &params[i + 1] : nullptr;
    }
    EXPECT_EQ(ParamListSize(&params[0]), 2 + 6 + 4 + 4);
    // An empty list sums to 0.
    EXPECT_EQ(ParamListSize(nullptr), 0);
}

// The search takes its name from Work.TokenName rather than an argument. Looking for GREEN as a
// type must leave found equal to the constant found before.
TEST_F(TypeRulesTest, FindSymbolInTreeMatchesNameAndKind)
{
    // The level's tree holds the declared types and the enumeration members.
    TSymbol* root = Work.SymbolTrees[Work.ScopeLevel];
    TSymbol* found = nullptr;
    Work.TokenName = "GREEN";
    FindSymbolInTree(root, found, skConstant);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, "GREEN");
    TSymbol* kept = found;
    FindSymbolInTree(root, found, skType);
    EXPECT_EQ(found, kept);
    Work.TokenName = "ARR2";
    FindSymbolInTree(root, found, skType);
    EXPECT_EQ(found->Name, "ARR2");
}

} // namespace
