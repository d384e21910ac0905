// The screenplay document.
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQHidingGuards.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQPageLayoutCommand.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQSaveAsPDFDialog.h"
#include "Common/Framework/MQSaveAsFormatLists.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/ScriptDocuments/MQNewScriptActors.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"
#include "Common/Framework/MQPageFormatState.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQWindowState.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <typeinfo>
#include <utility>

namespace {

// Passed to CheckReadableBy by CheckHeader alone, so ProbeFile and Read judge a file by the same
// limit.
constexpr std::int32_t kReadableVersion = 500;
constexpr const char* kTitlePageFont = "Courier Marrowquill";
// "Marrowquill" string entries.
constexpr std::int32_t kSecureDocumentAlert = 259;
constexpr std::array<std::int32_t, 3> kNoteTypeNames{85, 260, 261};
// Paired by position with the colours in SetNewScriptDefaults, whose loop runs over the colours: a
// colour added there needs a name added here.
constexpr std::array<std::int32_t, 4> kRevisionNames{262, 263, 264, 265};

// One block of the default title page. firstParagraph counts paragraphs from zero, and a carriage
// return inside text starts a further paragraph of the same block.
struct TitleLine {
    std::int32_t firstParagraph;
    std::int32_t size;
    std::int32_t alignment;
    const char* text;
};

// Entries must stay in ascending firstParagraph order, because BuildDefaultTitlePage only ever
// adds breaks to reach the next one. It also replaces entries 0, 1 and 5 by index with the title,
// author and contact, so moving an entry means changing those indices too.
constexpr std::array<TitleLine, 6> kTitleLines{{
    {4, 24, 1, "(Name of Project)"},
    {5, 18, 1, "by\r(Name of First Writer)"},
    {11, 18, 1, "(Based on, If Any)"},
    {16, 18, 1, "Revisions by\r(Names of Subsequent Writers,\rin Order of Work Performed)"},
    {23, 18, 1, "Current Revisions by\r(Current Writer, date)"},
    {30, 14, 0, "Name\rAddress\rPhone"},
}};

struct DefaultMacro {
    const char* name;
    const char* text;
    const char* element;
    const char* transition;
    const char* key;
};

// The two blank entries are not skipped: each becomes a macro with a shortcut but no name or text,
// so a new script gets twenty macros with the blanks in place.
constexpr std::array<DefaultMacro, 20> kDefaultMacros{{
    {"INT", "INT. ", "Scene Heading", "", "0111"},
    {"EXT", "EXT. ", "Scene Heading", "", "0112"},
    {"I/E", "I/E ", "Scene Heading", "", "0113"},
    {"DAY", " - DAY", "Scene Heading", "Action", "0114"},
    {"NIGHT", " - NIGHT", "Scene Heading", "Action", "0115"},
    {"SUNRISE", " - SUNRISE", "Scene Heading", "Action", "0116"},
    {"MAGIC", " - MAGIC", "Scene Heading", "Action", "0117"},
    {"CONT", "continuing", "Parenthetical", "Dialogue", "0118"},
    {"INTER", "interrupting", "Parenthetical", "Dialogue", "0119"},
    {"", "", "", "", "0110"},
    {"CUTTO", "CUT TO:", "Transition", "Scene Heading", "1111"},
    {"FADEIN", "FADE IN:", "Action", "Scene Heading", "1112"},
    {"FADEOUT", "FADE OUT.", "Transition", "Scene Heading", "1113"},
    {"FADETO", "FADE TO:", "Transition", "Scene Heading", "1114"},
    {"DISSLV", "DISSOLVE TO:", "Transition", "Scene Heading", "1115"},
    {"BACKTO", "BACK TO:", "Transition", "Scene Heading", "1116"},
    {"MATCHCUT", "MATCH CUT TO:", "Transition", "Scene Heading", "1117"},
    {"JUMPCUT", "JUMP CUT TO:", "Transition", "Scene Heading", "1118"},
    {"FBLACK", "FADE TO BLACK.", "Transition", "", "1119"},
    {"", "", "", "", "1110"},
}};

// Stored in capitals; a script's dialogue uses them, the dictionary may not.
constexpr const char* kProfanities[] = {
    "ARSE",     "ARSEHOLE",  "ASS",       "ASSHOLE",   "BASTARD",  "BITCH",     "BITCHES",   "BITCHIN",
    "BITCHY",   "BOLLOCKS",  "BONER",     "BOOBS",     "BULLSHIT", "CRAP",      "CRAPPY",    "DAMN",
    "DAMNED",   "DICK",      "DICKHEAD",  "DIPSHIT",   "DOUCHE",   "DUMBASS",   "FRIGGIN",   "FRIGGING",
    "FUCK",     "FUCKED",    "FUCKER",    "FUCKERS",   "FUCKIN",   "FUCKING",   "FUCKS",     "GODDAMN",
    "GODDAMNED", "HELLUVA",  "HORNY",     "JACKASS",   "JERKOFF",  "MOFO",      "MOTHERFUCKER", "MOTHERFUCKERS",
    "MOTHERFUCKIN", "MOTHERFUCKING", "PISS", "PISSED",  "PISSER",   "PISSING",   "PRICK",     "PUSSY",
    "SCREWED",  "SCUMBAG",   "SHIT",      "SHITHEAD",  "SHITLESS", "SHITS",     "SHITTY",    "SHITTING",
    "SLUT",     "SMARTASS",  "SOB",       "SOBS",      "SUCKS",    "TITS",      "TWAT",      "WANKER",
    "WHORE",    "WTF",
};

std::string TitleCased(std::string word)
{
    ToTitleCaseRange(word.begin(), word.end());
    return word;
}

std::string LowerCased(std::string word)
{
    ToLowerRange(word.begin(), word.end());
    return word;
}

void AppendNames(std::vector<MQNameObject>& list, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        list.emplace_back(name);
}

// The reference form of dynamic_cast throws std::bad_cast for another kind of stream. Read calls
// this before it posts a notification or touches the document, so such a failure changes nothing.
MQIDataStream& AsDataStream(MQIStream& stream)
{
    return dynamic_cast<MQIDataStream&>(stream);
}

// The script's own data as one record of the document stream.
class ScriptOwnData : public MQStreamObject {
public:
    // Holds a reference only, so the script must outlive the adapter. Read and Write use it as a
    // short-lived local, which lets the stream frame this data like any other record.
    explicit ScriptOwnData(MQScript& script) : mScript(script) {}
    void Read(MQIStream& stream) override { mScript.ReadOwnData(stream); }
    void Write(MQOStream& stream) const override { mScript.WriteOwnData(stream); }

private:
    MQScript& mScript;
};

// The stream reads a record that is not there as nothing; a document's
// records must all be there.
void ReadRecord(MQIDataStream& data, MQStreamObject& object)
{
    // Link, id and length.
    constexpr std::int32_t kRecordHead = 12;
    // With 11 bytes left the file counts as corrupt; with 12 the head can be there and ReadObject
    // takes over. Without this test a file cut off between records would leave the remaining
    // objects at their defaults and still open.
    if (data.GetRecordRemaining() < kRecordHead)
        MQIStream::ThrowCorruptedFile();
    data.ReadObject(object);
}

void CheckHeader(const MQDocumentHeader& header)
{
    header.CheckReadableBy(MQDocumentHeader::kScript, kReadableVersion);
}

} // namespace

