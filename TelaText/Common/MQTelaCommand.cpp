/*
 * Runs and updates the menu commands that colour or zoom a text. A colour command hands its value
 * to the handler built from the text; the zoom command changes the text directly, then notifies
 * the pane's observers. Without a text, Update disables the item and Execute returns false.
 */
#include "TelaText/Common/MQTelaCommand.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

MQTelaCommand::MQTelaCommand(MQTextInterface* text) : mHandler(text) {}

MQTelaCommand::~MQTelaCommand() = default;

bool MQTelaCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(GetText() != nullptr);
    return true;
}

bool MQColorMenuCommand::Execute()
{
    // Checked before the usage event goes out, so a command that has no text to act on reports no
    // use.
    if (!GetText())
        return false;
    SendUsageEvent("Color");
    return Handler().ApplyTextColor(mColor);
}

bool MQHiliteColorMenuCommand::Execute()
{
    if (!GetText())
        return false;
    SendUsageEvent("Highlight");
    return Handler().ApplyHighlightColor(mColor);
}

bool MQScalingMenuCommand::Execute()
{
    MQTelaText* text = GetText();
    if (!text)
        return false;
    text->SetZoom(mScale);
    text->InvalidateView();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // The text tells its own observers; the pane's are told here.
    if (mPane)
        center.PostNotification(MQNotificationNames::kAppearanceChanged, mPane);
    return true;
}

bool MQScalingMenuCommand::Update(const MQCommandUIObject& item)
{
    MQTelaText* text = GetText();
    item.SetEnabled(text != nullptr);
    // The null test must come first, since GetZoom is called through the pointer.
    item.SetChecked(text != nullptr && text->GetZoom() == mScale);
    return true;
}
