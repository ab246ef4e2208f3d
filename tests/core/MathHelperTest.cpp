/*
 * Checks two formatters for whole numbers against tables of exact texts, with both ends of the
 * int32_t range included because the lowest value has no positive counterpart.
 */
#include "core/MathHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(MathHelperTest, GetStringWithCommaGroupsDigitsByThree) {
    struct Case {
        int32_t n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {-25000, "-25,000"},
        {kMax, "2,147,483,647"},
        {kMin, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathHelper::GetStringWithComma(c.n), c.text) << c.n;
}

TEST(MathHelperTest, GetTimeStringShowsMinutesSecondsAndHoursAboveOneHour) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // Hours show only above 3600 seconds, so 3600 itself still reads as 60 minutes. Minutes are
    // not padded after an hour: 3725 is 1 * 3600 + 2 * 60 + 5 and gives 1, 2 and 05. Negative
    // times read as zero.
    const Case cases[] = {
        {0, "0':00\""},      {5, "0':05\""},     {60, "1':00\""},     {125, "2':05\""},
        {3599, "59':59\""},  {3600, "60':00\""}, {3601, "1:0':01\""}, {3725, "1:2':05\""},
        {7200, "2:0':00\""}, {-1, "0':00\""},    {kMin, "0':00\""},   {kMax, "596523:14':07\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathHelper::GetTimeString(c.seconds), c.text) << c.seconds;
}

}  // namespace
