/*
 * Supplies the page-break pass with what it needs from a live script text. An adapter forwards the
 * pass's questions about characters, paragraphs and locked pages to the text, works out the type
 * each paragraph paginates as, and posts a notification when told that pagination is done. The
 * factory wraps the adapter in a pass, installs it and gives it to the caller.
 */
#include "Common/ScriptDocuments/MQSPTextPageBreaks.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <algorithm>
#include <cstdlib>

namespace {

class ScriptTextSource : public MQPageBreakText {
public:
    explicit ScriptTextSource(MQSPText& text) : mText(text) {}

    TeMemRef GetEngineRef() const override { return mText.GetEngineRef(); }
    // The paragraph's sheet straight from its format: every offset of a
    // paragraph has its paragraph's. The pass asks for the lines of a
    // window in order, again on each refill: the run asked last is tried
    // before the runs are searched.
    std::int32_t GetPaginateAsTypeAt(std::int32_t offset) const override
    {
        const TeMemRef record = mText.GetEngineRef();
        // The end of the text takes the last character's paragraph: with a length of 50, offset 50
        // becomes 49. The inner maximum keeps the upper bound from falling to -1 in an empty text,
        // which std::clamp does not allow.
        const std::int32_t at = std::clamp(offset, 0, std::max(0, mText.GetTextLength() - 1));
        const TeDocRecord& r = TeRecordOf(record);
        const TeRunView runs(r.par_runs);
        mLastRun = TeFindRunNear(runs, at, mLastRun);
        const TeParInfo* par = TeBlockPtr<TeParInfo>(r.par_records, runs.Index(mLastRun));
        // The sign of the stored id is dropped before comparing, so -12 and 12 find the same
        // element. A missing format counts as sheet 0, which skips the element search and gives
        // the general type.
        const std::int32_t sheet = par != nullptr ? std::abs(par->par_style_sheet_id) : 0;
        if (sheet != 0) {
            for (const MQElement& element : mText.GetScript()->GetElements().GetItems()) {
                if (ParagraphSheetOf(element) == sheet)
                    return element.GetPaginateAsType();
            }
        }
        return MQElement::kGeneralType;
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
    // Only where the search is tried first: the runs are read afresh.
    mutable std::int32_t mLastRun = 0;
};

} // namespace

std::unique_ptr<MQScriptPageBreaks> MakeScriptPageBreaks(MQSPText& text)
{
    // The pass owns the adapter, while the adapter only refers to the text.
    auto pass = std::make_unique<MQScriptPageBreaks>(std::make_unique<ScriptTextSource>(text));
    pass->Install();
    return pass;
}
