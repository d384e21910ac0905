// The rich text: a multi-page text without script data, used by plain
// text documents and by texts such as a script's title page. Its
// paragraphs keep plain paragraph runs.
#pragma once

#include "Common/ScriptDocuments/MQTextParagraphDataMgr.h"

#include "TelaText/Common/MQMultiPageText.h"

#include <cstdint>
#include <memory>

class MQRTText : public MQMultiPageText {
public:
    MQRTText(MQUndoMgr* undoMgr, MQTextListener* listener, const MQPaperSize* paper = nullptr);
    MQRTText(const MQRTText&) = delete;
    MQRTText& operator=(const MQRTText&) = delete;
    ~MQRTText() override;

    MQAbstractParagraphDataMgr& GetParagraphDataMgr() override { return *mParagraphData; }
    MQTextParagraphDataMgr& GetTextParagraphDataMgr() { return *mParagraphData; }

    // The pasted text keeps its formatting; the scrap's own content is then
    // left plain, so that a scrap pasted again brings no formatting.
    void AfterScrapPaste(MQTelaScrapText& scrap, std::int32_t offset) override;

private:
    std::shared_ptr<MQTextParagraphDataMgr> mParagraphData;
};
