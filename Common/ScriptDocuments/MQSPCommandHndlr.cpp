/*
 * Decides which script commands are available and carries them out on the script's text and on its
 * page, revision, note and scene number managers. UpdateCommand sets a menu item's state from its
 * tag, largely through IsEditable, and the command methods lean on that, repeating few of its
 * tests. Text edits here are typically bracketed in an MQUndoGroup and followed by MarkModified,
 * while several page lock commands clear the undo history instead. Changes that affect layout or
 * numbering then ask for a relayout, a redraw or a notification. Alternates, speech and session
 * state come from one set of hooks shared by all handlers and installed through SetServices.
 */
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"

#include "Common/Framework/Filter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentDelegate.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQWaitCursor.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

using namespace MQSPCommandIDs;

// The set is a function static, built empty on the first call. Until SetServices fills it the
// hooks are unset, so callers test a hook before they call it.
MQSPCommandHndlr::Services& InstalledServices()
{
    static MQSPCommandHndlr::Services services;
    return services;
}

std::string Entry(std::int32_t number)
{
    return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", number));
}

std::string Localized(std::int32_t id)
{
    return MQStringResource(id).GetString();
}

// Any answer but Yes counts as No, so a caller can return at once on false and leave the script as
// it was.
bool AskYesNo(const std::string& message, const std::string& informative = std::string())
{
    return ShowAlert(MQString(message), MQString(informative), kMQButtonsYesNo, MQDialogType::GetConstant(0),
                     nullptr, MQString(), MQString()) == kMQAnswerYes;
}

void Tell(const std::string& message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
}

// The entered text, or nothing when the dialog was not confirmed.
std::optional<std::string> AskText(const std::string& title, const std::string& prompt, const std::string& value)
{
    Filter anything;
    const MQInputResult result =
        ShowInputDialog(MQString(prompt), MQString(title), MQString(value), MQString("OK"), anything);
    // An empty text that was confirmed comes back as an empty string, not as nullopt. Callers stop
    // on nullopt but pass the empty string on as the new value.
    if (result.GetButton() != MQInputResult::kConfirmed)
        return std::nullopt;
    return result.GetText().str();
}

void Usage(const char* event)
{
    SendUsageEvent(MQString(event));
}

// The extensions the commands add, each as it stands in a cue.
constexpr std::array<const char*, 4> kExtensions = {"O.S.", "o.s.", "V.O.", "v.o."};

// An extension that already opens with a parenthesis is kept as it is: "O.S." becomes "(O.S.)",
// and "(O.S.)" stays "(O.S.)". An empty one would give "()", so AddExtension turns it away first.
std::string AsCueSuffix(const std::string& extension)
{
    return !extension.empty() && extension.front() == '(' ? extension : "(" + extension + ")";
}

void TrimTrailingBlanks(std::string& text)
{
    const std::size_t end = text.find_last_not_of("\t\r ");
    // Text made of blanks alone has no last character to keep; npos then means erasing from 0,
    // which empties it.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// An empty tail never matches. A caller that cuts until nothing matches would otherwise go round
// forever without shortening the text.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return !tail.empty() && text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes the cue's trailing group of known extensions off (and the blanks
// around them); answers the extensions removed. Text before the group,
// parentheses included, is the name's and stays.
std::vector<std::string> CutTrailingExtensions(std::string& cue, const std::string& continued)
{
    std::vector<std::string> patterns;
    for (const char* extension : kExtensions)
        patterns.push_back(AsCueSuffix(extension));
    if (!continued.empty())
        patterns.push_back(continued);
    std::vector<std::string> removed;
    TrimTrailingBlanks(cue);
    // One extension goes per pass, and the patterns are tried afresh from the first, so they may
    // stand in any order. "BOB (O.S.) (V.O.)" loses "(V.O.)", then "(O.S.)", and ends as "BOB"
    // with both in removed. A group such as "(ON TV)" matches no pattern and stops the loop, so
    // "BOB (O.S.) (ON TV)" keeps both groups.
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string& pattern : patterns) {
            if (EndsWith(cue, pattern)) {
                cue.erase(cue.size() - pattern.size());
                // The blank that stood before the extension must go now, or the next pattern would
                // not be found at the very end of the cue.
                TrimTrailingBlanks(cue);
                removed.push_back(pattern);
                cut = true;
                break;
            }
        }
    }
    return removed;
}

} // namespace

