// The paragraph run visitor.
#include "Common/ScriptDocuments/MQParagraphRunVisitor.h"

#include "Common/ScriptDocuments/MQConvertCodePage.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

void MQParagraphRunVisitor::Visit(MQStreamObject* object)
{
    auto* run = dynamic_cast<MQSPParagraphRun*>(object);
    if (!run)
        return;
    std::string text = run->GetBookmark();
    ConvertCodePage(text);
    run->SetBookmark(text);
    text = run->GetNumber();
    ConvertCodePage(text);
    run->SetNumber(text);
    text = run->GetLabel();
    ConvertCodePage(text);
    run->SetLabel(text);
}