// Holds everything Read takes from the stream until all of it has arrived. If a record throws,
// this object is simply destroyed and the open document keeps its old script, title page and
// settings.
struct MQSPDocument::Incoming {
    MQSPDocumentHeader header;
    std::unique_ptr<MQScript> script;
    std::unique_ptr<MQRTText> titlePage = std::make_unique<MQRTText>(nullptr, nullptr);
    MQWindowState window{MQRect{}, MQWindowState::kNoState, false};
    MQDocumentSecurity security;
    MQPageFormatState pageFormat;
    MQSplitViewState splitView;
};

// The base class creates the title page through the factory passed here, which is why the
// unchecked static cast is valid: the factory must go on returning an MQRTText. The script has to
// be created before the layout, security and observer steps, since all of them dereference it.
MQSPDocument::MQSPDocument(MQPlatformDocument* platform)
    : MQTelaDocument(&MQSPDocument::MakeTitlePage),
      mTitlePage(std::static_pointer_cast<MQRTText>(GetMultiPageTextShared()))
{
    mScript = NewScript();
    if (platform)
        AttachPlatformDocument(platform);
    InitPageLayout();
    BuildDefaultTitlePage(*mTitlePage, std::string(), std::string(), std::string());
    ApplySecurity();
    AttachObservers();
    // Building the defaults is no step to undo.
    Clear();
}

