// The rich text.
#include "Common/ScriptDocuments/MQRTText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"

MQRTText::MQRTText(MQUndoMgr* undoMgr, MQTextListener* listener, const MQPaperSize* paper)
    : MQMultiPageText(undoMgr, listener, paper), mParagraphData(std::make_shared<MQTextParagraphDataMgr>())
{
    mParagraphData->SetText(this);
}

MQRTText::~MQRTText()
{
    // The manager is held by a shared pointer and could outlive this text, so its pointer back is
    // cleared before the text is gone.
    mParagraphData->SetText(nullptr);
}

void MQRTText::AfterScrapPaste(MQTelaScrapText& scrap, std::int32_t offset)
{
    // The base class handles the paste first, while the scrap's content still has its formatting.
    MQMultiPageText::AfterScrapPaste(scrap, offset);
    if (MQTelaText* content = scrap.GetContent())
        content->ClearFormatting(MQDocumentRangeSpec());
}
