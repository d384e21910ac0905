// The text scrap: a copied range as a text of its own with the edge facts
// of the copy. It is what a text copy puts on the clipboard.
#pragma once

#include "TelaText/Common/MQSmartCopyPasteState.h"
#include "TelaText/Common/MQTelaScrapBase.h"

#include <cstdint>
#include <memory>

class MQTelaText;

class MQTelaScrapText : public MQTelaScrapBase {
public:
    MQTelaScrapText();
    ~MQTelaScrapText() override;

    // Replaces any content with the one read. Writing needs content.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    // Prepares a paragraph paste at the offset: inserts the carriage returns
    // that keep the pasted paragraphs apart from the target's and answers
    // where the content goes.
    virtual std::int32_t PasteInto(MQTelaText& text, std::int32_t offset);
    virtual void BeforePaste() {}
    virtual void AfterPaste() {}

    MQTelaText* GetContent() const { return mContent.get(); }
    void SetContent(std::unique_ptr<MQTelaText> content);
    // Hands the content over; the scrap is left without one.
    std::unique_ptr<MQTelaText> TakeContent();
    const MQSmartCopyPasteState& GetState() const { return mState; }
    void SetState(const MQSmartCopyPasteState& state) { mState = state; }

    bool StartsAtParagraphStart() const { return mState.startsParagraph; }
    bool EndsAtParagraphEnd() const { return mState.endsParagraph; }
    bool IsWholeSentences() const { return mState.wholeSentences; }
    bool StartsWithReturn() const { return mState.startsWithReturn; }
    bool EndsWithReturn() const { return mState.endsWithReturn; }

private:
    MQSmartCopyPasteState mState;
    std::unique_ptr<MQTelaText> mContent;
};
