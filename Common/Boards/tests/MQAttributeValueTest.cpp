// The attributes of list items: what each kind carries at first, one
// notification a change with the value as subject, the text forms, and the
// lookup by name.
#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQAttributeValueChangeNotificationHandler.h"
#include "Common/Boards/tests/BoardsTestSupport.h"
#include "Common/Foundation/MQAttributeValueChangeNotificationHandlerBase.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <string>

namespace {

// The attribute values are checked straight on list items, with no board or script behind them. A
// ValueChangeLog or a handler is attached to one value, the value is set, and the number of
// notifications heard is compared with the number of sets. Observers register with the
// process-wide notification centre, so each one counts from the moment it is made until it is
// destroyed. The later tests rely on that lifetime to show that a dead handler hears nothing.
const MQColor kWhite(65535, 65535, 65535);

std::set<std::string> AttributeNames(const MQListItem& item)
{
    // A set drops the order of the attributes, so the comparisons below hold the kinds to their
    // names alone.
    std::set<std::string> names;
    item.ForEachAttribute([&](const MQKeyBase& key, MQValueBase&) { names.insert(key.GetName()); });
    return names;
}

// The count lives outside the handler, by reference, so it can still be read after the handler is
// destroyed; it must outlive the handler.
class CountingHandler : public MQAttributeValueChangeNotificationHandlerBase {
public:
    CountingHandler(MQSubject* value, int& count) : mCount(count) { StartObserving(value); }
    ~CountingHandler() override { StopObserving(); }
    void Notify(const MQNotification&) override { ++mCount; }

private:
    int& mCount;
};

// Stands for an item box: one handler per observed value, in a list.
struct BoxStandIn {
    int redraws = 0;
    // A std::list never moves its elements, so every handler stays at the address where it was
    // built while others are added or removed.
    std::unique_ptr<std::list<MQAttributeValueChangeNotificationHandler<BoxStandIn>>> handlers =
        std::make_unique<std::list<MQAttributeValueChangeNotificationHandler<BoxStandIn>>>();
};

} // namespace

// The specialisation stands outside the unnamed namespace because it must be declared in a
// namespace that encloses the template. It turns each notification into one redraw of the owner
// that was passed to the handler.
template <>
void MQAttributeValueChangeNotificationHandler<BoxStandIn>::Notify(const MQNotification&)
{
    ++GetOwner()->redraws;
}

TEST(MQAttributeValueTest, EachKindStartsWithItsAttributes)
{
    // Made before the items and with no subject, the log would also catch a notification posted
    // while an item is being built.
    ValueChangeLog log;
    const MQListItem beat(MQListItem::kBeat);
    const MQListItem point(MQListItem::kStructurePoint);
    const MQListItem scene(MQListItem::kScene);
    const std::set<std::string> five{"Title", "Content", "PageGoal", "Color", "PageGoalLabel"};
    EXPECT_EQ(AttributeNames(beat), five);
    EXPECT_EQ(AttributeNames(point), five);
    EXPECT_EQ(beat.GetAttribute(TitleKey())->GetValue(), "");
    EXPECT_EQ(beat.GetAttribute(PageGoalLabelKey())->GetValue(), "");
    EXPECT_EQ(beat.GetAttribute(PageGoalKey())->GetValue(), -1.0);
    const std::shared_ptr<MQTelaText> content = beat.GetAttribute(ContentKey())->GetValue();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetText(MQDocumentRangeSpec(), false, false).str(), "");
    EXPECT_EQ(beat.GetAttribute(ColorKey())->GetValue(), kWhite);

    EXPECT_EQ(AttributeNames(scene), std::set<std::string>{"Color"});
    EXPECT_EQ(scene.GetAttribute(ColorKey())->GetValue(), kWhite);
    // Types without attributes still give a usable item, just one with a count of zero.
    for (const MQListItemType other : {-1, 3, 6}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(MQListItem(other).GetAttributeCount(), 0u);
    }
    // The white given at creation is told to nobody.
    EXPECT_TRUE(log.subjects.empty());
}

TEST(MQAttributeValueTest, EverySetPostsOnceAboutItsOwnValue)
{
    MQListItem beat(MQListItem::kBeat);
    const auto title = beat.GetAttribute(TitleKey());
    const auto color = beat.GetAttribute(ColorKey());
    ValueChangeLog titleLog(title.get());
    ValueChangeLog colorLog(color.get());

    title->SetString("Meet");
    ASSERT_EQ(titleLog.subjects.size(), 1u);
    EXPECT_EQ(titleLog.subjects[0], title.get());
    // The same value again is told again.
    title->SetString("Meet");
    // A set does not compare the new value with the old one, so an observer must expect
    // notifications that change nothing.
    EXPECT_EQ(titleLog.subjects.size(), 2u);
    EXPECT_TRUE(colorLog.subjects.empty());

    // Assign stores the colour silently and SetColor stores and posts. The SetColor below repeats
    // the same red and is still the one notification heard.
    color->Assign(MQColor(65535, 0, 0));
    EXPECT_TRUE(colorLog.subjects.empty());
    EXPECT_EQ(color->GetValue(), MQColor(65535, 0, 0));
    color->SetColor(MQColor(65535, 0, 0));
    EXPECT_EQ(colorLog.subjects.size(), 1u);

    const auto goal = beat.GetAttribute(PageGoalKey());
    ValueChangeLog goalLog(goal.get());
    goal->SetDouble(-1.0);
    EXPECT_EQ(goalLog.subjects.size(), 1u);
    const auto content = beat.GetAttribute(ContentKey());
    ValueChangeLog contentLog(content.get());
    const auto replacement = std::make_shared<MQTelaText>(nullptr, nullptr);
    content->SetRichText(replacement);
    EXPECT_EQ(content->GetValue(), replacement);
    EXPECT_EQ(contentLog.subjects.size(), 1u);
    EXPECT_EQ(titleLog.subjects.size(), 2u);
}

