// Commands and their UI objects: empty and disabled commands, forwarding.
#include "MQTestUIObject.h"

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDisabledCommand.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingCommand : public MQCommandImp {
public:
    bool IsEnabled() override { return enabled; }
    bool Execute() override
    {
        ++executed;
        return true;
    }
    bool Update(const MQCommandUIObject& item) override
    {
        item.SetChecked(true);
        item.SetTitle("Counted");
        return true;
    }
    // False differs from the answer the disabled command gives below, so a false seen through an
    // MQCommand shows that the call reached this class.
    bool enabled = false;
    int executed = 0;
};

TEST(MQCommandTest, AnEmptyCommandAnswersFalseAndTouchesNothing)
{
    auto imp = std::make_shared<MQTestUIObject>(MQCommandIDs::kCopy);
    const MQCommandUIObject item(imp);
    const MQCommand empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsEnabled());
    EXPECT_FALSE(empty.Execute());
    EXPECT_FALSE(empty.Update(item));
    // The false from Update isn't enough: the counter shows that no setter of the item was called
    // either.
    EXPECT_EQ(imp->changes, 0);
    // The cast makes the argument an implementation pointer; a command built on a null one is as
    // empty as a default one.
    EXPECT_TRUE(MQCommand(static_cast<MQCommandImp*>(nullptr)).IsEmpty());
}

TEST(MQCommandTest, TheDisabledCommandDisablesItsItemAndReportsSuccess)
{
    auto imp = std::make_shared<MQTestUIObject>(MQCommandIDs::kPaste, true);
    const MQCommandUIObject item(imp);
    const MQCommand disabled(new MQDisabledCommand);
    EXPECT_TRUE(disabled.Update(item));
    EXPECT_FALSE(imp->enabled);
    // Execute reports success although the command is disabled, whereas an empty command answers
    // false.
    EXPECT_TRUE(disabled.Execute());
    // Context menus ask IsEnabled: the disabled command keeps the base answer.
    EXPECT_TRUE(disabled.IsEnabled());
}

TEST(MQCommandTest, ACommandForwardsToItsImplementationAndCopiesShareIt)
{
    // The raw pointer is kept only to read the counter. The object belongs to the commands, so it
    // must not be deleted here.
    auto* counting = new CountingCommand;
    const MQCommand command(counting);
    const MQCommand copy = command;
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_TRUE(copy.Execute());
    EXPECT_TRUE(command.Execute());
    // One run came through the copy and one through the original. A count of 2 on a single object
    // proves that copying didn't clone the implementation.
    EXPECT_EQ(counting->executed, 2);

    auto imp = std::make_shared<MQTestUIObject>(412);
    EXPECT_TRUE(command.Update(MQCommandUIObject(imp)));
    EXPECT_TRUE(imp->checked);
    EXPECT_EQ(imp->title, MQString("Counted"));
}

TEST(MQCommandTest, TheUIObjectForwardsEveryOperation)
{
    auto imp = std::make_shared<MQTestUIObject>(MQCommandIDs::kSpeak, true);
    const MQCommandUIObject item(imp);
    // Changes are made through the copy and read through the original or the implementation, so
    // they match only if both share one object.
    const MQCommandUIObject copy = item;
    copy.SetTitle("Speak");
    copy.SetEnabled(false);
    copy.SetChecked(true);
    copy.SetSelected(true);
    EXPECT_EQ(item.GetTitle(), MQString("Speak"));
    EXPECT_FALSE(imp->enabled);
    EXPECT_TRUE(imp->checked);
    EXPECT_TRUE(imp->selected);
    // The tag is the command number the implementation was built with; for kSpeak that is 32879.
    EXPECT_EQ(item.GetTag(), 32879);
    EXPECT_TRUE(item.IsToolbarItem());
}

} // namespace