MQSPDocument::~MQSPDocument()
{
    // The guards give their settings back to the script, so they go first.
    EndPrintPreparation();
    // Undo steps hold engine blocks of the script text: they go before it.
    Clear();
    // Must come before the reset: the observers are registered against the script's text, which
    // can only be reached while the script exists.
    ForgetScriptText();
    mScript.reset();
}

void MQSPDocument::InitPageLayout()
{
    MQTelaDocument::InitPageLayout();
    InitPageLayoutOf(mScript->GetText());
}

std::shared_ptr<MQRTText> MQSPDocument::MakeTitlePage(MQUndoMgr* undoMgr, MQTextListener* listener)
{
    return std::make_shared<MQRTText>(undoMgr, listener);
}

std::unique_ptr<MQScript> MQSPDocument::NewScript()
{
    auto script = std::make_unique<MQScript>(this);
    SetNewScriptDefaults(*script);
    return script;
}

namespace {
// Atomic, so installing and fetching the maker may happen on different threads. Null means a new
// script's actors are left as they are.
std::atomic<MQNewScriptActorsMaker> gNewScriptActorsMaker{nullptr};
} // namespace

void SetNewScriptActorsMaker(MQNewScriptActorsMaker maker) { gNewScriptActorsMaker = maker; }

MQNewScriptActorsMaker GetNewScriptActorsMaker() { return gNewScriptActorsMaker; }

// Fills in a script that has just been created. It runs only through NewScript; ReadAside builds a
// bare MQScript instead, so that these defaults do not mix with what a file brings.
void MQSPDocument::SetNewScriptDefaults(MQScript& script)
{
    MQSPText& text = script.GetText();
    MQTextUpdateGuard batch(&text, false);

    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    notes.AddDefaultNoteTypes({MarrowquillString(kNoteTypeNames[0]), MarrowquillString(kNoteTypeNames[1]),
                               MarrowquillString(kNoteTypeNames[2])});

    const std::array<MQColor, 4> colors{MQColor::kRed, MQColor::kBlue, MQColor::kGreen, MQColor::kYellow};
    std::vector<MQRevisionObject> sets;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        MQRevisionObject set;
        // Set ids count from one while the list index counts from zero: red is index 0 with id 1,
        // yellow is index 3 with id 4. The active set chosen below is given by index, so 0 means
        // the red one.
        set.SetID(static_cast<std::int32_t>(i) + 1);
        set.SetName(MarrowquillString(kRevisionNames[i]));
        set.SetColor(colors[i]);
        sets.push_back(std::move(set));
    }
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    revisions.SetRevisions(std::move(sets));
    revisions.SetActiveIndex(0);

    MQMacroList macros;
    for (const DefaultMacro& entry : kDefaultMacros) {
        MQMacroObject macro;
        macro.SetName(entry.name);
        macro.SetText(entry.text);
        macro.SetElement(entry.element);
        macro.SetTransition(entry.transition);
        macro.SetShortcut(entry.key);
        macros.push_back(std::move(macro));
    }
    text.SetMacroList(macros);

    // In the order the settings dialog applies them.
    MQMoreContinued& more = script.GetMoreContinued();
    more.SetDialogueTop("(CONT'D)");
    more.SetDialogueBottom("(MORE)");
    more.SetSceneTop("CONTINUED:");
    more.SetSceneBottom("(CONTINUED)");
    more.SetDialogueTopOfNext(true);
    more.SetDialogueBottomOfPage(true);
    // Scene marks get their wording above but start switched off, unlike the dialogue marks, so
    // turning them on later needs no text to be entered.
    more.SetSceneTopOfNext(false);
    more.SetSceneBottomOfPage(false);

    MQSPTextData& data = text.GetTextData();
    AppendNames(data.GetSmartTypeTransitions(), {"Cut To:", "Fade In:", "Fade Out.", "Fade To:", "Dissolve To:",
                                                 "Back To:", "Match Cut To:", "Jump Cut To:", "Fade To Black."});
    AppendNames(data.GetSmartTypeSceneIntros(), {"Int", "Ext", "I/E"});
    AppendNames(data.GetSmartTypeTimesOfDay(), {"Day", "Night", "Afternoon", "Morning", "Evening", "Later",
                                                "Moments Later", "Continuous", "The Next Day"});
    AppendNames(data.GetSmartTypeExtensions(), {"(V.O.)", "(O.S.)", "(O.C.)", "(CONT'D)", "(SUBTITLE)"});

    // The text is still empty, so position 0 stands for its only paragraph: the writer starts in a
    // scene heading.
    script.ApplyElementType(MQElement::kSceneHeadingType, MQRangeSpec(0), true, false);

    // Fetched once into a local, so the pointer tested is the pointer called even if another maker
    // is installed in between.
    if (const MQNewScriptActorsMaker maker = GetNewScriptActorsMaker())
        maker(data.GetActors());
}

