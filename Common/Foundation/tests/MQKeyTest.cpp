// Keys and the key table, input events and the last-input stamp, and the
// event-system queries.
#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQKeyMap.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQTextEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MQKeyTest, KeyFromCharacterAndPlatformCode)
{
    struct Case {
        const char* name;
        unsigned char character;
        std::uint32_t platformCode;
        std::uint32_t code;
        std::string keyName;
    };
    // Character and platform code decide together. 5 with 0x57 is the keypad's Num5, with the
    // other codes shown here a plain character; F1 and F2 share character 0x10 and differ only in
    // the platform code. Return and keypad Enter are two pairs with one key code.
    const Case cases[] = {
        {"letter", 'a', 0x00, MQKey::kCharacterKey, "a"},
        {"main-keyboard digit", '5', 0x17, MQKey::kCharacterKey, "5"},
        {"keypad digit", '5', 0x57, 0x20021, "Num5"},
        {"digit with no row", '5', 0x00, MQKey::kCharacterKey, "5"},
        {"Return", 13, 0x24, MQKey::kEnter, "Enter"},
        {"keypad Enter", 3, 0x4c, MQKey::kEnter, "Enter"},
        {"character 13 alone", 13, 0x00, MQKey::kCharacterKey, "\r"},
        {"F1", 0x10, 0x7a, 0x2000d, "F1"},
        {"F2", 0x10, 0x78, 0x2000e, "F2"},
        {"function character alone", 0x10, 0x00, MQKey::kCharacterKey, "\x10"},
        {"Tab", 9, 0x30, MQKey::kTab, "Tab"},
        {"forward delete", 0x7f, 0x75, MQKey::kFwdDelete, "FwdDelete"},
        {"Mac Roman letter", 0x8e, 0x00, MQKey::kCharacterKey, "\x8e"},
        {"space", ' ', 0x31, MQKey::kCharacterKey, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQKey key(c.character, c.platformCode);
        EXPECT_EQ(key.GetCode(), c.code);
        // The pair is kept as given even where a named key is found: keypad Enter has the code of
        // Enter but still reports 3 and 0x4c.
        EXPECT_EQ(key.GetCharacter(), c.character);
        EXPECT_EQ(key.GetPlatformCode(), c.platformCode);
        EXPECT_EQ(key.GetName().str(), c.keyName);
    }
}

TEST(MQKeyTest, KeyTableIsFixed)
{
    // Key codes and names are stored in documents.
    std::string names;
    // The codes run without a gap, so a name's place gives its code: F1 comes after 13 others and
    // is 0x20000 + 13 = 0x2000d. A name put in between would shift every code behind it.
    for (std::uint32_t code = 0x20000; code <= 0x20025; ++code)
        names += MQKey(code).GetName().str() + " ";
    EXPECT_EQ(names, "UpArrow DownArrow LeftArrow RightArrow Enter Delete FwdDelete Tab Esc Home End PageUp PageDown "
                     "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 F13 F14 F15 "
                     "Num0 Num1 Num2 Num3 Num4 Num5 Num6 Num7 Num8 Num9 ");
    EXPECT_EQ(MQKey(0x20026u).GetName(), "");
    EXPECT_EQ(MQKey(0x1fffeu).GetName(), "");
}

TEST(MQKeyTest, EveryNamedKeyRoundTrips)
{
    for (std::uint32_t code = 0x20000; code <= 0x20025; ++code) {
        SCOPED_TRACE(code);
        const MQKey byCode(code);
        // Two ways back to the code are tried, through the name and through the character with its
        // platform code. So neither a name nor such a pair may stand for two different codes in
        // the table.
        EXPECT_EQ(MQKey(byCode.GetName()).GetCode(), code);
        EXPECT_EQ(MQKey(byCode.GetCharacter(), byCode.GetPlatformCode()).GetCode(), code);
    }
}

TEST(MQKeyTest, KeyFromCodeOrName)
{
    struct Case {
        const char* name;
        MQKey key;
        std::uint32_t code;
        unsigned char character;
        unsigned char platformCode;
    };
    // A name that is not in the table becomes a character key with its first letter: "pagedown"
    // gives 'p' and platform code 0. An empty name gives character 0.
    const Case cases[] = {
        {"Enter takes the Return row", MQKey(MQKey::kEnter), MQKey::kEnter, 13, 0x24},
        {"character key code", MQKey(MQKey::kCharacterKey), MQKey::kCharacterKey, 0, 0},
        {"PageDown by name", MQKey(MQString("PageDown")), MQKey::kPageDown, 0x0c, 0x79},
        {"names are case-sensitive", MQKey(MQString("pagedown")), MQKey::kCharacterKey, 'p', 0},
        {"empty name", MQKey(MQString("")), MQKey::kCharacterKey, 0, 0},
        {"F15 by name", MQKey(MQString("F15")), MQKey::kF15, 0x10, 0x71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.GetCode(), c.code);
        EXPECT_EQ(c.key.GetCharacter(), c.character);
        EXPECT_EQ(c.key.GetPlatformCode(), c.platformCode);
    }
}

TEST(MQKeyTest, KeyKinds)
{
    struct Case {
        std::uint32_t code;
        bool arrow, page, function, character;
    };
    // The kinds do not cover all keys: Enter and Num0 belong to none of the four, and Home counts
    // as a page key. Arrow and function keys are tried at the first and last code of their range.
    const Case cases[] = {
        {MQKey::kUpArrow, true, false, false, false},   {MQKey::kRightArrow, true, false, false, false},
        {MQKey::kEnter, false, false, false, false},    {MQKey::kHome, false, true, false, false},
        {MQKey::kPageDown, false, true, false, false},  {MQKey::kF1, false, false, true, false},
        {MQKey::kF15, false, false, true, false},       {MQKey::kNum0, false, false, false, false},
        {MQKey::kCharacterKey, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const MQKey key(c.code);
        EXPECT_EQ(key.IsArrowKey(), c.arrow);
        EXPECT_EQ(key.IsPageKey(), c.page);
        EXPECT_EQ(key.IsFunctionKey(), c.function);
        EXPECT_EQ(key.IsCharacterKey(), c.character);
    }
}

TEST(MQKeyTest, EqualityIsOneSidedForEnter)
{
    const MQKey enter(MQKey::kEnter);
    const MQKey character13(13, 0);
    struct Case {
        const char* name;
        MQKey left, right;
        bool equal;
    };
    // The left key decides how the two are compared: a character key looks at the character, which
    // is 13 for an Enter made from its code too, while a named key looks at the code. Swapping the
    // sides can therefore change the answer.
    const Case cases[] = {
        {"character 13 equals Enter", character13, enter, true},
        {"Enter does not equal character 13", enter, character13, false},
        {"same character", MQKey('a', 0), MQKey('a', 0x00), true},
        {"other character", MQKey('a', 0), MQKey('b', 0), false},
        {"named keys by code", MQKey(3, 0x4c), MQKey(13, 0x24), true},
        {"different named keys", MQKey(MQKey::kTab), MQKey(MQKey::kEsc), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left.Equals(c.right), c.equal);
        EXPECT_EQ(c.left.NotEquals(c.right), !c.equal);
    }
}

class MQEventTest : public ::testing::Test {
protected:
    // Time stands at 10000 ticks until a test moves it; an event made without a time gets that
    // stamp. The member refers to the installed instance, which the destructor deletes, so it is
    // valid only as long as the fixture.
    MQEventTest() : clock(MQManualClock::Install(10000, 100)) {}
    ~MQEventTest() override { MQClock::DeleteInstance(); }
    MQManualClock& clock;
};

TEST_F(MQEventTest, EventsCarryModifiersAndStampTheLastInput)
{
    // Making the event is enough to record it as the last input, with the ticks passed in and not
    // the clock's 10000.
    MQKeyEvent key(true, false, true, 4000, MQKey(MQKey::kTab));
    EXPECT_TRUE(key.IsCommandDown());
    EXPECT_FALSE(key.IsOptionDown());
    EXPECT_TRUE(key.IsShiftDown());
    EXPECT_EQ(key.GetTicks(), 4000u);
    EXPECT_EQ(key.GetKey().GetCode(), MQKey::kTab);
    EXPECT_EQ(GetLastInputTicks(), 4000u);
    EXPECT_EQ(GetLastInputKind(), MQInputKind::Key);
    EXPECT_FALSE(key.WasHandled());
    key.SetHandled();
    EXPECT_TRUE(key.WasHandled());

    // A text event takes its time from the clock and replaces the key as the last input, recorded
    // as Plain and not as a kind of its own.
    const MQTextEvent text(MQTextEvent::kContentChanged);
    EXPECT_EQ(text.GetFlags(), MQTextEvent::kContentChanged);
    EXPECT_EQ(text.GetTicks(), 10000u);
    EXPECT_FALSE(text.IsCommandDown());
    EXPECT_EQ(GetLastInputKind(), MQInputKind::Plain);
    EXPECT_EQ(GetLastInputTicks(), 10000u);
}

TEST_F(MQEventTest, MouseEvents)
{
    MQMouseEvent press(false, true, false, 5000, 2, MQGenericPoint<int>(30, -4), true);
    EXPECT_EQ(GetLastInputKind(), MQInputKind::Mouse);
    EXPECT_EQ(GetLastInputTicks(), 5000u);
    EXPECT_TRUE(press.IsOptionDown());
    EXPECT_EQ(press.GetClickCount(), 2);
    EXPECT_EQ(press.GetPoint(), MQGenericPoint<int>(30, -4));
    EXPECT_TRUE(press.IsSecondaryButton());
    press.SetClickCount(3);
    press.SetPoint(MQGenericPoint<int>(1, 2));
    EXPECT_EQ(press.GetClickCount(), 3);
    EXPECT_EQ(press.GetPoint(), MQGenericPoint<int>(1, 2));

    const MQMouseEvent plain;
    EXPECT_EQ(plain.GetTicks(), 10000u);
    EXPECT_EQ(plain.GetClickCount(), 0);
    EXPECT_EQ(plain.GetPoint(), MQGenericPoint<int>(0, 0));
    EXPECT_FALSE(plain.IsSecondaryButton());
    EXPECT_FALSE(plain.IsCommandDown());
}

TEST_F(MQEventTest, CopyingAKeyEventStampsLikeANewOne)
{
    const MQKeyEvent original{MQKey('x', 0)};
    clock.AdvanceTicks(400000);
    clock.AdvanceSeconds(30);
    MQTextEvent text(0);
    clock.AdvanceTicks(400000);
    // The clock now reads 810000, which is 400000 past the text event's stamp of 410000.
    EXPECT_TRUE(IsUserIdle());

    const MQKeyEvent copy(original);
    EXPECT_EQ(copy.GetKey().GetCharacter(), 'x');
    EXPECT_EQ(GetLastInputKind(), MQInputKind::Key);
    EXPECT_EQ(GetLastInputTicks(), 10000u); // the copied event's stamp
    // The seconds last moved before the text event, so none have passed, although the tick stamp
    // just went back to the original's 10000.
    EXPECT_EQ(GetSecondsSinceLastInput(), 0);
    clock.SetTicks(10000);
    EXPECT_FALSE(IsUserIdle());
}

class FakeEventSystem : public MQEventSystem {
public:
    std::uint32_t GetModifierFlags() const override
    {
        ++queries;
        return flags;
    }
    double GetDoubleClickInterval() const override { return interval; }
    std::uint32_t flags = 0;
    double interval = 0.5;
    mutable int queries = 0;
};

TEST(MQEventSystemTest, ModifierKeysByMacKeyCode)
{
    auto owned = std::make_unique<FakeEventSystem>();
    // Taken before the pointer is moved away. It stays valid while the instance holds the object,
    // so it must not be used after DeleteInstance.
    FakeEventSystem& system = *owned;
    MQEventSystem::SetInstance(std::move(owned));
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint32_t keyCode;
        bool down;
    };
    const Case cases[] = {
        {"Command", MQEventSystem::kCommandFlag, 0x37, true},
        {"Shift", MQEventSystem::kShiftFlag, 0x38, true},
        {"Option", MQEventSystem::kOptionFlag, 0x3a, true},
        {"Control", MQEventSystem::kControlFlag, 0x3b, true},
        {"Command asked, Shift held", MQEventSystem::kShiftFlag, 0x37, false},
        {"not a modifier", 0xffffffff, 0x39, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.flags = c.flags;
        EXPECT_EQ(IsModifierKeyDown(c.keyCode), c.down);
    }
    system.queries = 0;
    system.flags = 0xffffffff;
    // 0x37 + 128 equals Command's code in its low seven bits. It is turned down before the event
    // system is asked, so the count stays 0 although every flag is set.
    EXPECT_FALSE(IsModifierKeyDown(0x37 + 128));
    EXPECT_EQ(system.queries, 0);
    MQEventSystem::DeleteInstance();
    // With no event system left, the key counts as up.
    EXPECT_FALSE(IsModifierKeyDown(0x37));
}

TEST(MQEventSystemTest, DoubleClickIntervalInTicks)
{
    EXPECT_EQ(GetDoubleClickTicks(), 500000u); // no event system
    auto owned = std::make_unique<FakeEventSystem>();
    FakeEventSystem& system = *owned;
    MQEventSystem::SetInstance(std::move(owned));
    for (const double seconds : {0.5, 0.3, 0.4, 0.25}) {
        SCOPED_TRACE(seconds);
        system.interval = seconds;
        // Rounded to whole milliseconds and then counted in ticks of a microsecond: 0.3 s gives
        // 300.5, cut to 300, so 300000. The added 0.5 keeps a product just below a whole number
        // from losing a millisecond.
        EXPECT_EQ(GetDoubleClickTicks(), static_cast<MQTicks>(seconds * 1000 + 0.5) * 1000u);
    }
    MQEventSystem::DeleteInstance();
}

} // namespace
