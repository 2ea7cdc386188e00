#include "platform/numbers/numbers.h"
#include "core/runstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Common;

namespace {

// One text, both readings of its leading number: where the columns differ, the readings differ on
// purpose (blanks inside, line feeds, exponents and radix prefixes are the classic reading's).
TEST(Numbers, LeadingNumberOfBothReadings)
{
    struct Case {
        const char *text;
        double classic, box;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"x1", 0, 0},
        {"12abc", 12, 12},
        {"  30 min", 30, 30},
        {" 90 min", 90, 90},
        {"\t5", 5, 5},
        {"-1", -1, -1},
        {"+7", 7, 7},
        {" -1.5x", -1.5, -1.5},
        {"8.25", 8.25, 8.25},
        {"1.2.3", 1.2, 1.2},
        {".5", 0.5, 0.5},
        {"5.", 5, 5},
        {"-", 0, 0},
        {".", 0, 0},
        {"1,5", 1, 1},
        {"3000", 3000, 3000},
        // blanks inside a number: skipped by the classic reading, the end of a typed one
        {"1 2", 12, 1},
        {"Ayah 1 2", 0, 0},
        {"- 5", -5, 0},
        {"1 2\t3", 123, 1},
        // line feeds count as blanks only for the classic reading, which skips them anywhere
        {"\n5", 5, 0},
        {"5\n6", 56, 5},
        // exponents, with E or D, and radix prefixes are the classic reading's alone
        {"-1.5e1x", -15, -1.5},
        {"1D2", 100, 1},
        {"2e-1", 0.2, 2},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"&H1F", 31, 0},
        {"&h1f", 31, 0},
        {"&O17", 15, 0},
        {"&H", 0, 0},
        {"&O9", 0, 0},
        // only Latin digits belong to a number
        {"\u0663", 0, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(Val(text), c.classic) << c.text;
        EXPECT_DOUBLE_EQ(LeadingNumber(text, NumberReading::Classic), c.classic) << c.text;
        EXPECT_DOUBLE_EQ(BoxNumber(text), c.box) << c.text;
        EXPECT_DOUBLE_EQ(LeadingNumber(text, NumberReading::Box), c.box) << c.text;
    }
}

TEST(Numbers, StrictReadingWantsTheWholeText)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
        std::int16_t whole;
        bool fitsInt16;
    } cases[] = {
        {" 2.5 ", true, 2.5, 2, true},
        {"3.5", true, 3.5, 4, true},
        {"-2.5", true, -2.5, -2, true},
        {"1e3", true, 1000, 1000, true},
        {"12a", false, 0, 0, false},
        {"", false, 0, 0, false},
        {"  ", false, 0, 0, false},
        {"inf", false, 0, 0, false},
        {"nan", false, 0, 0, false},
        {"40000", true, 40000, 0, false},
        {"-32768", true, -32768, -32768, true},
        {"32767.5", true, 32767.5, 0, false},
    };
    for (const Case &c : cases) {
        double v = -99;
        EXPECT_EQ(StrictNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.text)), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_DOUBLE_EQ(v, -99) << c.text; // a failed reading leaves the target
        std::int16_t w = 7;
        EXPECT_EQ(CInt(QString::fromLatin1(c.text), w), c.fitsInt16) << c.text;
        EXPECT_EQ(w, c.fitsInt16 ? c.whole : 7) << c.text;
    }
}

TEST(Numbers, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double in, out;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4, 2}, {2.6, 3},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(ClampInt32(c.in), static_cast<std::int32_t>(c.out)) << c.in;
        EXPECT_EQ(ClampInt16(c.in), static_cast<std::int16_t>(c.out)) << c.in;
    }
}

TEST(Numbers, WholeNumbersAtTheirBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::int16_t s = 5;
    EXPECT_TRUE(ToInt16(32767.4, s));
    EXPECT_EQ(s, 32767);
    EXPECT_TRUE(ToInt16(-32768.5, s)); // the half goes to the even -32768
    EXPECT_EQ(s, -32768);
    s = 5;
    EXPECT_FALSE(ToInt16(32767.5, s));
    EXPECT_FALSE(ToInt16(-32769, s));
    EXPECT_FALSE(ToInt16(nan, s));
    EXPECT_EQ(s, 5);
    std::int32_t l = 5;
    EXPECT_TRUE(ToInt32(-2147483648.0, l));
    EXPECT_EQ(l, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(ToInt32(2147483647.5, l));
    EXPECT_FALSE(ToInt32(nan, l));
    EXPECT_EQ(l, std::numeric_limits<std::int32_t>::min());

    EXPECT_EQ(ClampInt16(1e9), 32767);
    EXPECT_EQ(ClampInt16(-1e9), -32768);
    EXPECT_EQ(ClampInt16(nan), -32768);
    EXPECT_EQ(ClampInt32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ClampInt32(-1e12), std::numeric_limits<std::int32_t>::min());
}

// A failed step of a handler is swallowed and the steps after it still run.
TEST(RunStep, SwallowsAFailureAndGoesOn)
{
    int ran = 0;
    EXPECT_NO_THROW(RunStep(nullptr, [&] { throw std::runtime_error("first"); }));
    EXPECT_NO_THROW(RunStep(nullptr, [&] { throw 42; }));
    RunStep(nullptr, [&] { ++ran; });
    EXPECT_EQ(ran, 1);

    // the caller's own report runs once for each failed step, never for one that worked
    int reported = 0;
    EXPECT_NO_THROW(RunStepOr([] { throw 42; }, [&] { ++reported; }));
    RunStepOr([&] { ++ran; }, [&] { ++reported; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(reported, 1);
}

} // namespace