// Replaces whatever the title page holds. An empty title, author or contact keeps the placeholder
// from kTitleLines; the constructor and ResetToNewScript pass all three empty. Undo steps are not
// dealt with here, so those callers clear them afterwards.
void BuildDefaultTitlePage(MQRTText& titlePage, const std::string& title, const std::string& author,
                           const std::string& contact)
{
    MQTextUpdateGuard batch(&titlePage, false);
    if (titlePage.GetTextLength() > 0)
        titlePage.DeleteRange(MQRangeSpec(0, titlePage.GetTextLength()));
    titlePage.GetData().SetCenterPage(true);
    const std::int32_t gap = InchesToPoints(0.2);
    titlePage.SetPageGap(gap);
    MQRect page = MQPrintAreaInfo().GetPageRect();
    // An empty print area leaves the title page's own rectangle in place. Otherwise the height
    // grows by the page gap set above. This has to precede the indents, which are computed from
    // the resulting page width.
    if (page.size.width > 0 && page.size.height > 0) {
        page.size.height += gap;
        titlePage.SetPageRect(page);
        titlePage.FitPageToView();
    }
    constexpr std::int32_t kSideIndent = 72;
    MQParagraphDesc indents;
    indents.SetLeftIndent(kSideIndent);
    // Computed as a position across the page and not as a margin width: a page 612 wide gives 612
    // - 72 = 540.
    indents.SetRightIndent(titlePage.GetPageRect().size.width - kSideIndent);
    // Indents and font are set for the whole document before any text goes in, so the loop below
    // only has to set each block's size and alignment.
    titlePage.SetParagraphDesc(indents, MQDocumentRangeSpec());
    titlePage.SetFontDesc(MQFontDesc::FromName(kTitlePageFont), MQDocumentRangeSpec(), false);

    std::int32_t paragraph = 0;
    MQRange titleRange{0, 0};
    for (std::size_t i = 0; i < kTitleLines.size(); ++i) {
        const TitleLine& line = kTitleLines[i];
        // Adds the empty paragraphs up to the block's first one. The title starts at 4, so four
        // breaks go in. The author block starts at 5 and needs one more; its own text holds one
        // break, which brings the count to 6, so the block at 11 needs five.
        for (; paragraph < line.firstParagraph; ++paragraph)
            titlePage.InsertText(MQString("\r"), MQRangeSpec(titlePage.GetTextLength()));
        std::string text = line.text;
        if (i == 0 && !title.empty())
            text = title;
        else if (i == 1 && !author.empty())
            text = author;
        else if (i == 5 && !contact.empty())
            text = contact;
        const std::int32_t start = titlePage.GetTextLength();
        titlePage.InsertText(MQString(text), MQRangeSpec(start));
        const std::int32_t end = titlePage.GetTextLength();
        // Counts the breaks of the text really inserted, not of the placeholder, so a two-line
        // author supplied by the caller still leaves the next block on its planned paragraph.
        paragraph += static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\r'));
        MQFontDesc size;
        size.SetSize(line.size);
        titlePage.SetFontDesc(size, MQRangeSpec(start, end), false);
        MQParagraphDesc alignment;
        alignment.SetAlignment(line.alignment);
        titlePage.SetParagraphDesc(alignment, MQRangeSpec(start, end));
        if (i == 0)
            titleRange = MQRange{start, end};
    }
    // Leaves the title selected. Only the range is remembered in the loop, because later
    // insertions all go at the end and do not shift it.
    titlePage.SetSelection(MQRangeSpec(titleRange), 0);
}

// ---- Reading and writing.

bool MQSPDocument::ProbeFile(MQIStream& stream)
{
    // The pointer form of the cast gives null for another kind of stream, so a probe answers false
    // where Read would throw.
    auto* data = dynamic_cast<MQIDataStream*>(&stream);
    if (!data || !data->IsNativeFile())
        return false;
    bool readable = false;
    try {
        MQSPDocumentHeader header;
        ReadRecord(*data, header);
        CheckHeader(header);
        readable = true;
    } catch (const MQException&) {
        readable = false;
    }
    // Done for readable and rejected headers alike. Read starts at the current position and
    // expects the header record there.
    data->Rewind();
    return readable;
}