TEST(MQAttributeValueTest, TextFormsOfTheValues)
{
    MQListItem beat(MQListItem::kBeat);
    const auto goal = beat.GetAttribute(PageGoalKey());
    EXPECT_EQ(goal->ToString().str(), "-1");
    ValueChangeLog log(goal.get());
    // The cases run in order on one value, so their results carry over: 3.5, then 0 from "x", then
    // that same 0 kept by both blank texts, then 12.125.
    const struct {
        const char* text;
        double stored;
    } cases[] = {
        {"3.5", 3.5},
        {"x", 0.0},
        // Nothing to read keeps the value.
        {"", 0.0},
        {"   ", 0.0},
        {"12.125", 12.125},
    };
    std::size_t told = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        goal->FromString(MQString(c.text));
        EXPECT_EQ(goal->GetValue(), c.stored);
        // One notification comes from each call, also from the blank texts that leave the value
        // alone.
        EXPECT_EQ(log.subjects.size(), ++told);
    }
    EXPECT_EQ(goal->ToString().str(), "12.125");

    const auto title = beat.GetAttribute(TitleKey());
    title->FromString(MQString("Act One"));
    EXPECT_EQ(title->ToString().str(), "Act One");

    const auto color = beat.GetAttribute(ColorKey());
    const auto content = beat.GetAttribute(ContentKey());
    content->GetValue()->InsertText(MQString("Body"), MQRangeSpec(0));
    // Started after the insert, the log can only hear the two FromString calls. Colour and rich
    // text have no text form: they read as empty, ignore what they are given and post nothing.
    ValueChangeLog others(nullptr);
    color->FromString(MQString("0/0/0"));
    content->FromString(MQString("Other"));
    EXPECT_EQ(color->ToString().str(), "");
    EXPECT_EQ(content->ToString().str(), "");
    EXPECT_EQ(color->GetValue(), kWhite);
    EXPECT_EQ(content->GetValue()->GetText(MQDocumentRangeSpec(), false, false).str(), "Body");
    EXPECT_TRUE(others.subjects.empty());
}

TEST(MQAttributeValueTest, ANewValueHasTheTypesDefault)
{
    // A bare colour value is black; the white seen on beats and scenes is put there when the list
    // item is made.
    EXPECT_EQ(MQAttributeValue<MQColor>().GetValue(), MQColor(0, 0, 0));
    EXPECT_EQ(MQAttributeValue<double>().GetValue(), -1.0);
    EXPECT_EQ(MQAttributeValue<std::string>().GetValue(), "");
    const MQTextAttributeValue a;
    const MQTextAttributeValue b;
    ASSERT_NE(a.GetValue(), nullptr);
    // Each rich-text value makes a text of its own, so editing the content of one item cannot show
    // up in another.
    EXPECT_NE(a.GetValue(), b.GetValue());
}

TEST(MQAttributeValueTest, LookupByNameAndByAMissingKey)
{
    const MQListItem scene(MQListItem::kScene);
    const std::shared_ptr<MQValueBase> color = scene.FindAttributeByName("Color").lock();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color.get(), scene.GetAttribute(ColorKey()).get());
    EXPECT_TRUE(scene.FindAttributeByName("Title").expired());
    // The whole name has to match; a leading part of "Color" finds nothing.
    EXPECT_TRUE(scene.FindAttributeByName("Colo").expired());
    // A key the kind lacks answers empty: callers skip it.
    EXPECT_EQ(scene.GetAttribute(TitleKey()), nullptr);
    EXPECT_EQ(scene.GetAttribute(PageGoalKey()), nullptr);
    EXPECT_TRUE(MQListItem().FindAttributeByName("Color").expired());
}

TEST(MQAttributeValueTest, ForEachAttributeRefusesAnEmptyFunction)
{
    const MQListItem beat(MQListItem::kBeat);
    EXPECT_THROW(beat.ForEachAttribute({}), std::bad_function_call);
    // An item without attributes would never reach a call in a plain loop, so the empty function
    // has to be refused before the loop starts.
    EXPECT_THROW(MQListItem().ForEachAttribute({}), std::bad_function_call);
}

TEST(MQAttributeValueTest, AHandlerGoneHearsNoLaterChange)
{
    MQListItem beat(MQListItem::kBeat);
    const auto title = beat.GetAttribute(TitleKey());
    int heard = 0;
    {
        CountingHandler handler(title.get(), heard);
        title->SetString("one");
        EXPECT_EQ(heard, 1);
    }
    title->SetString("two");
    EXPECT_EQ(heard, 1);
}

TEST(MQAttributeValueTest, AnOwnersHandlersForwardUntilTheyAreCleared)
{
    MQListItem beat(MQListItem::kBeat);
    const auto title = beat.GetAttribute(TitleKey());
    const auto color = beat.GetAttribute(ColorKey());
    BoxStandIn box;
    box.handlers->emplace_back(&box, title.get());
    box.handlers->emplace_back(&box, color.get());
    title->SetString("Meet");
    color->SetColor(MQColor(0, 0, 65535));
    // The page goal has no handler in the box, so three sets give two redraws.
    beat.GetAttribute(PageGoalKey())->SetDouble(3);
    EXPECT_EQ(box.redraws, 2);
    box.handlers->clear();
    title->SetString("Part");
    EXPECT_EQ(box.redraws, 2);
}
