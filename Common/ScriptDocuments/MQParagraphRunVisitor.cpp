// The paragraph run visitor.
#include "Common/ScriptDocuments/MQParagraphRunVisitor.h"

#include "Common/ScriptModel/MQConvertCodePage.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

void MQParagraphRunVisitor::Visit(MQStreamObject* object)
{
    auto* run = dynamic_cast<MQSPParagraphRun*>(object);
    if (!run)
        return;
    // The lambda takes its text by value, so each getter's result is copied, converted in place
    // and moved on to the setter. Null fails the cast above just as another kind of object does.
    const auto converted = [](std::string text) {
        ConvertCodePage(text);
        return text;
    };
    run->SetBookmark(converted(run->GetBookmark()));
    run->SetNumber(converted(run->GetNumber()));
    run->SetLabel(converted(run->GetLabel()));
}
