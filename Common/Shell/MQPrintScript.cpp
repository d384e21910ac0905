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

// With five pages, odd pages, backwards and a title page, the kept indexes 0, 2, 4 are turned to
// 4, 2, 0 and the title page follows: 4, 2, 0, -1.
std::vector<int> PagesToPrint(int pageCount, int whichPages, bool backwards, bool titlePage,
                              const std::function<bool(int)>& keep)
{
    std::vector<int> pages;
    for (int index = 0; index < pageCount; ++index) {
        // An empty function keeps every page. Odd and even below go by the page's place in the
        // script, not among the pages kept.
        if (keep && !keep(index))
            continue;
        // Index 0 is page 1.
        if ((whichPages == kOddPages && index % 2 == 1) || (whichPages == kEvenPages && index % 2 == 0))
            continue;
        pages.push_back(index);
    }
    // Leaves before the title page is added, so it is never printed alone.
    if (pages.empty())
        return pages;
    if (backwards)
        std::reverse(pages.begin(), pages.end());
    // Must come after the reversal, because the place chosen here is already the final one.
    if (titlePage)
        pages.insert(backwards ? pages.end() : pages.begin(), kTitlePage);
    return pages;
}

namespace {

std::int32_t ParagraphStart(MQSPText& text, std::int32_t offset)
{
    return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset))).start;
}

// Each cue and speech paragraph of the character, found in one pass down
// the text: a speech and its parentheticals belong to the cue above them.
std::vector<std::int32_t> SpeechesOf(MQSPText& text, const std::string& name)
{
    std::vector<std::int32_t> speeches;
    std::string speaker;
    // A negative start from NextParagraphStart ends the walk.
    for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p)) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(p));
        if (type == MQElement::kCharacterType)
            speaker = MQCharacterElement::StripExtension(
                text.GetText(MQParagraphRangeSpec(1, MQRangeSpec(p)), false, false).str(), true);
        else if (type != MQElement::kDialogueType && type != MQElement::kParentheticalType)
            speaker.clear();
        // A parenthetical keeps the speaker but is not collected: a cue at 100, a parenthetical at
        // 105 and a speech at 115 give 100 and 115. Other paragraph types have cleared the
        // speaker, so a speech after them without a new cue is nobody's. The starts come out in
        // rising order, which the search in HasSpeaker relies on.
        if ((type == MQElement::kCharacterType || type == MQElement::kDialogueType)
            && EqualsIgnoringCase(speaker, name))
            speeches.push_back(p);
    }
    return speeches;
}

} // namespace

PageFilter::PageFilter(MQSPText& text, int revisionChoice, const std::string& setName, const std::string& character)
    : mText(text), mChoice(revisionChoice), mSides(!character.empty())
{
    if (mChoice == kPagesOfOneSet) {
        MQRevisionMgr& revisions = text.GetRevisionMgr();
        const MQRevisionObject* named = revisions.FindRevisionByName(setName);
        mWantedSet = named != nullptr ? revisions.GetIndexOfID(named->GetID()) : revisions.GetActiveIndex();
    }
    if (mSides)
        mSpeeches = SpeechesOf(text, character);
}

bool PageFilter::KeepsForRevisions(int page) const
{
    switch (mChoice) {
    case kPagesOfOneSet:
        return mText.GetPageRevisionIndex(page) == mWantedSet;
    case kRevisedPages:
        return mText.PageHasAnyRevision(page);
    case kUnrevisedPages:
        return !mText.PageHasAnyRevision(page);
    default:
        return true;
    }
}

bool PageFilter::HasSpeaker(int page) const
{
    if (!mSides)
        return true;
    // The page's paragraphs: from the one its first line belongs to.
    const MQRange range = mText.ResolveRange(MQPageRangeSpec(page));
    // Searches from the start of the paragraph, not of the page, so a speech running over from the
    // page before counts. On a page from 500 to 900 whose first line belongs to a speech begun at
    // 480, the search from 480 finds it; from 500 it would be missed. A speech starting at 900
    // belongs to the next page.
    const auto first = std::lower_bound(mSpeeches.begin(), mSpeeches.end(), ParagraphStart(mText, range.start));
    return first != mSpeeches.end() && *first < range.end;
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

// Each setting is read before it is changed; otherwise DidPrint would give back the printing state
// instead of the user's.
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

// Relies on WillPrint having run: the saved values begin as false, so on its own this would show
// the notes and omitted scenes and turn the alternates off.
void MQPrintScript::DidPrint()
{
    if (mNotes != nullptr) {
        mNotes->SetScriptNotesHidden(mNotesHidden);
        mNotes->SetOmittedScenesHidden(mOmittedHidden);
    }
    MQAppPrefs::Get().SetAltsShown(mAltsShown);
}

// The index is a place in the print order, not a page of the script, and the answer true means the
// job has no more pages. With the order 4, 2, 0, -1, index 0 draws page index 4 and answers false,
// and index 3 draws the title page and answers true. An index outside the order draws nothing and
// ends the job.
bool MQPrintScript::PrintPage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return true;
    mDraw(mPages[static_cast<std::size_t>(index)]);
    return index + 1 >= GetPageCount();
}
