// Expression trees: constant and result leaves, pending unary operators,
// comparison complements, deep copies, structural equality and disposal.

#include <climits>

#include "../frame/emit_fixture.h"
#include "exprtree.h"
#include "workdef.h"

namespace {

// Fixture that puts its own type descriptors into Work, so a test can compare a node's ExprType
// with the address of a member such as integerType_. Trees passed to Own are disposed by the
// destructor, which gtest runs after TearDown.
class ExprTreeTest : public EmitFixture {
protected:
    // Saves Work's six type pointers, gives each fixture descriptor its kind and byte size,
    // installs them and empties StackText. Constants built afterwards take their types from these
    // pointers.
    void SetUp() override
    {
        EmitFixture::SetUp();
        // TearDown restores from these indices, so this order must match it.
        saved_ = {Work.IntegerType, Work.LongintType, Work.BooleanType, Work.RealType, Work.ByteType,
                  Work.CharType};
        // Each entry binds a reference, so the loop writes kind and size straight into the fixture
        // members. The sizes matter: a LONGINT register leaf gets RegSize 4.
        const struct {
            TTypeDesc& type;
            TTypeKind kind;
            std::int32_t size;
        } types[] = {{integerType_, tyInteger, 2}, {longintType_, tyLongint, 4}, {booleanType_, tyBoolean, 1},
                     {realType_, tyReal, 6},       {byteType_, tyByte, 1},       {charType_, tyChar, 1}};
        for (const auto& t : types) {
            t.type.Kind = t.kind;
            t.type.Size = t.size;
        }
        Work.IntegerType = &integerType_;
        Work.LongintType = &longintType_;
        Work.BooleanType = &booleanType_;
        Work.RealType = &realType_;
        Work.ByteType = &byteType_;
        Work.CharType = &charType_;
        // TreesEqual compares level-1 variables by name only once StackText is set, so each test
        // starts with it empty.
        Work.StackText.clear();
    }

    // Restores Work's descriptors in the order SetUp saved them, before the base fixture tears
    // down.
    void TearDown() override
    {
        Work.IntegerType = saved_[0];
        Work.LongintType = saved_[1];
        Work.BooleanType = saved_[2];
        Work.RealType = saved_[3];
        Work.ByteType = saved_[4];
        Work.CharType = saved_[5];
        Work.StackText.clear();
        EmitFixture::TearDown();
    }

    // Links one string piece per text, in list order, through a pointer to the last Next field; an
    // empty list gives nullptr. The caller owns the chain, which FlattenStringConst frees.
    static TStringPiece* Pieces(std::initializer_list<const char*> texts)
    {
        TStringPiece* first = nullptr;
        TStringPiece** end = &first;
        for (const char* text : texts) {
            *end = NewStringPiece(text);
            end = &(*end)->Next;
        }
        return first;
    }

    // A designator leaf of the mode at the level, at the frame offset.
    TExprNode* Leaf(TOperandMode mode, const char* name, std::int32_t offset = 0, int level = 2)
    {
        // NewExprNode fills the slot passed by reference; the leaf always gets INTEGER as its
        // type, whatever the mode.
        TExprNode* leaf = nullptr;
        NewExprNode(leaf);
        leaf->IsLeaf = 1;
        leaf->Mode = mode;
        leaf->Name = name;
        leaf->Level = level;
        leaf->ExprType = &integerType_;
        // The frame offset is its own integer constant node under Offset. Tests that want a leaf
        // without one dispose it, which nulls the field.
        MakeIntegerConst(leaf->Offset, offset);
        return leaf;
    }

    // Nameless level-2 variables, so two of them differ only by offset, as in the "offsets"
    // equality case.
    TExprNode* Var(std::int32_t offset) { return Leaf(omVariable, "", offset); }

    // A BOOLEAN leaf that PushNotInward cannot rewrite, so a NOT pushed onto it stays pending.
    TExprNode* BoolVar(std::int32_t offset)
    {
        TExprNode* leaf = Var(offset);
        leaf->ExprType = &booleanType_;
        return leaf;
    }

    // Tests Own only the root of such a node, so disposing the root has to free both operands.
    static TExprNode* Node(TToken op, TExprNode* left, TExprNode* right, TTypeDesc* type)
    {
        TExprNode* node = nullptr;
        NewExprNode(node);
        node->Op = op;
        node->Left = left;
        node->Right = right;
        node->ExprType = type;
        return node;
    }

    // MakeIntegerConst picks INTEGER for -32768..65535 and LONGINT otherwise, as the first test
    // checks.
    TExprNode* Int(std::int32_t value)
    {
        TExprNode* leaf = nullptr;
        MakeIntegerConst(leaf, value);
        return leaf;
    }

    // Frees the trees when the test ends.
    TExprNode* Own(TExprNode* tree)
    {
        // Returns the vector element. Callers that pass owned_.back() by reference to a function
        // that replaces the tree leave the replacement in owned_, so the replacement is what gets
        // disposed.
        owned_.push_back(tree);
        return owned_.back();
    }

