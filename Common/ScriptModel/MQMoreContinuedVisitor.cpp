// The MORE/CONT'D visitor.
#include "Common/ScriptModel/MQMoreContinuedVisitor.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/ScriptModel/MQConvertCodePage.h"

void MQMoreContinuedVisitor::Visit(MQStreamObject* object)
{
    auto* settings = dynamic_cast<MQMoreContinued*>(object);
    if (!settings)
        return;
    for (int index = 0; index < MQMoreContinued::kBreakCount; ++index) {
        std::string text = settings->GetText(index);
        ConvertCodePage(text);
        settings->SetText(index, text);
    }
}