// Replaces the whole set, not single hooks: one left unset in the argument is unset from then on,
// even if it was installed before.
void MQSPCommandHndlr::SetServices(Services services)
{
    InstalledServices() = std::move(services);
}

MQSPCommandHndlr::~MQSPCommandHndlr() = default;

MQSPText& MQSPCommandHndlr::Text()
{
    return GetCommandScript()->GetText();
}

// A collaboration session shares a script by becoming its document's delegate.
bool MQSPCommandHndlr::IsSharedScript()
{
    return GetDocument()->GetDelegate() != nullptr;
}

// Without a delegate nobody else can hold the script, so the answer is true. UpdateCommand uses
// this to keep undo and redo available in a shared script while this side has control.
bool MQSPCommandHndlr::HasControl()
{
    MQDocumentDelegate* delegate = GetDocument()->GetDelegate();
    return delegate == nullptr || delegate->HasControl(*GetDocument());
}

// The common gate for editing commands: a secure document and a shared script are both refused,
// the latter even while this side has control.
bool MQSPCommandHndlr::IsEditable()
{
    return !GetDocument()->IsSecure() && !IsSharedScript();
}

// With a stretch selected this is its start, so commands that work "at the caret" act where the
// selection begins.
std::int32_t MQSPCommandHndlr::CaretPosition()
{
    return Text().SelectionRange().start;
}

void MQSPCommandHndlr::MarkModified()
{
    GetDocument()->SetModified(true);
}

void MQSPCommandHndlr::ClearUndo()
{
    GetDocument()->GetUndoMgr()->Clear();
}

// ---- Validation

bool MQSPCommandHndlr::CanUseExtensions()
{
    if (!IsEditable())
        return false;
    return Text().GetElementTypeAt(MQRangeSpec(CaretPosition())) == MQElement::kCharacterType;
}

// Alternates belong to a dialogue paragraph, so this wants a bare caret inside one and no locked
// pages. needAlts is false for adding, which needs no alternate yet, and true for removing, which
// needs one to take away.
bool MQSPCommandHndlr::CanUseAlternates(bool needAlts)
{
    if (!IsEditable() || Text().GetLockedPageMgr().HasLockedPages())
        return false;
    const MQRange selection = Text().SelectionRange();
    if (selection.start != selection.end)
        return false;
    MQSPParagraphRun* run = Text().GetParagraphRunAt(selection.start);
    // The run handed back is checked against the caret before it is used. The end counts as
    // inside: for a run of 40 to 60 a caret at 60 passes and one at 61 does not.
    if (run == nullptr || selection.start < run->GetRange().start || selection.start > run->GetRange().end)
        return false;
    if (Text().GetElementTypeAt(MQRangeSpec(selection.start)) != MQElement::kDialogueType)
        return false;
    return !needAlts || run->HasAlts();
}

// Having locked pages somewhere is not enough: the page number text at the caret must itself be
// one that the manager holds.
bool MQSPCommandHndlr::CanUnlockPageAtCaret()
{
    MQLockedPageMgr& pages = Text().GetLockedPageMgr();
    if (!IsEditable() || !pages.HasLockedPages())
        return false;
    const std::string label = pages.GetPageNumberText(CaretPosition(), false);
    return pages.HasPageNumberText(label);
}