    // Each entry is a slot that helpers may overwrite in place; whatever it holds at the end is
    // disposed.
    std::vector<TExprNode*> owned_;
    TTypeDesc integerType_, longintType_, booleanType_, realType_, byteType_, charType_;

private:
    // Iterates by reference because DisposeExpression takes the slot and sets it to nullptr.
    void DisposeOwned()
    {
        for (TExprNode*& tree : owned_)
            DisposeExpression(tree);
    }

public:
    ~ExprTreeTest() override { DisposeOwned(); }

private:
    // Work's pointers as found before SetUp, in the order INTEGER, LONGINT, BOOLEAN, REAL, BYTE,
    // CHAR.
    std::array<TTypeDesc*, 6> saved_{};
};

// Both the signed and the unsigned 16-bit ranges count as INTEGER, and one step past either end is
// LONGINT; the value itself is never altered.
TEST_F(ExprTreeTest, IntegerConstantsAreIntegerUpTo65535AndDownToMinus32768)
{
    const struct {
        std::int32_t value;
        bool integer;
    } cases[] = {{65535, true}, {65536, false}, {-32768, true}, {-32769, false}, {0, true}};
    // One slot serves every case: MakeIntegerConst is handed the previous leaf each time, and the
    // slot is disposed once at the end.
    TExprNode* slot = nullptr;
    for (const auto& c : cases) {
        MakeIntegerConst(slot, c.value);
        EXPECT_TRUE(IsIntegerConst(slot));
        EXPECT_EQ(slot->Value.IntValue, c.value);
        EXPECT_EQ(slot->ExprType, c.integer ? Work.IntegerType : Work.LongintType) << c.value;
    }
    DisposeExpression(slot);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ExprTreeTest, BooleanAndRealConstants)
{
    TExprNode* slot = nullptr;
    MakeBooleanConst(slot, 1);
    EXPECT_TRUE(IsBooleanConst(slot));
    EXPECT_EQ(slot->Value.Ord, 1);
    EXPECT_EQ(slot->ExprType, Work.BooleanType);
    const TReal48 pi{0x82, 0x21, 0xa2, 0xda, 0x0f, 0x49};
    // MakeRealConst reuses the boolean's slot; the result is a constant leaf, yet not an integer
    // constant.
    MakeRealConst(slot, pi);
    EXPECT_TRUE(IsConstLeaf(slot));
    EXPECT_FALSE(IsIntegerConst(slot));
    EXPECT_EQ(slot->Value.Kind, ckReal);
    EXPECT_EQ(slot->Value.RealValue, pi);
    EXPECT_EQ(slot->ExprType, Work.RealType);
    DisposeExpression(slot);
    // IsConstLeaf accepts nullptr and answers false.
    EXPECT_FALSE(IsConstLeaf(nullptr));
}

// Pieces of 8 and 2 characters join to ten. The chain is freed and the pointer nulled, so a second
// call sees no chain and yields empty text.
TEST_F(ExprTreeTest, FlattenStringConstJoinsAndFreesThePieces)
{
    TStringPiece* pieces = Pieces({"ABCDEFGH", "IJ"});
    String255 text;
    FlattenStringConst(pieces, text);
    EXPECT_EQ(text, "ABCDEFGHIJ");
    EXPECT_EQ(pieces, nullptr);
    FlattenStringConst(pieces, text);
    EXPECT_TRUE(text.empty());
}

// 40 pieces of 8 characters make 320; the text stops at 255, yet the whole chain is still freed.
TEST_F(ExprTreeTest, FlattenStringConstStopsAt255Characters)
{
    TStringPiece* pieces = nullptr;
    TStringPiece** end = &pieces;
    for (int i = 0; i < 40; ++i) {      // 320 characters
        *end = NewStringPiece("ABCDEFGH");
        end = &(*end)->Next;
    }
    String255 text;
    FlattenStringConst(pieces, text);
    EXPECT_EQ(text.view().size(), 255u);
    EXPECT_EQ(pieces, nullptr);
}

// ApplyPendingUnary folds the flags into the value and retypes it. An INTEGER-typed result in
// 0..255 becomes BYTE, and 256 stays INTEGER. NOT keeps a BYTE a BYTE, while a nonzero negated
// BYTE becomes INTEGER. A result outside -32768..65535 becomes LONGINT, and a LONGINT with no
// flags keeps its type.
TEST_F(ExprTreeTest, PendingUnaryFoldsIntoIntegerConstants)
{
    const struct {
        std::int32_t value;
        TTypeDesc* type;
        TByte pending;
        std::int32_t result;
        TTypeDesc* resultType;
    } cases[] = {
        {5, &integerType_, ufNegate, -5, &integerType_},
        {-5, &integerType_, ufNegate, 5, &byteType_},
        {0, &integerType_, ufNot, -1, &integerType_},
        {5, &byteType_, ufNot, -6, &byteType_},         // low byte 250
        // a BYTE negated has left the bytes: the INTEGER of its value
        {12, &byteType_, ufNegate, -12, &integerType_},
        {255, &byteType_, ufNegate, -255, &integerType_},
        {0, &byteType_, ufNegate, 0, &byteType_},
        {200, &integerType_, 0, 200, &byteType_},
        {256, &integerType_, 0, 256, &integerType_},
        {100, &longintType_, 0, 100, &longintType_},
        {5, &integerType_, ufNegate | ufNot, 4, &byteType_},   // NOT (-5)
        // out of the INTEGER range: LONGINT, not a BYTE or INTEGER of another value
        {65535, &integerType_, ufNegate, -65535, &longintType_},
        {40000, &integerType_, ufNegate, -40000, &longintType_},
        {65535, &integerType_, ufNot, -65536, &longintType_},
        {-32768, &integerType_, ufNegate, 32768, &integerType_},
        {INT_MIN, &longintType_, ufNegate, INT_MIN, &longintType_},
        {INT_MAX, &longintType_, ufNot, INT_MIN, &longintType_},
    };
    // Worked examples: 5 with both flags is NOT(-5) = 4, which fits a byte. 65535 under NOT is
    // -65536, out of range, so LONGINT. In LONGINT, -INT_MIN and NOT INT_MAX both wrap to INT_MIN
    // in 32 bits.
    for (const auto& c : cases) {
        TExprNode* leaf = Own(Int(c.value));
        leaf->ExprType = c.type;
        leaf->Pending = c.pending;
        ApplyPendingUnary(leaf);
        EXPECT_EQ(leaf->Value.IntValue, c.result) << c.value << " flags " << int(c.pending);
        EXPECT_EQ(leaf->ExprType, c.resultType) << c.value << " flags " << int(c.pending);
        // Pending is cleared for every integer constant, whatever flags it had.
        EXPECT_EQ(leaf->Pending, 0);
    }
}

TEST_F(ExprTreeTest, PendingUnaryOnRealBooleanAndOtherConstants)
{
    TExprNode* real = nullptr;
    MakeRealConst(real, {129, 0, 0, 0, 0, 0});
    real->Pending = ufNegate | ufNot;
    ApplyPendingUnary(real);
    EXPECT_EQ(real->Value.RealValue, (TReal48{129, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(real->Pending, 0);
    // The same slot is reused for a zero REAL; negating it changes none of its bytes.
    MakeRealConst(real, {});
    real->Pending = ufNegate;
    ApplyPendingUnary(real);
    EXPECT_EQ(real->Value.RealValue, TReal48{}) << "a zero gets no sign";
    Own(real);

    TExprNode* flag = nullptr;
    MakeBooleanConst(flag, 1);
    // With both flags, TRUE folds to FALSE and both flags are consumed.
    flag->Pending = ufNot | ufNegate;
    ApplyPendingUnary(flag);
    EXPECT_EQ(flag->Value.Ord, 0);
    EXPECT_EQ(flag->Pending, 0);
    Own(flag);

    TExprNode* letter = nullptr;
    // NewConstLeaf returns the new leaf, so its value can be set in the same statement.
    NewConstLeaf(letter, ckChar, &charType_)->Value.Ord = 'A';
    letter->Pending = ufNot;
    ApplyPendingUnary(letter);
    EXPECT_EQ(letter->Value.Ord, 'A');
    EXPECT_EQ(letter->Pending, ufNot) << "a CHAR constant keeps its flags";
    Own(letter);

    // A variable is not a constant, so ApplyPendingUnary leaves its flags in place.
    TExprNode* variable = Own(Var(-2));
    variable->Pending = ufNegate;
    ApplyPendingUnary(variable);
    EXPECT_EQ(variable->Pending, ufNegate);
}

// CombineUnaryFlags reads a code that the folder harness builds as the new flag times four plus
// the flags already pending. Read with ufNegate as 1 and ufNot as 2, code 5 is minus over minus
// and 10 is NOT over NOT, and both cancel to 0.
TEST_F(ExprTreeTest, CombinedUnaryFlagsOnAnOperand)
{
    const struct {
        int code;
        TByte pending;
    } cases[] = {{0, 0}, {5, 0}, {10, 0}, {1, ufNegate}, {4, ufNegate}, {2, ufNot}, {8, ufNot}};
    for (const auto& c : cases) {
        TExprNode* slot = Own(Var(-2));
        // Both flags are stored on purpose: the result follows the code alone, so code 0 still
        // leaves Pending 0.
        slot->Pending = ufNot | ufNegate;
        CombineUnaryFlags(owned_.back(), c.code);
        EXPECT_EQ(owned_.back()->Pending, c.pending) << "code " << c.code;
        // For these codes the leaf is never replaced.
        EXPECT_EQ(owned_.back(), slot);
    }
    // On a constant the combined flag folds at once: code 1, a plain minus, turns 7 into -7.
    TExprNode* constant = Int(7);
    CombineUnaryFlags(constant, 1);
    EXPECT_EQ(constant->Value.IntValue, -7) << "a constant takes the flags at once";
    EXPECT_EQ(constant->Pending, 0);
    Own(constant);
}

// Codes 6 (minus over NOT) and 9 (NOT over minus) use NOT x = -x - 1. So -(NOT x) = x + 1 and
// NOT(-x) = x - 1, and the operand becomes the left side of an INTEGER sum or difference with the
// constant 1.
TEST_F(ExprTreeTest, MinusOverNotAndNotOverMinusBecomeSumsWithOne)
{
    const struct {
        int code;
        TToken op;
    } cases[] = {{6, tkPlus}, {9, tkMinus}};
    for (const auto& c : cases) {
        TExprNode* operand = Var(-2);
        operand->Pending = ufNot;
        TExprNode* slot = operand;
        CombineUnaryFlags(slot, c.code);
        Own(slot);
        ASSERT_EQ(slot->IsLeaf, 0);
        EXPECT_EQ(slot->Op, c.op);
        EXPECT_EQ(slot->ExprType, &integerType_);
        EXPECT_EQ(slot->Left, operand);
        // The operand's NOT is absorbed into the new node, so its Pending is cleared.
        EXPECT_EQ(operand->Pending, 0);
        ASSERT_TRUE(IsIntegerConst(slot->Right));
        EXPECT_EQ(slot->Right->Value.IntValue, 1);
    }
}

// Codes with both flags already pending (3, 7, 11, 15), or both new (12), are outside the table
// and raise ecUnaryCombination.
TEST_F(ExprTreeTest, CombinationsOutsideTheTableAreInternalError902)
{
    for (int code : {3, 7, 11, 12, 15}) {
        // emplace_back puts the operand in owned_ first, so it is disposed even though the call
        // raises.
        TExprNode*& slot = owned_.emplace_back(Var(-2));
        EXPECT_EQ(ErrorOf([&] { CombineUnaryFlags(slot, code); }), ecUnaryCombination) << code;
    }
}

TEST_F(ExprTreeTest, ComparisonComplements)
{
    // NegateComparison maps an operator to its complement. XOR maps to =, and OR and AND swap as
    // De Morgan's law says, with PushNotInward negating the operands. op is an int so that tkLess
    // + 128 can be passed; it still yields tkGreaterEqual.
    const struct {
        int op;
        TToken complement;
    } cases[] = {
        {tkEqual, tkNotEqual}, {tkNotEqual, tkEqual}, {tkXor, tkEqual},
        {tkLess, tkGreaterEqual}, {tkLessEqual, tkGreater}, {tkGreater, tkLessEqual},
        {tkGreaterEqual, tkLess}, {tkOr, tkAnd}, {tkAnd, tkOr}, {tkLess + 128, tkGreaterEqual},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NegateComparison(c.op), c.complement) << c.op;
    // Arithmetic operators and IN have no complement and raise ecNoComplement.
    for (int op : {int(tkPlus), int(tkIn), int(tkDiv)})
        EXPECT_EQ(ErrorOf([&] { NegateComparison(op); }), ecNoComplement) << op;
}

// SwapOperands exchanges Left and Right and mirrors the four order comparisons, so a < b becomes b
// > a; = and - keep their operator.
TEST_F(ExprTreeTest, SwapOperandsMirrorsOrderComparisons)
{
    const struct {
        TToken op, mirrored;
    } cases[] = {
        {tkLess, tkGreater}, {tkGreater, tkLess}, {tkLessEqual, tkGreaterEqual},
        {tkGreaterEqual, tkLessEqual}, {tkEqual, tkEqual}, {tkMinus, tkMinus},
    };
    for (const auto& c : cases) {
        TExprNode* a = Var(-2);
        TExprNode* b = Var(-4);
        TExprNode* node = Own(Node(c.op, a, b, &booleanType_));
        SwapOperands(node);
        EXPECT_EQ(node->Op, c.mirrored);
        EXPECT_EQ(node->Left, b);
        EXPECT_EQ(node->Right, a);
    }
}

TEST_F(ExprTreeTest, NotIsPushedOntoComparisonsAndThroughAndOr)
{
    // NOT (a < b) becomes a >= b
    TExprNode* less = Own(Node(tkLess, Var(-2), Var(-4), &booleanType_));
    // The NOT is absorbed by complementing the comparison, so nothing stays pending.
    less->Pending = ufNot;
    PushNotInward(less);
    EXPECT_EQ(less->Op, tkGreaterEqual);
    EXPECT_EQ(less->Pending, 0);

    // NOT ((a = b) OR (c < d)) becomes (a <> b) AND (c >= d)
    TExprNode* either = Own(Node(tkOr, Node(tkEqual, Var(-2), Var(-4), &booleanType_),
                                 Node(tkLess, Var(-6), Var(-8), &booleanType_), &booleanType_));
    either->Pending = ufNot;
    // NOT over OR becomes AND, with the NOT pushed into both comparisons, each taking its
    // complement.
    PushNotInward(either);
    EXPECT_EQ(either->Op, tkAnd);
    EXPECT_EQ(either->Left->Op, tkNotEqual);
    EXPECT_EQ(either->Right->Op, tkGreaterEqual);
    EXPECT_EQ(either->Left->Pending | either->Right->Pending | either->Pending, 0);

    // NOT (p AND q) with BOOLEAN variables leaves NOT pending on each
    TExprNode* both = Own(Node(tkAnd, BoolVar(-2), BoolVar(-4), &booleanType_));
    both->Pending = ufNot;
    // BOOLEAN variables cannot absorb NOT, so AND still becomes OR, but each operand keeps NOT
    // pending.
    PushNotInward(both);
    EXPECT_EQ(both->Op, tkOr);
    EXPECT_EQ(both->Left->Pending, ufNot);
    EXPECT_EQ(both->Right->Pending, ufNot);

    // NOT (a XOR b) becomes a = b
    TExprNode* differ = Own(Node(tkXor, BoolVar(-2), BoolVar(-4), &booleanType_));
    differ->Pending = ufNot;
    PushNotInward(differ);
    EXPECT_EQ(differ->Op, tkEqual);
    EXPECT_EQ(differ->Pending, 0);
}

TEST_F(ExprTreeTest, NotStaysPendingOnInAndOnTreesOfOtherTypes)
{
    // IN has no complement, so NOT stays on the node. An AND typed INTEGER acts on bits and is
    // left alone. A BOOLEAN constant takes the NOT into its value, turning FALSE into TRUE.
    TExprNode* member = Own(Node(tkIn, Var(-2), Var(-4), &booleanType_));
    member->Pending = ufNot;
    PushNotInward(member);
    EXPECT_EQ(member->Op, tkIn);
    EXPECT_EQ(member->Pending, ufNot);

    TExprNode* bits = Own(Node(tkAnd, Var(-2), Var(-4), &integerType_));
    bits->Pending = ufNot;
    PushNotInward(bits);
    EXPECT_EQ(bits->Op, tkAnd);
    EXPECT_EQ(bits->Pending, ufNot);

    TExprNode* truth = nullptr;
    MakeBooleanConst(truth, 0);
    truth->Pending = ufNot;
    PushNotInward(truth);
    EXPECT_EQ(truth->Value.Ord, 1);
    Own(truth);
}

// CopyExpression makes every node anew, including a leaf's Indirect and Offset subtrees, and
// carries names and Pending over. The trees therefore compare equal even with root flags counted,
// but TargetType is not carried over.
TEST_F(ExprTreeTest, CopiesAreDeepAndLeaveOutWhatHasOneOwner)
{
    TExprNode* original = Own(Node(tkPlus, Leaf(omLabel, "T.5", 4), Var(-2), &integerType_));
    original->Pending = ufNegate;
    original->TargetType = &longintType_;
    original->Left->Indirect = Var(6);
    TExprNode* copy = nullptr;
    CopyExpression(original, copy);
    Own(copy);
    EXPECT_TRUE(TreesEqual(original, copy, true));
    EXPECT_EQ(copy->TargetType, nullptr);
    EXPECT_NE(copy->Left, original->Left);
    EXPECT_NE(copy->Left->Indirect, original->Left->Indirect);
    EXPECT_NE(copy->Left->Offset, original->Left->Offset);
    EXPECT_EQ(copy->Left->Name, "T.5");

    TExprNode* text = nullptr;
    // A copied string constant gets no pieces at all, so copying never duplicates string text.
    NewConstLeaf(text, ckString, Work.StringType)->Value.Pieces = Pieces({"ABC"});
    Own(text);
    CopyExpression(text, copy);
    Own(copy);
    EXPECT_TRUE(IsStringConst(copy));
    EXPECT_EQ(copy->Value.Pieces, nullptr) << "a copied string constant is empty";

    TExprNode* reg = nullptr;
    // The number follows the name's digit and the size the type's size: r2 with LONGINT gives
    // number 2 and size 4.
    MakeRegisterLeaf(reg, "r2", &longintType_);
    Own(reg);
    CopyExpression(reg, copy);
    Own(copy);
    EXPECT_EQ(copy->RegNumber, 2);
    EXPECT_EQ(copy->RegSize, 4);

    TExprNode* none = Own(Int(1));
    // Copying nullptr overwrites the slot without disposing the leaf; that leaf is still in owned_
    // and is freed there.
    CopyExpression(nullptr, none);
    EXPECT_EQ(none, nullptr) << "the slot is overwritten, not disposed";
}

TEST_F(ExprTreeTest, CopiedCallKeepsItsArgumentsButNotItsMarks)
{
    // A copied call keeps its name, its standard routine and a new copy of each argument in order,
    // but drops the IoCheck and GlobalCall marks.
    TExprNode* call = Own(Leaf(omCall, "F"));
    // This call leaf takes no frame offset, so the one Leaf made is disposed.
    DisposeExpression(call->Offset);
    call->IoCheck = 1;
    call->GlobalCall = 1;
    call->StdRoutine = stAbs;
    call->Args = Int(1);
    call->Args->Next = Int(2);
    call->Args->Next->Next = Var(-2);
    TExprNode* copy = nullptr;
    CopyExpression(call, copy);
    Own(copy);
    EXPECT_EQ(copy->IoCheck, 0);
    EXPECT_EQ(copy->GlobalCall, 0);
    EXPECT_EQ(copy->StdRoutine, stAbs);
    EXPECT_EQ(copy->Name, "F");
    std::vector<const TExprNode*> args;
    for (const TExprNode* arg = copy->Args; arg != nullptr; arg = arg->Next)
        args.push_back(arg);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0]->Value.IntValue, 1);
    EXPECT_EQ(args[1]->Value.IntValue, 2);
    EXPECT_EQ(args[2]->Mode, omVariable);
    EXPECT_NE(args[0], call->Args);
}

// A cast inside an index is copied with the designator (the address
// cache keeps a copy of every designator it loads).
TEST_F(ExprTreeTest, ATypeCastIsCopiedWithItsOperand)
{
    // The Inner operand is copied as a new node with its own offset, so the cast and its copy own
    // separate operands.
    TExprNode* cast = Own(Leaf(omTypeCast, "dummy"));
    DisposeExpression(cast->Offset);
    cast->ExprType = &integerType_;
    cast->Inner = Var(-2);
    TExprNode* copy = nullptr;
    CopyExpression(cast, copy);
    Own(copy);
    EXPECT_EQ(copy->Mode, omTypeCast);
    EXPECT_EQ(copy->ExprType, &integerType_);
    ASSERT_NE(copy->Inner, nullptr);
    EXPECT_NE(copy->Inner, cast->Inner);
    EXPECT_EQ(copy->Inner->Mode, omVariable);
    EXPECT_EQ(copy->Inner->Offset->Value.IntValue, -2);
}

TEST_F(ExprTreeTest, StructuralEquality)
{
    // The lambdas build fresh trees for each case; each pair is handed to Own only after both
    // comparisons.
    auto sum = [&](TExprNode* a, TExprNode* b) { return Node(tkPlus, a, b, &integerType_); };
    auto difference = [&](TExprNode* a, TExprNode* b) { return Node(tkMinus, a, b, &integerType_); };
    auto boolean = [&](int value) {
        TExprNode* leaf = nullptr;
        MakeBooleanConst(leaf, value);
        return leaf;
    };
    auto reg = [&](const char* text, TTypeDesc* type) {
        TExprNode* leaf = nullptr;
        MakeRegisterLeaf(leaf, text, type);
        return leaf;
    };
    // Disposing the offset nulls it, so two bare leaves of one mode are alike in every field the
    // helper sets.
    auto bare = [&](TOperandMode mode) {
        TExprNode* leaf = Leaf(mode, "");
        DisposeExpression(leaf->Offset);
        return leaf;
    };
    const struct {
        const char* what;
        TExprNode* a;
        TExprNode* b;
        bool equal;
    } cases[] = {
        {"a + b, b + a", sum(Var(-2), Var(-4)), sum(Var(-4), Var(-2)), true},
        {"a - b, b - a", difference(Var(-2), Var(-4)), difference(Var(-4), Var(-2)), false},
        {"a - b, a - b", difference(Var(-2), Var(-4)), difference(Var(-2), Var(-4)), true},
        {"calls", bare(omCall), bare(omCall), false},
        {"TRUE, FALSE", boolean(1), boolean(0), false},
        {"TRUE, TRUE", boolean(1), boolean(1), true},
        {"devices", Leaf(omNamedOffset, "con", 4), Leaf(omNamedOffset, "aux", 4), false},
        {"same device", Leaf(omNamedOffset, "con", 4), Leaf(omNamedOffset, "con", 4), true},
        {"runtime objects", Leaf(omRuntime, "con"), Leaf(omRuntime, "aux"), false},
        {"labels", Leaf(omLabel, "A.3"), Leaf(omLabel, "B.3"), false},
        {"symbols", Leaf(omSymbol, "X"), Leaf(omSymbol, "X"), true},
        {"registers", reg("r1", &integerType_), reg("r1", &integerType_), true},
        {"register numbers", reg("r1", &integerType_), reg("r2", &integerType_), false},
        {"register sizes", reg("r1", &integerType_), reg("r1", &longintType_), false},
        {"stacked", bare(omStacked), bare(omStacked), false},
        {"flags", bare(omFlags), bare(omFlags), false},
        {"casts", bare(omTypeCast), bare(omTypeCast), false},
        {"offsets", Var(-2), Var(-4), false},
        {"levels", Leaf(omVariable, "", -2, 1), Leaf(omVariable, "", -2, 2), false},
        {"variable and parameter", Leaf(omVariable, "", 8), Leaf(omParameter, "", 8), false},
        {"operator and leaf", sum(Var(-2), Var(-4)), Var(-2), false},
    };
    // Each pair is compared both ways round, with and without root flags, expecting one answer. +
    // is commutative and - is not. Calls, stacked values, flags and casts never equal even an
    // identical leaf. Names decide labels, runtime objects and named offsets. Registers need
    // number and size, variables offset, level and mode.
    for (const auto& c : cases) {
        EXPECT_EQ(TreesEqual(c.a, c.b, true), c.equal) << c.what;
        EXPECT_EQ(TreesEqual(c.b, c.a, false), c.equal) << c.what;
        Own(c.a);
        Own(c.b);
    }
    // Two null trees are equal; a tree and null are not.
    EXPECT_TRUE(TreesEqual(nullptr, nullptr, true));
    EXPECT_FALSE(TreesEqual(Own(Var(-2)), nullptr, true));
}

// The third argument decides whether the root's Pending counts; flags on nodes below are always
// compared.
TEST_F(ExprTreeTest, PendingFlagsCountAtTheRootOnlyWhenAskedAndBelowAlways)
{
    TExprNode* a = Own(Var(-2));
    TExprNode* b = Own(Var(-2));
    b->Pending = ufNot;
    EXPECT_FALSE(TreesEqual(a, b, true));
    EXPECT_TRUE(TreesEqual(a, b, false));
    TExprNode* x = Own(Node(tkPlus, Var(-2), Var(-4), &integerType_));
    TExprNode* y = Own(Node(tkPlus, Var(-2), Var(-4), &integerType_));
    y->Right->Pending = ufNegate;
    EXPECT_FALSE(TreesEqual(x, y, false));
}

// Level-1 variables with one offset but different names compare equal while StackText is empty;
// once it is set, the names count.
TEST_F(ExprTreeTest, LevelOneVariablesCompareByNameWhenTheStackIsGiven)
{
    TExprNode* i = Own(Leaf(omVariable, "I", -2, 1));
    TExprNode* j = Own(Leaf(omVariable, "J", -2, 1));
    EXPECT_TRUE(TreesEqual(i, j, true));
    Work.StackText = "h'1000'";
    EXPECT_FALSE(TreesEqual(i, j, true));
}

TEST_F(ExprTreeTest, ResultLeaves)
{
    TExprNode* slot = Own(Var(-2));
    // MakeRegisterLeaf replaces the tree in owned_.back() with a register leaf, keeping its flags
    // and marking r3 in use; the fixture then disposes the replacement.
    owned_.back()->Pending = ufNegate;
    MakeRegisterLeaf(owned_.back(), "r3", &longintType_);
    // The local pointer goes stale once the slot is replaced, so it is read again.
    slot = owned_.back();
    EXPECT_EQ(slot->Mode, omRegister);
    EXPECT_EQ(slot->Pending, ufNegate) << "a register leaf keeps the replaced tree's flags";
    EXPECT_EQ(slot->RegNumber, 3);
    EXPECT_EQ(slot->RegSize, 4);
    EXPECT_EQ(Work.RegPool[3].InUse, 1);

    // r1 is locked and marked in use, so the release below can be seen to spare it.
    LockRegister("r1");
    Work.RegPool[1].InUse = 1;
    slot->Pending = ufNot;
    // MakeStackedLeaf clears the flags, takes the given type and releases registers in use unless
    // locked: r3 is freed, r1 kept.
    MakeStackedLeaf(owned_.back(), &realType_);
    slot = owned_.back();
    EXPECT_EQ(slot->Mode, omStacked);
    EXPECT_EQ(slot->Pending, 0);
    EXPECT_EQ(slot->ExprType, &realType_);
    EXPECT_EQ(Work.RegPool[3].InUse, 0) << "unlocked registers are released";
    EXPECT_EQ(Work.RegPool[1].InUse, 1) << "a locked one is kept";

    MakeRegisterLeaf(owned_.back(), "r4", &integerType_);
    // MakeFlagsLeaf leaves no type and frees r4, which the register leaf just took.
    MakeFlagsLeaf(owned_.back());
    EXPECT_EQ(owned_.back()->Mode, omFlags);
    EXPECT_EQ(owned_.back()->ExprType, nullptr);
    EXPECT_EQ(Work.RegPool[4].InUse, 0);

    TExprNode* empty = nullptr;
    // An empty slot gets a fresh leaf with no flags; sp marks no pool entry, so only the locked r1
    // stays in use.
    MakeRegisterLeaf(empty, "sp", &integerType_);
    Own(empty);
    EXPECT_EQ(empty->Pending, 0);
    for (const TRegSlot& reg : Work.RegPool)
        EXPECT_TRUE(reg.InUse == 0 || &reg == &Work.RegPool[1]) << "no work register named";
}

TEST_F(ExprTreeTest, ScaledAndSumNodes)
{
    // Factor 1 leaves the tree as it is; any other factor wraps it in a LONGINT * node. The
    // variable is owned only after scaling, once the slot holds the root.
    TExprNode* slot = Var(-2);
    TExprNode* variable = slot;
    MakeScaledNode(slot, 1);
    EXPECT_EQ(slot, variable) << "a factor of 1 leaves the tree";
    MakeScaledNode(slot, 4);
    Own(slot);
    ASSERT_EQ(slot->IsLeaf, 0);
    EXPECT_EQ(slot->Op, tkStar);
    EXPECT_EQ(slot->ExprType, &longintType_);

    TExprNode* sum = nullptr;
    TExprNode* term = Var(-4);
    // MakeSumNode on a null sum stores the term itself; on a tree it makes an INTEGER + node over
    // both.
    MakeSumNode(sum, term);
    EXPECT_EQ(sum, term) << "an empty sum becomes the term";
    MakeSumNode(sum, Var(-6));
    Own(sum);
    ASSERT_EQ(sum->IsLeaf, 0);
    EXPECT_EQ(sum->Op, tkPlus);
    EXPECT_EQ(sum->ExprType, &integerType_);
}

TEST_F(ExprTreeTest, CharConstantsAsIntegersAndOperatorTypes)
{
    TExprNode* letter = nullptr;
    NewConstLeaf(letter, ckChar, &charType_)->Value.Ord = 'A';
    Own(letter);
    // CharConstToInteger turns the CHAR constant's ordinal into an integer value, 'A' into 65, but
    // keeps the CHAR type.
    CharConstToInteger(letter);
    EXPECT_EQ(letter->Value.Kind, ckInteger);
    EXPECT_EQ(letter->Value.IntValue, 65);
    EXPECT_EQ(letter->ExprType, &charType_);

    TExprNode* tree = Own(Node(tkPlus, Node(tkStar, Var(-2), Int(3), &integerType_), Var(-4), &integerType_));
    // Every operator node takes the type and leaves keep theirs; a later BOOLEAN type leaves the
    // root as it was.
    SetOperatorTypes(tree, &longintType_);
    EXPECT_EQ(tree->ExprType, &longintType_);
    EXPECT_EQ(tree->Left->ExprType, &longintType_);
    EXPECT_EQ(tree->Left->Left->ExprType, &integerType_) << "leaves keep their types";
    SetOperatorTypes(tree, &booleanType_);
    EXPECT_EQ(tree->ExprType, &longintType_);
}

TEST_F(ExprTreeTest, ArgumentListsAreDisposedWhole)
{
    TExprNode* list = Int(1);
    list->Next = Var(-2);
    list->Next->Next = Node(tkPlus, Var(-4), Int(2), &integerType_);
    TExprNode* copy = nullptr;
    // CopyExpressionList copies each element along Next; DisposeNodeChain frees the whole chain
    // and nulls the head, and the copy stays whole after the original is gone.
    CopyExpressionList(list, copy);
    DisposeNodeChain(list);
    EXPECT_EQ(list, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Next, nullptr);
    ASSERT_NE(copy->Next->Next, nullptr);
    EXPECT_EQ(copy->Next->Next->Op, tkPlus);
    DisposeNodeChain(copy);
    EXPECT_EQ(copy, nullptr);
}

// The three sets nest: every mode in mlVariables is in mlDevices, and every mode in mlDevices is
// in mlDeviceVariables. Runtime leaves join at mlDevices and named offsets at mlDeviceVariables.
// Constants, registers, stacked values, flags, calls, reserved and casts are in none.
TEST_F(ExprTreeTest, EachSetOfMemoryLeavesHoldsTheOneBefore)
{
    const struct {
        TOperandMode mode;
        bool variables, devices, deviceVariables;
    } rows[] = {
        {omVariable, true, true, true},    {omParameter, true, true, true},   {omLabel, true, true, true},
        {omSymbol, true, true, true},      {omRuntime, false, true, true},    {omNamedOffset, false, false, true},
        {omConstant, false, false, false}, {omRegister, false, false, false}, {omStacked, false, false, false},
        {omFlags, false, false, false},    {omCall, false, false, false},     {omReserved, false, false, false},
        {omTypeCast, false, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LeafNamesMemory(row.mode, mlVariables), row.variables) << int{row.mode};
        EXPECT_EQ(LeafNamesMemory(row.mode, mlDevices), row.devices) << int{row.mode};
        EXPECT_EQ(LeafNamesMemory(row.mode, mlDeviceVariables), row.deviceVariables) << int{row.mode};
    }
}

} // namespace
