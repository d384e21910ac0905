// The ScriptNote report: the notes collected once, then written one a step.
#include "Common/Reports/MQScriptNoteReport.h"

#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <iostream>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kNoteTitleSuffix = 200;
constexpr std::int32_t kNoteProgress = 270;
constexpr std::int32_t kNoteDocumentTitle = 376;

constexpr std::int32_t kNoteFieldSteps = 9;
// Inside the text step: the blank line's element, and the text's.
constexpr std::int32_t kNoteBlankElement = 10;
// WriteNote's loop runs steps 0 to 8; 10 and 11 lie outside it, so GetFieldElement can serve them
// without their becoming fields of their own.
constexpr std::int32_t kNoteTextElement = 11;

// Takes copies because it lowers them in place. Bytes are compared unsigned, so that accented or
// multibyte characters sort after plain ASCII even where char is signed.
bool NoteTextLess(std::string a, std::string b)
{
    ToLowerRange(a.begin(), a.end());
    ToLowerRange(b.begin(), b.end());
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Labels by their number first ("9" before "10"), then by text ("12"
// before "12A"); one without a number reads as -1.
bool NoteLabelLess(const std::string& a, const std::string& b)
{
    std::string la = a;
    std::string lb = b;
    ToLowerRange(la.begin(), la.end());
    ToLowerRange(lb.begin(), lb.end());
    const int na = StringToInt(la);
    const int nb = StringToInt(lb);
    if (na != nb)
        return na < nb;
    return NoteTextLess(la, lb);
}

} // namespace

// Like the comparisons below, answers false both ways for equal notes; the binary search in
// InsertSorted relies on such a strict order.
bool CompareNotesByName(const MQScriptNote& a, const MQScriptNote& b) { return NoteTextLess(a.GetName(), b.GetName()); }
bool CompareNotesByType(const MQScriptNote& a, const MQScriptNote& b) { return NoteTextLess(a.GetType(), b.GetType()); }
bool CompareNotesByPage(const MQScriptNote& a, const MQScriptNote& b)
{
    return NoteLabelLess(a.GetPageNumber(), b.GetPageNumber());
}
bool CompareNotesBySceneNumber(const MQScriptNote& a, const MQScriptNote& b)
{
    return NoteLabelLess(a.GetSceneNumber(), b.GetSceneNumber());
}
bool CompareNotesByDateCreated(const MQScriptNote& a, const MQScriptNote& b)
{
    return a.GetDateTime() < b.GetDateTime();
}
bool CompareNotesByDateModified(const MQScriptNote& a, const MQScriptNote& b)
{
    return a.GetDateModified() < b.GetDateModified();
}

// The order is tied to the step numbers in IsFieldShown, and the words are matched against the
// excluded fields in the preferences. Moving or rewording an entry changes which field a saved
// exclusion hides.
const std::vector<std::string>& MQScriptNoteReport::FieldTitles()
{
    static const std::vector<std::string> titles{"Name", "Type", "Scene #", "Page", "Date Created", "Date Modified",
                                                 "Note Text"};
    return titles;
}

// CollectNotes compares these words literally. A choice added here without a branch there sorts by
// date modified.
const std::vector<std::string>& MQScriptNoteReport::SortChoices()
{
    static const std::vector<std::string> choices{"Script Order", "Name", "Type", "Page", "Scene #", "Date Created",
                                                  "Date Modified"};
    return choices;
}

MQScriptNoteReport::MQScriptNoteReport(const MQString& title, MQSPText* source, MQTelaText* output,
                                       MQReportPrefs* options)
    : MQReportImp(source, output, options, title)
{
    // Paired with ReleaseSource in the destructor, so the source stays prepared for as long as the
    // report object lives.
    PrepareSource();
}

MQScriptNoteReport::~MQScriptNoteReport()
{
    // An exception leaving a destructor ends the program, so a failed release is only logged.
    try {
        ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The ScriptNote report's source could not be restored: " << e.what() << '\n';
    }
}

int MQScriptNoteReport::GetStepCount() { return GetSource()->GetTextLength(); }
MQString MQScriptNoteReport::GetReportName() const { return MQString(MarrowquillString(kNoteDocumentTitle)); }
MQString MQScriptNoteReport::GetProgressMessage() const { return MQString(MarrowquillString(kNoteProgress)); }
MQString MQScriptNoteReport::GetTitleSuffix() const { return MQString(MarrowquillString(kNoteTitleSuffix)); }

// The step is an index into mNotes, kept by the caller between calls. The first call sets up the
// header, collects the notes and also writes the first one. With three notes the answers are true,
// true, false; with none, the first call writes the header and answers false.
bool MQScriptNoteReport::DoStep(int& step)
{
    if (!mCollected) {
        SetUpReportHeaderAndFooter(*this);
        WriteHeader();
        CollectNotes();
        mCollected = true;
        step = 0;
    }
    const auto count = static_cast<int>(mNotes.size());
    if (step < count) {
        WriteNote(*mNotes[static_cast<std::size_t>(step)]);
        ++step;
    }
    return step != count;
}

void MQScriptNoteReport::CollectNotes()
{
    // Options of another kind give a null pointer here, and the default order is used.
    const auto* prefs = dynamic_cast<const MQScriptNoteReportPrefs*>(GetOptions());
    const std::string order = prefs != nullptr ? prefs->GetSortOrder() : MQScriptNoteReportPrefs::kDefaultSortOrder;
    // Notes without a place in the script come first, in the manager's order, then the others in
    // the order of the text.
    if (order == "Script Order") {
        CollectUnanchoredNotes();
        CollectAnchoredNotes();
        return;
    }
    // "Date Modified" has no branch of its own: it is this starting value, which an unknown order
    // keeps as well.
    bool (*before)(const MQScriptNote&, const MQScriptNote&) = CompareNotesByDateModified;
    if (order == "Name")
        before = CompareNotesByName;
    else if (order == "Type")
        before = CompareNotesByType;
    else if (order == "Page")
        before = CompareNotesByPage;
    else if (order == "Scene #")
        before = CompareNotesBySceneNumber;
    else if (order == "Date Created")
        before = CompareNotesByDateCreated;
    const MQScriptNoteMgr& manager = GetSource()->GetScriptNoteMgr();
    for (std::int32_t i = 0; i < manager.GetNoteCount(); ++i) {
        // The sorted orders take notes both in and out of the script, so no second pass is needed
        // for the unanchored ones.
        if (const std::shared_ptr<MQScriptNote> note = manager.GetNoteAt(i).first)
            InsertSorted(note, before);
    }
}

void MQScriptNoteReport::CollectUnanchoredNotes()
{
    const MQScriptNoteMgr& manager = GetSource()->GetScriptNoteMgr();
    for (std::int32_t i = 0; i < manager.GetNoteCount(); ++i) {
        const std::shared_ptr<MQScriptNote> note = manager.GetNoteAt(i).first;
        if (note && !note->IsInScript())
            mNotes.push_back(note);
    }
}

void MQScriptNoteReport::CollectAnchoredNotes()
{
    MQSPText& source = *GetSource();
    const MQScriptNoteMgr& manager = source.GetScriptNoteMgr();
    // Walking the paragraph runs gives script order without a sort. A note is added each time a
    // run lists its id.
    for (const MQSPParagraphRun& run : source.GetSPParagraphDataMgr().GetRuns()) {
        for (const std::int32_t id : run.GetScriptNoteIds()) {
            if (id < 0)
                continue;
            const std::shared_ptr<MQScriptNote> note = manager.GetNote(id);
            // The IsInScript test is the opposite of the one in CollectUnanchoredNotes, so no note
            // is collected by both.
            if (note && note->GetID() >= 0 && note->IsInScript())
                mNotes.push_back(note);
        }
    }
}

// Needs mNotes already sorted by the same comparison, which holds because CollectNotes picks one
// and uses it for every insertion. Notes that compare equal end up reversed: A then B of the same
// type are listed as B, A.
void MQScriptNoteReport::InsertSorted(const std::shared_ptr<MQScriptNote>& note,
                                      bool (*before)(const MQScriptNote&, const MQScriptNote&))
{
    // A binary search for the first entry the note sorts before; a note
    // equal to entries goes in front of them.
    const auto at = std::lower_bound(mNotes.begin(), mNotes.end(), note,
                                     [before](const std::shared_ptr<MQScriptNote>& entry,
                                              const std::shared_ptr<MQScriptNote>& added) {
                                         return before(*entry, *added);
                                     });
    mNotes.insert(at, note);
}

bool MQScriptNoteReport::IsAuthorIncluded(const MQScriptNote& note) const
{
    // A note nobody signed is never left out: no author row names it.
    const auto* prefs = dynamic_cast<const MQScriptNoteReportPrefs*>(GetOptions());
    if (prefs == nullptr || note.GetAuthor().empty())
        return true;
    const std::vector<std::string> excluded = prefs->GetExcludedAuthors();
    // An exact match: upper and lower case count, unlike in the sorting.
    return std::find(excluded.begin(), excluded.end(), note.GetAuthor()) == excluded.end();
}

// Answers for the step numbers of WriteNote. Step 0, the return that opens a note, can't be
// switched off.
bool MQScriptNoteReport::IsFieldShown(std::int32_t step) const
{
    if (step == 0)
        return true;
    // Step 5 is the extra return that leaves an empty line between the name line and the dates, so
    // it needs something shown on both sides. With only "Page" and "Date Modified" kept, steps 4
    // and 7 are shown and so is 5; with both dates excluded it goes.
    if (step == 5) {
        const bool firstLine = IsFieldShown(1) || IsFieldShown(2) || IsFieldShown(3) || IsFieldShown(4);
        return firstLine && (IsFieldShown(6) || IsFieldShown(7));
    }
    // The range test also guards the index below: a step outside 1 to 8 has no title and counts as
    // shown.
    const auto* prefs = dynamic_cast<const MQScriptNoteReportPrefs*>(GetOptions());
    if (prefs == nullptr || step < 1 || step > 8)
        return true;
    // Step 5 has no title, so later steps shift by one more: step 4 reads entry 3, "Page", and
    // step 6 reads entry 4, "Date Created".
    const std::string& title = FieldTitles()[static_cast<std::size_t>(step < 5 ? step - 1 : step - 2)];
    const std::vector<std::string> excluded = prefs->GetExcludedFields();
    return std::find(excluded.begin(), excluded.end(), title) == excluded.end();
}

// Gives the style for a step or for one of the two extra elements of the note text. Steps that
// need other indents change a local style built on style 7.
MQReportStyle MQScriptNoteReport::GetFieldElement(std::int32_t step) const
{
    switch (step) {
    case 0:
    case 1:
    case 2:
    case 5:
        return GetStyle(3);
    case 3:
    case 4:
    case kNoteBlankElement:
        return GetStyle(7);
    case 6:
    case 7: {
        // The first line a quarter inch out, as a hanging indent: the
        // style's first indent is the hang's.
        MQReportStyle style = GetStyle(7);
        // With an indent step of 18 points and a first indent of 0, the hang is 18 and the left
        // indent 72 - 18 = 54 points.
        const std::int32_t hang = IndentStep() - style.element.GetParagraphDesc().GetFirstIndent();
        style.element.SetParagraphDesc(
            MQParagraphDesc::MakeIndents(0, InchesToPoints(1.0) - hang, InchesToPoints(7.5)));
        style.hangingIndent = hang;
        return style;
    }
    case 8:
    case kNoteTextElement: {
        MQReportStyle style = GetStyle(7);
        const std::int32_t first = style.element.GetParagraphDesc().GetFirstIndent();
        // The note text keeps the style's own first indent but sits in a narrower column than the
        // dates, ending at 7 inches instead of 7.5.
        style.element.SetParagraphDesc(
            MQParagraphDesc::MakeIndents(first, InchesToPoints(1.25), InchesToPoints(7.0)));
        return style;
    }
    default:
        return MQReportStyle{};
    }
}

// Each step prepares a prefix and a text, and the test at the end of the loop decides whether they
// are written. A note by an excluded author writes nothing, yet DoStep still counts it as a step.
void MQScriptNoteReport::WriteNote(const MQScriptNote& note)
{
    if (!IsAuthorIncluded(note))
        return;
    for (std::int32_t step = 0; step < kNoteFieldSteps; ++step) {
        std::string prefix;
        std::string text;
        MQReportStyle style = GetFieldElement(step);
        switch (step) {
        case 0:
            prefix = "\r";
            break;
        case 1:
            // The dash belongs to the name, so it appears only when a type will follow: "Opening"
            // with type "Plot" gives "Opening - Plot", without a type just "Opening", and a
            // nameless note starts with "Plot".
            if (!note.GetName().empty())
                text = note.GetName() + (IsFieldShown(2) && !note.GetType().empty() ? " - " : "");
            break;
        case 2:
            text = note.GetType();
            break;
        case 3:
            // The tab stop goes in whether or not the scene is shown, so
            // that the page stays at the right.
            AddRightTab(style.element.GetParagraphDesc().GetRightIndent() - 1);
            // When the field is shown but the note has no scene number, the tab is written alone
            // and the page text still lands at the tab stop.
            prefix = "\t";
            if (!note.GetSceneNumber().empty())
                text = "Scene " + note.GetSceneNumber();
            break;
        case 4:
            if (!note.GetPageNumber().empty())
                text = " Pg " + note.GetPageNumber();
            break;
        case 5:
            prefix = "\r";
            break;
        case 6:
            prefix = "\r";
            // Two spaces here and one after "Modified:" make both labels ten characters long.
            text = "Created:  " + note.GetDateTimeText();
            break;
        case 7:
            prefix = "\r";
            text = "Modified: " + note.GetDateModifiedText();
            break;
        case 8:
            // Tested here as well as after the switch, because this step inserts text itself
            // before reaching that test.
            if (!IsFieldShown(8))
                break;
            // The note text goes out in three pieces: a return in the plain style for the blank
            // line, a return with the text in the indented style, and the closing return left to
            // the shared insert below. A note without a text object is written as empty text.
            InsertStyled(GetFieldElement(kNoteBlankElement), "\r");
            InsertStyled(style, MQString("\r"
                                         + (note.GetText() ? note.GetText()->GetText(MQDocumentRangeSpec(), false, true).str()
                                                           : std::string())));
            prefix = "\r";
            style = GetFieldElement(kNoteTextElement);
            break;
        default:
            break;
        }
        // The prefix goes with its field, so a hidden date leaves no empty line behind. A shown
        // field without content is still inserted, with just its prefix or an empty string.
        if (IsFieldShown(step))
            InsertStyled(style, MQString(prefix + text));
    }
}