// The result tells whether the tag is handled here, not whether the command is enabled: a disabled
// command still answers true. An unknown tag answers false and leaves the item untouched.
bool MQSPCommandHndlr::UpdateCommand(const MQCommandUIObject& item)
{
    const std::int32_t tag = item.GetTag();
    const auto enable = [&](bool on) {
        item.SetEnabled(on);
        return true;
    };
    MQSPText& text = Text();
    switch (tag) {
    case 1101: {
        // Asks for a document that is not secure and has some text; sharing does not matter here,
        // unlike in the cases that go through IsEditable.
        const MQRange all = text.ResolveRange(MQDocumentRangeSpec());
        return enable(!GetDocument()->IsSecure() && all.start < all.end);
    }
    case kToggleScriptNotes:
        item.SetTitle(MQString(text.GetScriptNoteMgr().GetScriptNotesHidden() ? "Show ScriptNotes"
                                                                               : "Hide ScriptNotes"));
        return enable(IsEditable());
    case kAddAlt:
        item.SetTitle(MQString("&Add Alt"));
        return enable(CanUseAlternates(false));
    case kRemoveAlt:
        item.SetTitle(MQString("&Remove Alt"));
        return enable(CanUseAlternates(true));
    case kAddContdExtension:
    case kAddOSExtension:
    case kAddLowerOSExtension:
    case kAddVOExtension:
    case kAddLowerVOExtension:
        return enable(CanUseExtensions());
    case 1302:
    case 2403:
    case 2450:
    case 2451:
        return enable(!IsSharedScript());
    case 1421:
    case 1423: {
        const auto& speech = InstalledServices().isSpeechAvailable;
        // An unset hook counts as no speech, so the item is disabled. The hook is tested before
        // the call because calling an empty one would fail.
        return enable(speech && speech() && IsEditable());
    }
    case kRevisionMode:
        item.SetChecked(text.GetRevisionMgr().IsRevisionMode());
        return enable(IsEditable());
    case kLockPages:
        item.SetTitle(MQString(Entry(text.GetLockedPageMgr().HasLockedPages() ? 45 : 46)));
        return enable(IsEditable() && text.IsPageView());
    case kUnlockAPages: {
        const auto& runs = text.GetLockedPageMgr().GetPageRuns();
        // Removing 'A' pages makes sense once some page run lies above lock level 0; with levels
        // 0, 0, 1 the item is enabled, with 0, 0 it is not.
        return enable(IsEditable() && std::any_of(runs.begin(), runs.end(),
                                                  [](const MQPageRun& run) { return run.LockLevel > 0; }));
    }
    case kUnlockAllPages:
    case kRelockPages:
    case kAdjustLockedPage:
        return enable(IsEditable() && text.GetLockedPageMgr().HasLockedPages());
    case kEditLockedPageNumber:
        UpdateEditLockedPageNumber(item);
        return true;
    case kAddLockedPage:
        UpdateAddLockedPage(item);
        return true;
    case kUnlockPage:
        return enable(CanUnlockPageAtCaret());
    case -99:
    case 2405:
        return enable(true);
    case kUndo:
    case kRedo:
        // The qualified name calls the MQUndoCmdHandler version directly, whatever the document
        // overrides. It sets the item's state itself, its own result is dropped, and true is
        // answered because the tag was handled.
        if (!IsSharedScript() || HasControl())
            return GetDocument()->MQUndoCmdHandler::UpdateCommand(item), true;
        return enable(false);
    case kCollabSession: {
        const auto& session = InstalledServices().isSessionActive;
        item.SetChecked(IsSharedScript());
        // Here an unset hook leaves the item enabled, the reverse of the speech commands. The
        // check mark follows the delegate and the enabling follows the hook, so the two can
        // differ.
        return enable(!(session && session()));
    }
    case 1301:
    case 1206:
    case 1308:
    case 1211:
    case 1201:
    case 1203:
    case 2203:
    case 2204:
    case kMarkRevised:
    case kClearRevision:
    case 1412:
    case 1414:
    case 2510:
    case 1204:
        return enable(IsEditable());
    default:
        return false;
    }
}

