#include "TelaText/Common/MQTelaCommand.h"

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
