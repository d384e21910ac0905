#include "Common/ScriptDocuments/MQSPTextPageBreaks.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

namespace {

class ScriptTextSource : public MQPageBreakText {
public:
    explicit ScriptTextSource(MQSPText& text) : mText(text) {}

    TeMemRef GetEngineRef() const override { return mText.GetEngineRef(); }
    std::int32_t GetPaginateAsTypeAt(std::int32_t offset) const override
    {
        const MQElement* element = mText.GetScript()->GetElementAt(MQRangeSpec(offset));
        return element ? element->GetPaginateAsType() : MQElement::kGeneralType;
    }
    std::int32_t GetParagraphStart(std::int32_t offset) const override
    {
        return mText.ParagraphRangeAt(offset).start;
    }
    std::uint8_t GetCharAt(std::int32_t offset) const override
    {
        return static_cast<std::uint8_t>(mText.CharAt(offset));
    }
    std::int32_t GetTextLength() const override { return mText.GetTextLength(); }
    bool GetBreakDialogueAndActionAtSentences() const override
    {
        return mText.GetTextData().GetBreakDialogueAndActionAtSentences();
    }
    const MQLockedPageMgr& GetLockedPageMgr() const override { return mText.GetLockedPageMgr(); }
    void PostPaginated() override
    {
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWasPaginated,
                                                             static_cast<MQTextInterface*>(&mText));
    }

private:
    MQSPText& mText;
};

} // namespace

std::unique_ptr<MQScriptPageBreaks> MakeScriptPageBreaks(MQSPText& text)
{
    auto pass = std::make_unique<MQScriptPageBreaks>(std::make_unique<ScriptTextSource>(text));
    pass->Install();
    return pass;
}