void MQSPCommandHndlr::UpdateEditLockedPageNumber(const MQCommandUIObject& item)
{
    item.SetEnabled(Text().GetLockedPageMgr().HasLockedPages());
}

void MQSPCommandHndlr::UpdateAddLockedPage(const MQCommandUIObject& item)
{
    item.SetEnabled(Text().GetLockedPageMgr().HasLockedPages());
}

// ---- Character extensions

void MQSPCommandHndlr::AddContdExtension()
{
    AddExtension(Text().GetMoreContinued().GetText(MQMoreContinued::kDialogueTop), true);
}

void MQSPCommandHndlr::AddOSExtension()
{
    AddExtension(kExtensions[0], false);
}

void MQSPCommandHndlr::AddLowerOSExtension()
{
    AddExtension(kExtensions[1], true);
}

void MQSPCommandHndlr::AddVOExtension()
{
    AddExtension(kExtensions[2], false);
}

void MQSPCommandHndlr::AddLowerVOExtension()
{
    AddExtension(kExtensions[3], true);
}

// Works as a switch and a replacement at once. All known extensions at the end of the cue come
// off, and the wanted one is typed back unless it was among them. Choosing "V.O." turns "BOB" into
// "BOB (V.O.)", "BOB (O.S.)" into "BOB (V.O.)", and "BOB (V.O.)" into "BOB". Case counts: "(O.S.)"
// and "(o.s.)" are different extensions, so one replaces the other.
void MQSPCommandHndlr::AddExtension(const std::string& extension, bool clearCaps)
{
    // Only a cue has extensions; anywhere else a "(O.S.)" is the writer's text.
    if (extension.empty() || !CanUseExtensions())
        return;
    MQSPText& text = Text();
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQSelectionRangeSpec()));
    std::string cue = text.GetText(MQRangeSpec(paragraph), true, true).str();
    const std::string continued = text.GetMoreContinued().GetText(MQMoreContinued::kDialogueTop);
    const std::vector<std::string> removed = CutTrailingExtensions(cue, continued);
    const std::string suffix = AsCueSuffix(extension);
    // Compared in the form with parentheses, as that is how the removed extensions are listed.
    const bool present = std::find(removed.begin(), removed.end(), suffix) != removed.end();

    text.BeginNoDraw();
    {
        // Taking extensions off is one step too, so one Undo gives them back.
        MQUndoGroup group(&text, kMQUndoExtension, false);
        // The cue was only shortened at its end, so its new length gives the place where the old
        // extensions begin. With "BOB (V.O.)" starting at 100, the cue is cut to "BOB" and keep is
        // 103.
        const std::int32_t keep = paragraph.start + static_cast<std::int32_t>(cue.size());
        if (keep < paragraph.end)
            text.DeleteRange(MQRangeSpec(keep, paragraph.end));
        if (!present) {
            // The caret is set at the cut before typing, because both the caps change and TypeText
            // work at the selection.
            text.SetSelection(MQRangeSpec(keep), 0);
            // Cleared before the text is typed, so that lower case letters are not shown as
            // capitals by the all caps style. The upper case commands pass false and leave the
            // style alone.
            if (clearCaps)
                text.ApplyFontDesc(MQFontDesc::ClearStyleMask(MQFontSpec::kAllCaps), MQSelectionRangeSpec(), true);
            text.TypeText(MQString(" " + suffix));
        }
    }
    text.EndNoDraw(1);
    MarkModified();
}

// ---- Revert paragraph