// The order here is the file format and must match Write record for record: header, text, script
// data, title page, window, security, page format, split view. The header is checked before
// anything else is read, so an unsuitable file fails before a script is built.
void MQSPDocument::ReadAside(MQIDataStream& data, Incoming& in)
{
    ReadRecord(data, in.header);
    CheckHeader(in.header);
    in.script = std::make_unique<MQScript>(this);
    ReadRecord(data, in.script->GetText());
    ScriptOwnData own(*in.script);
    ReadRecord(data, own);
    ReadRecord(data, *in.titlePage);
    ReadRecord(data, in.window);
    ReadRecord(data, in.security);
    ReadRecord(data, in.pageFormat);
    ReadRecord(data, in.splitView);
}

// Works in two phases: ReadAside fills a separate Incoming, which may throw, and only then are the
// parts moved into the document. The notification that opening has begun is matched by one that it
// has finished on both paths. Records are read from where the stream stands, without rewinding.
void MQSPDocument::Read(MQIStream& stream)
{
    MQIDataStream& data = AsDataStream(stream);
    if (!data.IsNativeFile())
        throw MQNotAMarrowquillFileException();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQNotificationNames::kDocumentIsBeingOpened);
    Incoming in;
    try {
        data.StartProgress();
        ReadAside(data, in);
        data.StopProgress();
    } catch (...) {
        data.StopProgress();
        // Whoever waits for the opening to end is not left waiting.
        center.PostNotification(MQNotificationNames::kDocumentHasFinishedOpening);
        throw;
    }

    // Everything was read: from here on the document takes it.
    mStoredSize = data.GetLength();
    // First of the takeover steps, because everything after it that uses mScript must see the new
    // script. The title page, by contrast, is assigned into the existing object, which the base
    // class shares.
    InstallScript(std::move(in.script));
    mTitlePage->Assign(*in.titlePage);
    SetSecurity(in.security);
    mWindowStateFlag = in.header.GetFlag();
    if (mScript->GetText().GetLockedPageMgr().HasLockedPages()) {
        // A locked script opens in page view.
        constexpr std::int32_t kSpeedView = 1;
        constexpr std::int32_t kPageView = 2;
        // Changes only panes that show the script in speed view. A script pane in mode 1 becomes
        // mode 2, while a pane of another type that also stores 1 keeps it.
        if (in.splitView.GetFirstPaneType() == MQSplitViewState::kScriptPane
            && in.splitView.GetFirstPaneMode() == kSpeedView)
            in.splitView.SetFirstPaneMode(kPageView);
        if (in.splitView.GetSecondPaneType() == MQSplitViewState::kScriptPane
            && in.splitView.GetSecondPaneMode() == kSpeedView)
            in.splitView.SetSecondPaneMode(kPageView);
    }
    mSplitViewState = in.splitView;
    // Needed again after every change of script: the read-only state sits on the text objects, and
    // this text has only just been installed.
    ApplySecurity();
    if (IsSecure())
        ShowAlert(MQString(MarrowquillString(kSecureDocumentAlert)), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    {
        // The inner block ends the update guard before the notifications and the pagination below,
        // so they run with updates no longer held back.
        MQTextUpdateGuard batch(&mScript->GetText(), false);
        if (!mWindowStateFlag)
            SetWindowState(in.window);
        InitPageLayout();
        mScript->RebuildSceneList();
    }
    center.PostNotification(kMQElementsChangedNotification, mScript.get());
    // Paginates to the last character before the opening is announced as finished, so listeners
    // find the page layout worked out to the end.
    mScript->GetText().PaginateTo(MQTextPosition(mScript->GetText().GetTextLength()));
    center.PostNotification(MQNotificationNames::kDocumentHasFinishedOpening);
    center.PostNotification(kMQScriptChangedNotification, mScript.get());
    // Comes last, so that notices the new text posts while it is being set up are not taken by
    // Notify for edits by the user. The old text's registrations went in InstallScript.
    AttachObservers();
}

