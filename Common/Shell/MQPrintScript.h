// Printing a script: which pages print and in which order (Which Pages,
// backwards, the title page), and the job that prints them with the
// ScriptNotes, omitted scenes and alternates out of the way, giving each
// back afterwards, also after a failure.
#pragma once

#include "Common/Framework/MQPrintObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MQScriptNoteMgr;
class MQSPText;

namespace MQScriptPrintOrder {

enum WhichPages : int {
    kAllPages = 0,
    kOddPages = 1,
    kEvenPages = 2,
};

// The "Print Revision Set" choice.
enum RevisionPages : int {
    kEveryPage = 0,
    // Pages of one set: the one of the selected name, else the active one.
    kPagesOfOneSet = 1,
    kRevisedPages = 2,
    kUnrevisedPages = 3,
};

// Which pages a job keeps under "Print Revision Set" and character sides.
// What the pages are tested against (the set chosen, the paragraphs where
// the character speaks) is worked out once, when the filter is made; the
// text must not change while it is in use.
class PageFilter {
public:
    // No character: the sides keep every page.
    PageFilter(MQSPText& text, int revisionChoice, const std::string& setName, const std::string& character);

    // Whether the page prints under the choice; an unknown choice keeps it.
    bool KeepsForRevisions(int page) const;
    // Whether the character speaks on the page: a cue or speech there whose
    // cue, without its extension, is the name in any case.
    bool HasSpeaker(int page) const;
    bool Keeps(int page) const { return KeepsForRevisions(page) && HasSpeaker(page); }

private:
    MQSPText& mText;
    int mChoice;
    std::int32_t mWantedSet = 0;
    bool mSides;
    // In text order: the starts of the cues and speeches the character speaks.
    std::vector<std::int32_t> mSpeeches;
};

// Stands for the title page in a print order.
inline constexpr int kTitlePage = -1;

// Page indexes from 0 that print, in order: pages the filter keeps (all
// without one), then only the odd or even page numbers, last to first when
// backwards; the title page first, or last when backwards. Nothing at all
// when no page of the script is left.
std::vector<int> PagesToPrint(int pageCount, int whichPages, bool backwards, bool titlePage,
                              const std::function<bool(int)>& keep = {});

} // namespace MQScriptPrintOrder

class MQPrintScript : public MQPrintObject {
public:
    // Draws one page of the order (kTitlePage for the title page) into the
    // context's current page.
    using PageDrawer = std::function<void(int page)>;

    // The note manager may be null (a script without notes).
    MQPrintScript(const MQPrintContext& context, const MQString& jobName, MQScriptNoteMgr* notes,
                  std::vector<int> pages, PageDrawer draw);
    ~MQPrintScript() override;

    // Runs the job when there is a page to print; true otherwise.
    bool Print();

protected:
    void WillPrint() override;
    void DidPrint() override;
    bool PrintPage(int index) override;
    MQString GetDocumentName() override { return GetJobName(); }
    int GetPageCount() override { return static_cast<int>(mPages.size()); }

private:
    MQScriptNoteMgr* mNotes;
    std::vector<int> mPages;
    PageDrawer mDraw;
    bool mNotesHidden = false;
    bool mOmittedHidden = false;
    bool mAltsShown = false;
};