void MQSPCommandHndlr::RevertParagraph(bool clearFormatting)
{
    // Gives the paragraphs touched by the selection their element again, from the last one back to
    // the first. Going backwards keeps the positions still to be visited ahead of the text already
    // changed.
    MQSPText& text = Text();
    const MQRange selection = text.SelectionRange();
    // The end of a selection is exclusive, so its last character is one before it. A selection of
    // 10 to 20 gives 19, and a paragraph that begins at 20 is not reverted. A bare caret has no
    // such character and stands for itself.
    const std::int32_t last = selection.end > selection.start ? selection.end - 1 : selection.start;
    MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(last)));
    text.BeginNoDraw();
    {
        MQUndoGroup group(&text, kMQUndoRevertParagraph, false);
        for (;;) {
            // A paragraph with no element found is passed over, and the walk goes on with the one
            // before it.
            if (const MQElement* element = text.FindElementAt(MQRangeSpec(paragraph.start))) {
                const MQRangeSpec range(paragraph);
                // Alt also takes away the styles set on the characters (a
                // bold word): the sheets alone would keep them, and the
                // element gives its own styles back.
                if (clearFormatting) {
                    text.ClearFormatting(range);
                    text.ApplyFontDesc(MQFontDesc::FromStyle(0), range, true);
                }
                text.ChangeElement(*element, range, false, true);
            }
            // Position 0 has nothing before it; going on would ask for the paragraph at -1.
            if (paragraph.start <= 0)
                break;
            paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(paragraph.start - 1)));
            // Stops at the first paragraph that ends at or before the selection's start. With
            // paragraphs of 0 to 10 and 10 to 20 and a selection of 12 to 20, the second is
            // reverted and the first, ending at 10, is not.
            if (selection.start >= paragraph.end)
                break;
        }
        text.EndNoDraw(1);
        MarkModified();
    }
}

// ---- Revisions

namespace {

bool WholeRangeCarries(MQSPText& text, const MQRange& range, std::int32_t id)
{
    // One run with another id settles the answer. A range that yields no runs answers true, which
    // MarkRange takes as nothing to do.
    MQTelaRunIterator runs(text, MQRangeSpec(range), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        if (run.GetCustomStyle() != id)
            return false;
    }
    return true;
}

// A character's revision is its custom style.
void MarkRange(MQSPText& text, const MQRange& range, std::int32_t id)
{
    // An empty range, or one that has the id throughout, is left alone, so no style change is made
    // for it. The id 0 takes a revision off, which is how ClearRevision uses this.
    if (range.start >= range.end || WholeRangeCarries(text, range, id))
        return;
    text.ApplyFontDesc(MQFontDesc::FromCustomStyle(id), MQRangeSpec(range), true);
}

} // namespace

void MQSPCommandHndlr::MarkRevised()
{
    Usage("Mark Revised");
    MQSPText& text = Text();
    text.ScrollToRange(1, MQSelectionRangeSpec());
    {
        MQUndoGroup group(&text, kMQUndoRevisionMarking, false);
        MarkRange(text, text.SelectionRange(), text.GetRevisionMgr().GetActiveRevision().GetID());
    }
    MarkModified();
}

// Takes revision styles, page revision ids and deletion marks off the selection as one undo step.
// The group is declared after the update guard, so it is destroyed first and the step is complete
// before the batch ends.
void MQSPCommandHndlr::ClearRevision()
{
    Usage("Clear Revised");
    MQSPText& text = Text();
    MQTextUpdateGuard batch(&text, true);
    text.ScrollToRange(1, MQSelectionRangeSpec());
    MQUndoGroup group(&text, kMQUndoRevisionMarking, false);
    const MQRange selection = text.SelectionRange();
    MarkRange(text, selection, 0);
    for (MQPageRun& run : text.GetLockedPageMgr().GetPageRuns()) {
        const std::int32_t page = text.GetPageIndexAt(MQTextPosition(run.Position), false);
        const MQRange pageRange = text.ResolveRange(MQPageRangeSpec(page));
        // A page counts when the selection covers it but for at most its last position. For a page
        // of 100 to 200, a selection of 100 to 199 resets it, while 101 to 200 or 100 to 198
        // leaves it.
        if (pageRange.start >= selection.start && selection.end >= pageRange.end - 1)
            run.RevisionIDAtPageCreation = -1;
    }
    text.GetDeletionMgr().RemoveDeletionsInRange(-1, selection);
    MarkModified();
}