// Writes the records in the order ReadAside expects. A record added, removed or moved on one side
// must be changed on the other as well.
void MQSPDocument::Write(MQOStream& stream)
{
    if (IsSecure())
        stream.RewindForSecureFormat();
    else
        stream.Rewind();
    stream.StartProgress(mStoredSize);
    stream.WriteObject(MQSPDocumentHeader(mHeaderFlag));
    stream.WriteObject(mScript->GetText());
    stream.WriteObject(ScriptOwnData(*mScript));
    stream.WriteObject(*mTitlePage);
    stream.WriteObject(GetWindowState());
    stream.WriteObject(GetSecurity());
    // A default page format fills the slot between security and split view, which keeps the
    // records after it where ReadAside looks for them.
    stream.WriteObject(MQPageFormatState());
    stream.WriteObject(mSplitViewState);
    stream.StopProgress();
    mStoredSize = stream.GetLength();
    mScript->RebuildSceneList();
}

// ---- The script in place.

void MQSPDocument::InstallScript(std::unique_ptr<MQScript> script)
{
    // Steps of the old text cannot be replayed on the new one.
    Clear();
    ForgetScriptText();
    mScript = std::move(script);
}

// Does nothing without a script. It must run while the old text is alive, as the text itself
// identifies the registrations to drop.
void MQSPDocument::ForgetScriptText()
{
    if (mScript)
        MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), &mScript->GetText());
}

// The new script and title page are built completely before the document is touched, so an
// exception while building them leaves the old contents in place.
void MQSPDocument::ResetToNewScript()
{
    std::unique_ptr<MQScript> script = NewScript();
    MQRTText titlePage(nullptr, nullptr);
    titlePage.SetPageRect(mTitlePage->GetPageRect());
    BuildDefaultTitlePage(titlePage, std::string(), std::string(), std::string());
    // Taken from the temporary page and set again after Assign, so the title placeholder ends up
    // selected in the real title page too.
    const MQRange selection = titlePage.SelectionRange();

    InstallScript(std::move(script));
    InitPageLayoutOf(mScript->GetText());
    mTitlePage->Assign(titlePage);
    mTitlePage->SetSelection(MQRangeSpec(selection), 0);
    mSplitViewState = MQSplitViewState();
    ApplySecurity();
    AttachObservers();
    // InstallScript cleared the undo steps before the swap; this second call drops any recorded by
    // the title page and layout changes since.
    Clear();
}

void MQSPDocument::ApplySecurity()
{
    mScript->GetText().SetReadOnly(IsSecure());
    mTitlePage->SetReadOnly(IsSecure());
}

MQCommand MQSPDocument::CreateCommand(MQCommandID id)
{
    if (id == kMQPageLayoutCommand)
        return MQCommand(std::make_shared<MQScriptPageLayoutCommand>(this));
    // Elements, revisions, writing tools and script dialogs share one command class that tells
    // them apart by id. Ids not caught here go to the base class.
    if (id == MQCommandIDs::kElements || id == MQCommandIDs::kRevisions
        || MQWritingToolsCommands::IsWritingToolsCommand(id) || MQScriptDialogCommands::IsScriptDialogCommand(id))
        return MQCommand(std::make_shared<MQDocumentDialogCommand>(id, this));
    return MQTelaDocument::CreateCommand(id);
}

void MQSPDocument::SetSecure(bool secure)
{
    // The base class has to store the flag first, because ApplySecurity reads it back through
    // IsSecure.
    MQTelaDocument::SetSecure(secure);
    ApplySecurity();
}

std::int32_t MQSPDocument::CountPages()
{
    return mScript->GetText().CountPages(true);
}

MQTextInterface* MQSPDocument::GetTextInterface()
{
    return &mScript->GetText();
}

std::shared_ptr<MQTextInterface> MQSPDocument::GetTextInterfacePtr()
{
    return GetSPText();
}

// The shared pointer keeps the text alive even if the document installs another script. The raw
// pointers from AsSPText and GetTextInterface do not, so they must be fetched again after a Read
// or a reset.
std::shared_ptr<MQSPText> MQSPDocument::GetSPText() const
{
    return mScript->GetTextPtr();
}

MQSPText* MQSPDocument::AsSPText() const
{
    return &mScript->GetText();
}

void MQSPDocument::BeginPrintPreparation()
{
    SendUsageEvent(MQString("Print Preview"));
    // A second call while preparation is under way still sends the usage event but keeps the
    // existing guards. Begin calls are not counted: a single EndPrintPreparation ends them all.
    if (mHideNotes)
        return;
    mHideNotes = std::make_unique<StHideScriptNotes>(*this);
    mHideOmitted = std::make_unique<StHideOmittedScenes>(*this);
}

