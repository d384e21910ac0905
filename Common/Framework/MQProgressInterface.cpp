// Progress displays and the progress notifications.
#include "Common/Framework/MQProgressInterface.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQProgressMessages.h"

using namespace MQProgressMessages;

// Turns progress notifications into calls on the display's virtual methods. The constructor
// registers for three names and the destructor removes the same three, so a name added to one must
// be added to the other. Notify picks the branch by name and takes the values from the message,
// while StartProgress lets a caller that holds the display start it directly.
MQProgressInterface::MQProgressInterface()
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    centre.AddObserver(this, kStartProgress);
    centre.AddObserver(this, kIncrementProgress);
    centre.AddObserver(this, kStopProgress);
}

MQProgressInterface::~MQProgressInterface()
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    centre.RemoveObserverForName(this, kStartProgress);
    centre.RemoveObserverForName(this, kIncrementProgress);
    centre.RemoveObserverForName(this, kStopProgress);
}

void MQProgressInterface::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == kStartProgress) {
        // The cast gives null for a missing message or one of another type, and such a start is
        // ignored.
        if (const auto* start = dynamic_cast<const MQStartProgressMessage*>(notification.GetMessage())) {
            SetRange(start->GetRange());
            SetMessage(start->GetText());
        }
    } else if (name == kIncrementProgress) {
        if (const auto* increment = dynamic_cast<const MQIncrementProgressMessage*>(notification.GetMessage())) {
            Increment(increment->GetSteps());
            if (!increment->GetText().empty())
                SetMessage(increment->GetText());
        }
    } else if (name == kStopProgress) {
        // The name alone is enough here, no message is looked at; unless overridden, Finish sets
        // 100 percent.
        Finish();
    }
}

void MQProgressInterface::StartProgress(const MQString& text, const MQProgressRange& range)
{
    SetRange(range);
    SetMessage(text);
}