// LockPages calls this too, after checking that the mode is off, so there it can only turn the
// mode on.
void MQSPCommandHndlr::ToggleRevisionMode()
{
    Usage("Revision Mode");
    MQRevisionMgr& revisions = Text().GetRevisionMgr();
    revisions.SetRevisionMode(!revisions.IsRevisionMode());
    Text().ReselectCaret();
    MarkModified();
}

// ---- Scene numbers and labels

namespace {
constexpr std::uint32_t kSceneNumberKind = 0;
constexpr std::uint32_t kLabelKind = 1;
} // namespace

void MQSPCommandHndlr::EditSceneNumber()
{
    MQSPText& text = Text();
    // Taken once before the dialog, so the number shown and the number set belong to the same
    // position.
    const std::int32_t caret = CaretPosition();
    const auto entered =
        AskText(Localized(132), Entry(242), text.GetSceneNumberMgr().GetSceneNumberText(kSceneNumberKind, caret));
    if (!entered)
        return;
    text.GetSceneNumberMgr().SetSceneNumber(kSceneNumberKind, *entered, caret);
    text.Redraw();
    MarkModified();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSceneNumbersChanged,
                                                         static_cast<MQTextInterface*>(&text));
}

void MQSPCommandHndlr::Label()
{
    Usage("Label");
    MQSPText& text = Text();
    const std::int32_t caret = CaretPosition();
    const auto entered = AskText(Entry(247), Entry(248), text.GetSceneNumberMgr().GetSceneNumberText(kLabelKind, caret));
    if (!entered)
        return;
    text.GetSceneNumberMgr().SetSceneNumber(kLabelKind, *entered, caret);
    text.RelayoutDocument();
    MarkModified();
}

void MQSPCommandHndlr::DeleteSceneNumbers(const MQElement& element)
{
    if (!AskYesNo(Entry(243) + Entry(244) + " " + element.GetLocalizedName() + " ?"))
        return;
    Text().GetSceneNumberMgr().RemoveNumbers(element.GetType());
    MarkModified();
    GetDocument()->Redraw();
}

// Numbers the paragraphs of the element's type, starting from the caret or from the beginning of
// the text.
void MQSPCommandHndlr::RenumberScenes(const MQElement& element, bool keepExisting, const std::string& startNumber,
                                      bool fromCaret)
{
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    // The question comes up just when existing numbers would be lost. With keepExisting, or with
    // no scene numbers yet, the work starts at once; a No changes nothing.
    if (!keepExisting && numbers.HasNumbers(kSceneNumberKind) && !AskYesNo(Entry(245), Entry(246)))
        return;
    {
        MQWaitCursor busy;
        numbers.NumberParagraphs(element.GetType(), keepExisting, startNumber, fromCaret ? CaretPosition() : 0);
    }
    MarkModified();
    GetDocument()->Redraw();
}

// ---- ScriptNotes and omitted scenes

void MQSPCommandHndlr::SetScriptNotesHidden(bool hidden)
{
    MQSPText& text = Text();
    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    if (notes.GetScriptNotesHidden() == hidden)
        return;
    // Stored before the note count is looked at, so the choice holds even for a script that has no
    // notes yet.
    notes.SetScriptNotesHidden(hidden);
    // Without notes nothing shows or hides: printing hides them first, and
    // a relayout of a long script costs as much as the open's own.
    if (notes.GetNoteCount() == 0)
        return;
    text.RelayoutDocument();
    text.Redraw();
}

void MQSPCommandHndlr::ToggleScriptNotes()
{
    Usage("ScriptNotes");
    SetScriptNotesHidden(!Text().GetScriptNoteMgr().GetScriptNotesHidden());
    MarkModified();
}