void MQSPDocument::EndPrintPreparation()
{
    // Omitted scenes came back after the notes went: undone the other way.
    mHideOmitted.reset();
    mHideNotes.reset();
}

// Registrations belong to one text object, so this must be repeated after every InstallScript.
// Names listed here reach Notify only when posted by the script's text.
void MQSPDocument::AttachObservers()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    ObserveText();
    MQSubject* text = &mScript->GetText();
    for (const char* name : {MQNotificationNames::kTextChanged, kMQDocModifiedNotification,
                             kMQScriptChangedNotification, kMQWatermarkChanged, kMQPageSizeChangedNotification,
                             "scene properties changed", "Script Note Data Updated", kMQReadInStreamNotification,
                             "Beat Board Was Edited"})
        center.AddObserver(this, MQString(name), text);
}

void MQSPDocument::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    // Taken and cleared in one step, so the mark lasts for the very next notification only, unless
    // that one puts it back.
    const std::optional<std::int64_t> marked = std::exchange(mMarkedAtStamp, std::nullopt);
    MQSPText* script = mScript ? &mScript->GetText() : nullptr;
    // The stamp is read before the base class handles the notice. If that handling changes the
    // text again, the stored stamp no longer matches and the next modification notice is passed
    // on.
    const std::optional<std::int64_t> stamp =
        script != nullptr ? std::optional(TeGetChangeStamp(script->GetEngineRef())) : std::nullopt;
    // The undo step a key files tells of the changes its text notice has
    // just marked: while it records, marking again forgets no saved step
    // and tells the dirty document's observers nothing new.
    if (name == kMQDocModifiedNotification && marked && marked == stamp && IsRecording() && IsModified()) {
        mMarkedAtStamp = marked;
        return;
    }
    if (name == kMQWatermarkChanged) {
        mTitlePage->SetWatermarkText(notification.GetParameter().str(), false);
        return;
    }
    if (name == kMQPageSizeChangedNotification
        && notification.GetSubject() == static_cast<MQSubject*>(&mScript->GetText())) {
        // The title page prints on the script's sheet. A custom paper has no
        // name to look up, so it goes by its size.
        const MQSPText& script = mScript->GetText();
        if (script.GetPageSizeName() == kMQCustomPaperName)
            mTitlePage->SetPageSize(script.GetPageWidth(), script.GetPageHeight());
        else
            mTitlePage->SetPageSizeByName(script.GetPageSizeName());
        // So does the print record: printing starts on the same paper.
        GetPrintSpec().SetPaperSize(script.GetPageWidth(), script.GetPageHeight());
        return;
    }
    // Read replaces the script, so the script pointer taken at the top is stale afterwards;
    // returning straight away keeps it from being used. A notice without a payload is ignored.
    if (name == kMQReadInStreamNotification) {
        // Held while it is read: the poster may let its reference go.
        const std::shared_ptr<MQIDataStream> payload = notification.GetPayload();
        if (payload)
            MQTelaText::RunGuarded([&] { Read(*payload); });
        return;
    }
    MQTelaDocument::Notify(notification);
    if (name == MQNotificationNames::kTextChanged && script != nullptr
        && notification.GetSubject() == static_cast<MQSubject*>(script))
        mMarkedAtStamp = stamp;
}

// Exchanges the element list without the view jumping: the start of the visible text is remembered
// and scrolled back to before drawing resumes. Dual dialogues are expanded while the elements are
// applied and collapsed afterwards.
void MQSPDocument::ReplaceElements(const MQElementList& elements)
{
    MQSPText& text = mScript->GetText();
    const std::int32_t top = text.ResolveRange(MQVisibleRangeSpec()).start;
    text.BeginNoDraw();
    try {
        text.ExpandDualDialogues();
        text.SetElements(elements, true);
        text.ScrollToRange(1, MQRangeSpec(top));
        text.CollapseDualDialogues();
    } catch (...) {
        // BeginNoDraw needs its matching EndNoDraw on this path as well, or the text would stay
        // undrawn after a failed change.
        text.EndNoDraw(0);
        throw;
    }
    text.EndNoDraw(0);
}

