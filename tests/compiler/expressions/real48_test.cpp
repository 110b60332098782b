// The 48-bit REAL: decimal numbers rounded once to nearest, exact integers
// and values, the range and the two byte orders.

#include <climits>
#include <cmath>

#include "../frame/emit_fixture.h"
#include "real48.h"
#include "scan_helper.h"

namespace {

using Real48Test = EmitFixture;

// One value in three forms: a decimal text, the compiler's bytes and the
// target's bytes.
const struct {
    // The decimal literal handed to DecimalToReal48; the last row is zero, whose two byte forms
    // are all zero.
    const char* text;
    // The bytes as the compiler keeps them, the form the other conversions take and return.
    TReal48 internal;
    // The bytes as the target stores them: in every row the first byte is the same and the other
    // five come in reverse order.
    TReal48Target target;
} Vectors[] = {
    {"1.0", {0x81, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0, 0}},
    {"0.1", {0x7d, 0xcd, 0xcc, 0xcc, 0xcc, 0x4c}, {0x7d, 0x4c, 0xcc, 0xcc, 0xcc, 0xcd}},
    {"3.14159265358979323846", {0x82, 0x21, 0xa2, 0xda, 0x0f, 0x49}, {0x82, 0x49, 0x0f, 0xda, 0xa2, 0x21}},
    {"0.5", {0x80, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0, 0}},
    {"1.5", {0x81, 0, 0, 0, 0, 0x40}, {0x81, 0x40, 0, 0, 0, 0}},
    {"65535.0", {0x90, 0, 0, 0, 0xff, 0x7f}, {0x90, 0x7f, 0xff, 0, 0, 0}},
    {"2147483648", {0xa0, 0, 0, 0, 0, 0}, {0xa0, 0, 0, 0, 0, 0}},
    {"1E38", {0xff, 0xb5, 0x50, 0x99, 0x76, 0x16}, {0xff, 0x16, 0x76, 0x99, 0x50, 0xb5}},
    {"1.70141183460314489E38", {0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, {0xff, 0x7f, 0xff, 0xff, 0xff, 0xff}},
    {"2.9387358770557188E-39", {0x01, 0, 0, 0, 0, 0}, {0x01, 0, 0, 0, 0, 0}},
    {"0.0", {}, {}},
};

// Each row is checked four ways: decimal to bytes, compiler order to target order, target order
// back, and bytes to a long double value and back.
TEST_F(Real48Test, VectorsBothWays)
{
    for (const auto& v : Vectors) {
        TReal48 real{};
        ASSERT_TRUE(DecimalToReal48(v.text, real)) << v.text;
        EXPECT_EQ(real, v.internal) << v.text;
        EXPECT_EQ(Real48ToTargetOrder(v.internal), v.target) << v.text;
        EXPECT_EQ(Real48FromTargetOrder(v.target), v.internal) << v.text;
        TReal48 again{};
        // Rounding the exact value again must give the same bytes, so Real48ToFloat loses nothing
        // and RoundToReal48 adds no error for values that already are REALs.
        ASSERT_TRUE(RoundToReal48(Real48ToFloat(v.internal), again)) << v.text;
        EXPECT_EQ(again, v.internal) << "value and bytes round-trip: " << v.text;
    }
}

TEST_F(Real48Test, LargestAndSmallestValues)
{
    // Indexes 8 and 9 pick the largest and smallest rows of Vectors, so a row inserted above them
    // breaks this test.
    EXPECT_EQ(LargestReal48, Vectors[8].internal);
    EXPECT_EQ(SmallestReal48, Vectors[9].internal);
    // The largest REAL is just under 2^127: (2 - 2^-39) * 2^126, so its mantissa carries 39 bits
    // after the leading one.
    EXPECT_EQ(Real48ToFloat(LargestReal48), std::ldexp(2.0L - std::ldexp(1.0L, -39), 126));
    EXPECT_EQ(Real48ToFloat(SmallestReal48), std::ldexp(1.0L, -128));
    // The bytes of 1.0 with 0x80 in the last byte read as -1.0.
    TReal48 negative{0x81, 0, 0, 0, 0, 0x80};
    EXPECT_EQ(Real48ToFloat(negative), -1.0L);
}

TEST_F(Real48Test, DecimalsRoundOnceToNearest)
{
    const struct {
        const char* text;
        TReal48 internal;
    } cases[] = {
        // 1 + 2^-40 lies halfway between two REALs: to the even one.
        {"1.0000000000009094947017729282379150390625", {0x81, 0, 0, 0, 0, 0}},
        // 1 + 3 * 2^-40, halfway again: up to the even mantissa.
        {"1.0000000000027284841053187847137451171875", {0x81, 2, 0, 0, 0, 0}},
        // Just above the first halfway point; a double would round it onto
        // that point and then down.
        {"1.0000000000009094947017737554", {0x81, 1, 0, 0, 0, 0}},
        {"000123.4500", {0x87, 0x66, 0x66, 0x66, 0xe6, 0x76}},
        {"12.5e-1", {0x81, 0, 0, 0, 0, 0x20}},
        {"1E+2", {0x87, 0, 0, 0, 0, 0x48}},
        {"1e-39", {}},          // under the smallest REAL: zero
        {"1E-99999999", {}},
        {"0.000", {}},
    };
    for (const auto& c : cases) {
        TReal48 real{};
        ASSERT_TRUE(DecimalToReal48(c.text, real)) << c.text;
        EXPECT_EQ(real, c.internal) << c.text;
    }
}

// Each malformed or too large text must fail and leave the result zeroed.
TEST_F(Real48Test, NumbersBeyondTheRangeOrMalformedAreRefused)
{
    for (const char* text : {"1E39", "1.8E38", "1.7015E38", "1E99999999", "", ".", "1E", "1E+", "1.5.2",
                             "1x", "E5"}) {
        // Starting from nonzero bytes proves that a refusal clears the output rather than leaving
        // it untouched.
        TReal48 real{0x81};
        EXPECT_FALSE(DecimalToReal48(text, real)) << text;
        EXPECT_EQ(real, TReal48{}) << text;
    }
    TReal48 real{};
    // 1.8e38 lies above the largest REAL, about 1.7014e38, and is refused; infinity and NaN are
    // refused as well.
    EXPECT_FALSE(RoundToReal48(1.8e38L, real));
    EXPECT_FALSE(RoundToReal48(INFINITY, real));
    EXPECT_FALSE(RoundToReal48(NAN, real));
    // 2^-130 lies below the smallest REAL, 2^-128, yet is accepted and becomes zero: underflow is
    // not an error.
    EXPECT_TRUE(RoundToReal48(std::ldexp(1.0L, -130), real));
    EXPECT_EQ(real, TReal48{});
}

// ErrorOf gives the error number raised, or -1 when none is raised, as the 3/2 case shows.
TEST_F(Real48Test, AFoldedRealBeyondTheRangeIsError45)
{
    TReal48 real{};
    EXPECT_EQ(ErrorOf([&] { StoreFoldedReal(Real48ToFloat(LargestReal48) * 2, real); }), 45);
    EXPECT_EQ(ErrorOf([&] { StoreFoldedReal(-Real48ToFloat(LargestReal48) * 2, real); }), 45);
    EXPECT_EQ(ErrorOf([&] { StoreFoldedReal(1.0L / 0.0L, real); }), 45);
    EXPECT_EQ(ErrorOf([&] { StoreFoldedReal(3.0L / 2.0L, real); }), -1);
    // 3/2 is stored as the same bytes as the 1.5 row of Vectors.
    EXPECT_EQ(real, (TReal48{0x81, 0, 0, 0, 0, 0x40}));
    // A quarter of the smallest REAL flushes to zero without an error, unlike overflow in either
    // sign.
    EXPECT_EQ(ErrorOf([&] { StoreFoldedReal(Real48ToFloat(SmallestReal48) / 4, real); }), -1);
    EXPECT_EQ(real, TReal48{}) << "too small becomes zero";
}

// INT_MIN and INT_MAX check that all 32 bits of an integer fit the mantissa, so no integer is
// rounded.
TEST_F(Real48Test, IntegersAreExact)
{
    const struct {
        std::int32_t value;
        TReal48 internal;
    } cases[] = {
        {0, {}},
        {1, {0x81, 0, 0, 0, 0, 0}},
        {-1, {0x81, 0, 0, 0, 0, 0x80}},
        {65535, {0x90, 0, 0, 0, 0xff, 0x7f}},
        {INT_MIN, {0xa0, 0, 0, 0, 0, 0x80}},
        {INT_MAX, {0x9f, 0, 0xfe, 0xff, 0xff, 0x7f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerToReal48(c.value), c.internal) << c.value;
        EXPECT_EQ(Real48ToFloat(c.internal), c.value) << c.value;
    }
}

} // namespace

namespace {

// A REAL that a constant expression folds beyond the range stops the
// compilation with error 45; one that stays inside compiles.
TEST(Real48CompileTest, FoldedRealsBeyondTheRangeAreError45)
{
    // 1E38 * 1.5 = 1.5E38 stays under the largest REAL, while 1.7E38 + 1.7E38 and 1E38 / 0.1 go
    // past it; 0 is expected where compilation passes.
    const struct {
        const char* constant;
        int error;
    } cases[] = {
        {"1E38 * 10.0", 45},
        {"-1E38 * 10", 45},
        {"1E38 / 0.1", 45},
        {"1.7E38 + 1.7E38", 45},
        {"1E39", 45},
        {"1E38 * 1.5", 0},
        {"1E-38 * 1E-38", 0},       // too small: zero
        {"0.1 + 0.2", 0},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome =
            CompileSource(std::string("PROGRAM P;\r\nCONST X = ") + c.constant + ";\r\nBEGIN\r\nEND.\r\n");
        EXPECT_EQ(ReportedErrorNumber(outcome.messages, 0), c.error) << c.constant << "\n" << outcome.asmText;
    }
}

} // namespace

namespace {

// The scanner's REAL literals take the same single rounding.
TEST(Real48ScanTest, LiteralsRoundOnceToNearest)
{
    // The token text lists the compiler-order bytes, which match the Vectors rows for 0.1 and
    // 2147483648; the shorter pi literal reaches the same bytes as the long one.
    const struct {
        const char* literal;
        const char* token;
    } cases[] = {
        {"0.1", "real 7d cd cc cc cc 4c"},
        {"3.14159265358979", "real 82 21 a2 da 0f 49"},
        {"1.0000000000009094947017737554", "real 81 01 00 00 00 00"},
        {"2147483648", "real a0 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const ScanOutcome outcome = ScanText(c.literal);
        ASSERT_FALSE(outcome.tokens.empty()) << c.literal;
        EXPECT_EQ(outcome.tokens[0], c.token) << c.literal;
    }
}

} // namespace