void MQSPCommandHndlr::ToggleOmittedScenes()
{
    MQSPText& text = Text();
    MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    notes.SetOmittedScenesHidden(!notes.GetOmittedScenesHidden());
    text.RelayoutDocument();
    text.Redraw();
    MarkModified();
}

void MQSPCommandHndlr::AddScriptNote(int kind)
{
    // Notes are made visible before the insertion, so the new one does not go into a script that
    // hides them.
    MQSPText& text = Text();
    text.ScrollToRange(1, MQSelectionRangeSpec());
    SetScriptNotesHidden(false);
    // The step is the script's: undo deletes the note, redo inserts it
    // again under its id where it was anchored.
    MQUndoGroup group(text.GetScript(), kMQUndoAddScriptNote, false);
    const std::int32_t id = text.GetScriptNoteMgr().InsertNote(kind == 1, -1);
    // A negative id means that no note was inserted: nothing is recorded in the group and the
    // document is not marked.
    if (id < 0)
        return;
    // The paragraph is looked up by the new id, so this has to come after the insertion.
    text.GetScript()->RecordInUndoGroup(kMQUndoAddScriptNote, id, text.GetScriptNoteMgr().FindNoteParagraph(id));
    MarkModified();
}

// ---- Alternates

void MQSPCommandHndlr::AddAlt()
{
    MQSPParagraphRun* run = Text().GetParagraphRunAt(CaretPosition());
    if (run != nullptr && InstalledServices().addAlt)
        InstalledServices().addAlt(*run, Text());
}

void MQSPCommandHndlr::RemoveAlt()
{
    MQSPParagraphRun* run = Text().GetParagraphRunAt(CaretPosition());
    if (run != nullptr && InstalledServices().removeAlt)
        InstalledServices().removeAlt(*run, Text());
}

// ---- Omit scene

void MQSPCommandHndlr::OmitScene()
{
    // Switches the scene at the selection: one that is already omitted is brought back, another is
    // omitted as one undo step.
    Usage("Omit Scene");
    MQScript& script = *GetCommandScript();
    MQSPText& text = Text();
    const std::int32_t index = script.GetSceneIndexAtSelection();
    script.RebuildSceneList();
    const MQRange scene = script.GetSceneHeading(index).GetRange();
    if (scene.start >= scene.end)
        return;
    std::int32_t found = scene.start;
    const MQEmbeddedRef omitted = text.FindEmbeddedRef(0, found, kMQEmbedOmittedScene);
    // The search starts at the scene but may find a later scene's mark, so the position left in
    // found must lie before this scene's end. For a scene of 500 to 900, a mark at 640 means it is
    // omitted, while one at 950 belongs to another.
    if (omitted.GetKind() == kMQEmbedOmittedScene && found >= 0 && found < scene.end) {
        text.Unomit(MQRangeSpec(scene.start));
        return;
    }
    SetScriptNotesHidden(false);
    MQUndoGroup group(&text, kMQUndoOmitScene, false);
    // Looked up again from the start position, and recorded before Omit() changes the text, so
    // that the undo step names the scene by its index from before the change.
    const std::int32_t at = script.GetSceneIndexAt(scene.start);
    text.RecordInUndoGroup(kMQUndoOmitScene, at, -1);
    script.GetSceneHeading(at).Omit();
    script.RebuildSceneList();
    MarkModified();
}

// ---- Locked pages

void MQSPCommandHndlr::LockPages()
{
    Usage("Lock Pages");
    MQSPText& text = Text();
    MQLockedPageMgr& pages = text.GetLockedPageMgr();
    // Must be read before LockPages(), which can change the answer. It decides between the plain
    // message for pages that were locked already and the offer to turn on revision mode.
    const bool wasLocked = pages.HasLockedPages();
    const std::int32_t caret = CaretPosition();
    ClearUndo();
    pages.LockPages();
    if (wasLocked)
        Tell(Entry(252));
    else if (!text.GetRevisionMgr().IsRevisionMode() && AskYesNo(Entry(250), Entry(251)))
        ToggleRevisionMode();
    text.SetSelection(MQRangeSpec(caret), 0);
    MarkModified();
}

