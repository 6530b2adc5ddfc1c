// The wait for released Ctrl, Alt and Shift, on a key state and a clock of the test's own.
#include "engine/modifier_release.h"

#include <gtest/gtest.h>

namespace {

// The seams for one test: the clock moves 100 ms at each reading; held is down until
// releaseAt on that clock (INFINITE: for good).
class ModifierReleaseTest : public testing::Test {
protected:
    void TearDown() override {
        SetModifierKeyStateSource(nullptr);
        SetModifierWaitClock(nullptr);
    }
    void Hold(int held, DWORD releaseAt) {
        SetModifierWaitClock([this] { return m_now += 100; });
        SetModifierKeyStateSource(
            [this, held, releaseAt](int vk) { return vk == held && m_now < releaseAt; });
    }

    DWORD m_now = 0;
};

TEST_F(ModifierReleaseTest, WaitsForEachModifierUpToItsLimit) {
    const struct Case {
        int held;
        DWORD releaseAt;
        DWORD limit;
        bool released;
        int ignored = 0;
    } cases[] = {
        {0, 0, 5000, true},           // nothing held
        {VK_SHIFT, 2000, 5000, true}, // released within the limit
        {VK_MENU, 4800, 5000, true},
        {VK_CONTROL, INFINITE, 5000, false}, // held for good: the wait gives up
        {VK_SHIFT, INFINITE, 5000, false},
        {VK_MENU, 6000, 5000, false},    // released only after the limit
        {VK_LWIN, INFINITE, 5000, true}, // not one of the three
        {'V', INFINITE, 5000, true},
        {VK_CONTROL, INFINITE, 5000, true, VK_CONTROL}, // the keys' own modifier
        {VK_SHIFT, INFINITE, 5000, true, VK_SHIFT},
        {VK_SHIFT, INFINITE, 5000, false, VK_CONTROL},
        {VK_CONTROL, INFINITE, 5000, false, VK_SHIFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << c.held << " up at " << c.releaseAt << ", ignored " << c.ignored);
        m_now = 0;
        Hold(c.held, c.releaseAt);
        EXPECT_EQ(WaitForReleasedModifiers(c.limit, nullptr, c.ignored), c.released);
        if (c.released)
            EXPECT_LE(m_now, c.limit + 200);
        else
            EXPECT_GE(m_now, c.limit) << "gave up before the limit";
    }
}

TEST_F(ModifierReleaseTest, AStopEndsTheWaitAtOnce) {
    Hold(VK_SHIFT, INFINITE);
    int asked = 0;
    EXPECT_FALSE(WaitForReleasedModifiers(5000, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_LT(m_now, 1000u);
    // Released keys need no stop.
    SetModifierKeyStateSource([](int) { return false; });
    EXPECT_TRUE(WaitForReleasedModifiers(5000, [] { return true; }));
}

TEST_F(ModifierReleaseTest, TheRealKeyStateIsUsedWithoutASource) {
    // No test holds a key here: the real state shows all three up.
    EXPECT_FALSE(AnyModifierDown());
    SetModifierKeyStateSource([](int vk) { return vk == VK_MENU; });
    EXPECT_TRUE(AnyModifierDown());
    SetModifierKeyStateSource(nullptr);
    EXPECT_FALSE(AnyModifierDown());
}

} // namespace
