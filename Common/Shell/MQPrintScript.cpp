// Script printing's order and job.
#include "Common/Shell/MQPrintScript.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/ScriptDocuments/MQCharacterElement.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionObject.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/Shell/MQAppPrefs.h"

#include <algorithm>

namespace MQScriptPrintOrder {

bool KeepsPageForRevisions(MQSPText& text, int page, int choice, const std::string& setName)
{
    switch (choice) {
    case kPagesOfOneSet: {
        MQRevisionMgr& revisions = text.GetRevisionMgr();
        const MQRevisionObject* named = revisions.FindRevisionByName(setName);
        const std::int32_t wanted = named != nullptr ? revisions.GetIndexOfID(named->GetID()) : revisions.GetActiveIndex();
        return text.GetPageRevisionIndex(page) == wanted;
    }
    case kRevisedPages:
        return text.PageHasAnyRevision(page);
    case kUnrevisedPages:
        return !text.PageHasAnyRevision(page);
    default:
        return true;
    }
}

std::vector<int> PagesToPrint(int pageCount, int whichPages, bool backwards, bool titlePage,
                              const std::function<bool(int)>& keep)
{
    std::vector<int> pages;
    for (int index = 0; index < pageCount; ++index) {
        if (keep && !keep(index))
            continue;
        // Index 0 is page 1.
        if ((whichPages == kOddPages && index % 2 == 1) || (whichPages == kEvenPages && index % 2 == 0))
            continue;
        pages.push_back(index);
    }
    if (pages.empty())
        return pages;
    if (backwards)
        std::reverse(pages.begin(), pages.end());
    if (titlePage)
        pages.insert(backwards ? pages.end() : pages.begin(), kTitlePage);
    return pages;
}

namespace {

std::int32_t ParagraphStart(MQSPText& text, std::int32_t offset)
{
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset))).start;
}

// The cue of the speech the paragraph belongs to: back over the speech and
// its parentheticals to the cue; empty outside a speech.
std::string SpeakerAt(MQSPText& text, std::int32_t paragraph)
{
    for (std::int32_t p = paragraph;;) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(p));
        if (type == MQElement::kCharacterType)
            return MQCharacterElement::StripExtension(
                text.GetText(MQParagraphRangeSpec(1, MQRangeSpec(p)), false, false).str(), true);
        if ((type != MQElement::kDialogueType && type != MQElement::kParentheticalType) || p == 0)
            return {};
        p = ParagraphStart(text, p - 1);
    }
}

} // namespace

bool PageHasSpeaker(MQSPText& text, int page, const std::string& name)
{
    const MQRange range = text.ResolveRange(MQPageRangeSpec(page));
    for (std::int32_t p = ParagraphStart(text, range.start); p >= 0 && p < range.end; p = text.NextParagraphStart(p)) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(p));
        if ((type == MQElement::kCharacterType || type == MQElement::kDialogueType)
            && EqualsIgnoringCase(SpeakerAt(text, p), name))
            return true;
    }
    return false;
}

} // namespace MQScriptPrintOrder

MQPrintScript::MQPrintScript(const MQPrintContext& context, const MQString& jobName, MQScriptNoteMgr* notes,
                             std::vector<int> pages, PageDrawer draw)
    : MQPrintObject(context, jobName), mNotes(notes), mPages(std::move(pages)), mDraw(std::move(draw))
{
}

MQPrintScript::~MQPrintScript() = default;

bool MQPrintScript::Print()
{
    return mPages.empty() || Run();
}

void MQPrintScript::WillPrint()
{
    if (mNotes != nullptr) {
        mNotesHidden = mNotes->GetScriptNotesHidden();
        mOmittedHidden = mNotes->GetOmittedScenesHidden();
        mNotes->SetScriptNotesHidden(true);
        mNotes->SetOmittedScenesHidden(true);
    }
    MQAppPrefs& prefs = MQAppPrefs::Get();
    mAltsShown = prefs.GetAltsShown();
    prefs.SetAltsShown(false);
}

void MQPrintScript::DidPrint()
{
    if (mNotes != nullptr) {
        mNotes->SetScriptNotesHidden(mNotesHidden);
        mNotes->SetOmittedScenesHidden(mOmittedHidden);
    }
    MQAppPrefs::Get().SetAltsShown(mAltsShown);
}

bool MQPrintScript::PrintPage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return true;
    mDraw(mPages[static_cast<std::size_t>(index)]);
    return index + 1 >= GetPageCount();
}
