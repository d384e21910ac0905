#include "Common/Formats/MQLegacyExportObjects.h"

#include "Common/Formats/MQSaveAsFormats.h"

#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQSaveAsFormatPromptFactory.h"

MQMQRExportObject::MQMQRExportObject(NoPrompt, MQDocument& document, std::unique_ptr<MQOStream> stream,
                                     const MQString& outputName, MQMemObject* memory)
    // No export text for the base: it would lay dual dialogues out as
    // ordinary paragraphs, and the document's own form keeps them.
    : MQExportObject(nullptr, std::move(stream), outputName, memory), mDocument(&document)
{
}

MQMQRExportObject::MQMQRExportObject(MQDocument& document, std::unique_ptr<MQOStream> stream,
                                     const MQString& outputName, MQMemObject* memory)
    : MQMQRExportObject(NoPrompt{}, document, std::move(stream), outputName, memory)
{
    ShowExportPrompt(MQMQRFormat().GetDisplayName());
}

int MQMQRExportObject::GetTotalSteps()
{
    const MQTextInterface* text = mDocument->GetTextInterface();
    return text != nullptr ? text->GetTextLength() : 0;
}

bool MQMQRExportObject::TakeStep(int* progress)
{
    mDocument->Write(*GetStream());
    *progress = GetTotalSteps();
    return false;
}

MQMarrowquill5_7TemplateExportObject::MQMarrowquill5_7TemplateExportObject(MQDocument& document,
                                                                           std::unique_ptr<MQOStream> stream,
                                                                           const MQString& outputName,
                                                                           MQMemObject* memory)
    : MQMQRExportObject(NoPrompt{}, document, std::move(stream), outputName, memory)
{
}