// With all set every locked page is released, without it the 'A' pages; the question asked differs
// accordingly.
void MQSPCommandHndlr::UnlockPages(bool all)
{
    Usage(all ? "Unlock All Pages" : "Unlock 'A' Pages");
    // A No changes nothing: the undo history and the saved state stay.
    if (!AskYesNo(Entry(all ? 6 : 7)))
        return;
    MQSPText& text = Text();
    {
        // The inner block ends the wait cursor as soon as the relayout is done, before observers
        // are told.
        MQWaitCursor busy;
        text.GetLockedPageMgr().UnlockPages(all);
        text.RelayoutDocument();
    }
    // Cleared after the work, so steps recorded during it go as well.
    ClearUndo();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, GetCommandScript());
    MarkModified();
}

void MQSPCommandHndlr::UnlockAPages()
{
    UnlockPages(false);
}

void MQSPCommandHndlr::UnlockAllPages()
{
    UnlockPages(true);
}

void MQSPCommandHndlr::RelockPages()
{
    Usage("Relock pages");
    MQSPText& text = Text();
    // The page test stands first, so a script without locked pages is never asked the question.
    if (!text.GetLockedPageMgr().HasLockedPages() || !AskYesNo(Entry(11)))
        return;
    text.GetLockedPageMgr().RelockPages(CaretPosition());
    ClearUndo();
    MarkModified();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, GetCommandScript());
}

void MQSPCommandHndlr::AdjustCurrentLockedPage()
{
    Usage("Adjust locked page");
    MQSPText& text = Text();
    if (!text.GetLockedPageMgr().HasLockedPages() || !AskYesNo(Entry(10)))
        return;
    // The manager is given the start of the selected paragraph rather than the caret, so any caret
    // position within one paragraph adjusts at the same place.
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQSelectionRangeSpec()));
    text.GetLockedPageMgr().AdjustCurrentLockedPage(paragraph.start);
    ClearUndo();
    MarkModified();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged, GetCommandScript());
}

void MQSPCommandHndlr::EditLockedPageNumber()
{
    Usage("Edit Locked Page #");
    MQSPText& text = Text();
    if (!text.GetLockedPageMgr().HasLockedPages())
        return;
    // The field opens empty instead of showing the present number, unlike in EditSceneNumber.
    // Confirming it empty still sets that empty text.
    const auto entered = AskText(Localized(137), Entry(254), std::string());
    if (!entered)
        return;
    text.GetLockedPageMgr().SetPageNumberText(CaretPosition(), *entered);
    text.Redraw();
    MarkModified();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSceneNumbersChanged,
                                                         static_cast<MQTextInterface*>(&text));
}

void MQSPCommandHndlr::AddLockedPage()
{
    Usage("Lock New Page");
    MQSPText& text = Text();
    if (!text.GetLockedPageMgr().HasLockedPages())
        return;
    // The page is added at the start of the selection, and observers hear of a changed script only
    // after a Yes.
    if (AskYesNo(Entry(9))) {
        text.GetLockedPageMgr().AddLockedPage(CaretPosition());
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged,
                                                             static_cast<MQTextInterface*>(&text));
    }
    MarkModified();
}

void MQSPCommandHndlr::UnlockPage()
{
    Usage("Unlock Page");
    MQSPText& text = Text();
    if (!text.GetLockedPageMgr().HasLockedPages())
        return;
    if (AskYesNo(Entry(8))) {
        text.GetLockedPageMgr().UnlockPage(CaretPosition());
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScriptChanged,
                                                             static_cast<MQTextInterface*>(&text));
    }
    MarkModified();
}
