/*
 * Holds BitwiseFlag to its rules: 31 switches, numbered 0 to 30, that together make a non-negative
 * int32_t. The tests go from number to switches and back, set switches through Set and through the
 * [] operator, and check that a bad index throws and leaves the number alone.
 */
#include "core/BitwiseFlag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

TEST(BitwiseFlagTest, FromIntToIntAndToString) {
    struct Case {
        int32_t value;
        std::string text;
    };
    // The text shows switch 30 first and switch 0 last, then the number: 5 is 28 zeros and 101. A
    // negative number becomes 0 as a whole; -6 does not keep its low bits.
    const Case cases[] = {
        {0, std::string(31, '0') + "=0"},
        {5, std::string(28, '0') + "101=5"},
        {1, std::string(30, '0') + "1=1"},
        {1 << 30, "1" + std::string(30, '0') + "=1073741824"},
        {std::numeric_limits<int32_t>::max(), std::string(31, '1') + "=2147483647"},
        {-1, std::string(31, '0') + "=0"},
        {-6, std::string(31, '0') + "=0"},
        {std::numeric_limits<int32_t>::min(), std::string(31, '0') + "=0"},
    };
    for (const Case& c : cases) {
        const BitwiseFlag flag = BitwiseFlag::FromInt(c.value);
        EXPECT_EQ(flag.ToString(), c.text) << "FromInt(" << c.value << ")";
        EXPECT_EQ(flag.ToInt(), c.value < 0 ? 0 : c.value);
    }
}

TEST(BitwiseFlagTest, SwitchesSetOneByOneMakeTheNumber) {
    BitwiseFlag flag;
    EXPECT_EQ(flag.ToInt(), 0);
    flag.Set(0, true);
    // On a non-const flag [] can be assigned to. Switches 0 and 2 give 1 + 4 = 5.
    flag[2] = true;
    EXPECT_TRUE(flag.Get(2));
    EXPECT_FALSE(flag[1]);
    EXPECT_EQ(flag.ToInt(), 5);
    EXPECT_EQ(flag.ToString(), std::string(28, '0') + "101=5");

    // Copies the value of switch 0 rather than tying the two together: clearing switch 0
    // afterwards leaves switch 30 on.
    flag[30] = flag[0];
    flag[0] = false;
    EXPECT_EQ(flag.ToInt(), (1 << 30) + 4);

    flag.ResetAll();
    EXPECT_EQ(flag.ToInt(), 0);
}

TEST(BitwiseFlagTest, AnIndexOutsideTheSwitchesIsRejectedAndChangesNothing) {
    const int bad[] = {31, -1, 32, std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max()};
    for (int index : bad) {
        // Every second switch is on, starting from 0, so there are both on and off switches that a
        // bad write could disturb. The mask changes nothing here, as the top bit is already clear.
        BitwiseFlag flag = BitwiseFlag::FromInt(0x55555555 & 0x7fffffff);
        const int32_t before = flag.ToInt();
        const std::string message = std::to_string(index) + "is out of range";
        // Passes only if the action throws out_of_range with exactly this message.
        auto expectRejected = [&](auto&& action, const char* what) {
            try {
                action();
                ADD_FAILURE() << what << "(" << index << ") did not throw";
            } catch (const std::out_of_range& e) {
                EXPECT_EQ(std::string(e.what()), message);
            }
        };
        expectRejected([&] { (void)flag.Get(index); }, "Get");
        expectRejected([&] { flag.Set(index, true); }, "Set");
        expectRejected([&] { flag[index] = true; }, "operator[]");
        // The cast selects the const overload, which has to check the index as well.
        expectRejected([&] { (void)static_cast<const BitwiseFlag&>(flag)[index]; }, "const []");
        EXPECT_EQ(flag.ToInt(), before);
    }

    try {
        (void)BitwiseFlag().Get(31);
        ADD_FAILURE() << "index 31 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "31is out of range");
    }
    // The highest valid index, right next to the rejected 31.
    BitwiseFlag flag;
    flag.Set(30, true);
    EXPECT_TRUE(flag.Get(30));
}

}  // namespace