// Works on a copy of the text's ignored words, so the names and words added here are not stored
// back. It is rebuilt from the current lists on each call.
std::set<std::string> MQSPDocument::GetIgnoredWords()
{
    MQSPText& text = mScript->GetText();
    std::set<std::string> words = text.GetSpellCheckDocData().GetIgnoredWords();
    // Adds each name as stored, in capitals, and in title or lower case. A character "mary" gives
    // "mary", "MARY" and "Mary"; a location "Barn" gives "Barn", "BARN" and "barn". Spellings that
    // coincide collapse in the set.
    const auto addNames = [&](const std::vector<std::string>& names, bool titleCase) {
        for (const std::string& name : names) {
            words.insert(name);
            words.insert(UpperCopy(name));
            words.insert(titleCase ? TitleCased(name) : LowerCased(name));
        }
    };
    const auto namesOf = [](const std::vector<MQNameObject>& list) {
        std::vector<std::string> names;
        for (const MQNameObject& entry : list)
            names.push_back(entry.GetName());
        return names;
    };
    MQSPTextData& data = text.GetTextData();
    std::vector<std::string> characters;
    for (const MQCharacter& character : data.GetSmartTypeCharacters())
        characters.push_back(character.GetName());
    addNames(characters, true);
    addNames(namesOf(data.GetSmartTypeLocations()), false);
    addNames(namesOf(data.GetSmartTypeSceneIntros()), true);
    addNames(namesOf(data.GetSmartTypeTimesOfDay()), false);
    addNames(namesOf(data.GetSmartTypeExtensions()), true);
    addNames(namesOf(data.GetSmartTypeTransitions()), false);
    for (const char* word : kProfanities) {
        words.insert(word);
        words.insert(TitleCased(word));
        words.insert(LowerCased(word));
    }
    return words;
}

std::vector<MQSaveAsFormat> MQSPDocument::GetExportFormats()
{
    return MQSaveAsFormatLists::ExportFormatsOf(MQSaveAsFormatLists::kScriptDocument);
}

std::vector<MQSaveAsFormat> MQSPDocument::GetNativeFormats()
{
    return MQSaveAsFormatLists::NativeFormatsOf(MQSaveAsFormatLists::kScriptDocument);
}

MQSaveAsFormat MQSPDocument::GetPDFWriter()
{
    return MQSaveAsFormatLists::PDFWriterOf(MQSaveAsFormatLists::kScriptDocument);
}

bool MQSPDocument::SaveAsPDF()
{
    SendUsageEvent(MQString("Save As PDF"));
    MQSaveScriptAsPDFDialog dialog(*this, GetTitle(kFullTitle));
    return dialog.Run();
}

// ---- Reports.

namespace {

MQSPDocument::ReportShower& InstalledReportShower()
{
    // A function-local static is constructed on first use, so a shower can be installed even
    // during static initialisation elsewhere.
    static MQSPDocument::ReportShower shower;
    return shower;
}

// The usage event of each report command.
const char* ReportUsageEvent(std::int32_t command)
{
    switch (command) {
    case 2600:
        return "Scene Report";
    case 2601:
        return "ScriptNote Report";
    case 2602:
        return "Script Report";
    case 2603:
        return "Character Report";
    case 2604:
        return "Location Report";
    case 2605:
        return "Cast Report";
    case 2607:
        return "Statistics Report";
    // Null marks a command that is no report, 2606 among them, and makes ShowReport return without
    // doing anything. A new report needs an entry here before it can be shown.
    default:
        return nullptr;
    }
}

} // namespace

void MQSPDocument::SetReportShower(ReportShower shower) { InstalledReportShower() = std::move(shower); }

void MQSPDocument::ShowReport(std::int32_t command)
{
    constexpr std::int32_t kCharacterReportCommand = 2603;
    constexpr std::int32_t kNoCharactersEntry = 192;
    const char* event = ReportUsageEvent(command);
    if (event == nullptr)
        return;
    SendUsageEvent(MQString(event));
    // Only the character report is refused for an empty cast, with an alert in its place. The
    // usage event has been sent by then, so refused requests are counted too.
    if (command == kCharacterReportCommand && MQScriptCast(mScript.get()).GetScriptCast().empty()) {
        ShowAlert(MQString(MarrowquillString(kNoCharactersEntry)), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        return;
    }
    // With no shower installed the command ends here quietly, after its usage event.
    if (const ReportShower& shower = InstalledReportShower())
        shower(command, *this);
}
