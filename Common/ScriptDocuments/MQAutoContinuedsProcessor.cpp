// The automatic "(CONT'D)" pass over the scenes of a script.
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMarkingSuspender.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::int32_t kUndoContinuedAdded = 16;
constexpr std::int32_t kUndoContinuedRemoved = 11;
constexpr std::uint32_t kAllCapsStyle = 0x8000;
constexpr int kTickMilliseconds = 500;

// Works on its own copy, in place between two iterators, so the length cannot change. Removal
// relies on this: an index found in the straightened text is used as an offset in the real line.
std::string Straightened(std::string text)
{
    StraightenQuotesRange(text.begin(), text.end());
    return text;
}

// The paragraph holding the offset, without its return.
MQRange CueRange(const MQTelaText& text, std::int32_t start)
{
    return text.ParagraphTextRangeAt(start);
}

void PostChanged(MQTextInterface* subject)
{
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCharacterContinuedChanged), subject);
}

} // namespace

// mAutomatic starts as the script's present setting, so the first tick sees a change only if the
// setting was switched after construction.
MQAutoContinuedsProcessor::MQAutoContinuedsProcessor(MQScript& script)
    : MQTextProcessor(script.GetTextInterface(), true), mScript(script),
      mAutomatic(script.GetMoreContinued().AutomaticCharacterContinueds)
{
    SetVisibleOnly(false);
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mInvoker = timers->CreateEvery(this, kTickMilliseconds);
}

MQAutoContinuedsProcessor::~MQAutoContinuedsProcessor() = default;

// Asks the script's settings at each call, so a new text counts from the next pass on.
// CurrentInputs keeps a copy, which is how ProcessStep notices the change.
const std::string& MQAutoContinuedsProcessor::Continued() const
{
    return mScript.GetMoreContinued().GetDialogueTop();
}

// The whole extension has to equal the voice-over mark, case aside; an extension that merely
// contains it does not count.
bool MQAutoContinuedsProcessor::IsVoiceOver(const std::string& cue)
{
    return EqualsIgnoringCase(GetCueExtension(cue), "(v.o.)");
}

// A search anywhere in the cue, case-sensitive once the quotes are straight: "ANNA (CONT'D)"
// matches with a curly or a straight apostrophe, "ANNA (cont'd)" does not match "(CONT'D)". The
// true result for an empty continued text is what keeps Addition from inserting a lone blank.
bool MQAutoContinuedsProcessor::HasContinued(const std::string& cue, const std::string& continued)
{
    return continued.empty() || Straightened(cue).find(Straightened(continued)) != std::string::npos;
}

// One tick: leave early when disabled or when a redo is waiting, take over a changed setting, then
// run a pass over the visible range unless the last one settled on the same inputs.
void MQAutoContinuedsProcessor::ProcessStep(std::int32_t)
{
    if (!IsEnabled())
        return;
    // After an undo the steps to redo hold the text as it is now: an edit
    // would take their redo away. The pass waits for the writer's next edit.
    if (const MQUndoMgr* undo = mScript.GetText().GetUndoMgr(); undo != nullptr && undo->CanRedo())
        return;
    // mAutomatic has to be brought up to date before CurrentInputs and Pass, since both read the
    // member and not the setting.
    const bool automatic = mScript.GetMoreContinued().AutomaticCharacterContinueds;
    if (automatic != mAutomatic) {
        mAutomatic = automatic;
        AddRange(GetDocumentRange(), false);
    }
    MQRange visible = GetVisibleRange();
    const PassInputs inputs = CurrentInputs(visible);
    if (mSettled == inputs)
        return;
    // Cleared before the pass and set again only if the inputs are equal afterwards. A pass that
    // edited the script text changes its stamp, so the next tick runs once more and settles when
    // it finds nothing left to do.
    mSettled.reset();
    mSawDualDialogue = false;
    std::vector<MQRange> redo;
    ProcessRange(visible, redo);
    if (!mSawDualDialogue && CurrentInputs(inputs.visible) == inputs)
        mSettled = inputs;
}

// Gathers what decides a pass's outcome. The selection belongs here because ProcessScene skips the
// cue that holds it: when the caret leaves that cue the text is unchanged, yet the cue must now be
// looked at. cueSheet stays -1 when the script has no Character element.
MQAutoContinuedsProcessor::PassInputs MQAutoContinuedsProcessor::CurrentInputs(const MQRange& visible) const
{
    const MQSPText& text = mScript.GetText();
    PassInputs inputs;
    inputs.textStamp = TeGetChangeStamp(text.GetEngineRef());
    inputs.visible = visible;
    inputs.selection = text.SelectionRange().start;
    inputs.automatic = mAutomatic;
    if (const MQElement* cue = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName))
        inputs.cueSheet = ParagraphSheetOf(*cue);
    inputs.continued = Continued();
    return inputs;
}

// Runs straight away, without the checks for a waiting redo or settled inputs that ProcessStep
// makes.
void MQAutoContinuedsProcessor::ProcessDocument(Editing editing)
{
    // Printing may come before the tick that would have seen a new setting.
    mAutomatic = mScript.GetMoreContinued().AutomaticCharacterContinueds;
    Pass(GetDocumentRange(), editing);
}

// Neither the range nor the redo list is changed: Pass gets a copy of the range and nothing is
// handed back for later.
void MQAutoContinuedsProcessor::ProcessRange(MQRange& range, std::vector<MQRange>&)
{
    Pass(range, Editing::CueByCue);
}

void MQAutoContinuedsProcessor::Pass(MQRange range, Editing editing)
{
    // Switching the setting off only stops the passes; continued texts already in the script stay
    // until RemoveAllContinueds takes them out.
    if (!mAutomatic)
        return;
    // ProcessScene dereferences this element without a test of its own, so the check has to come
    // before any scene is processed.
    if (FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName) == nullptr)
        return;
    // Whole scenes: the history starts empty at every heading, so CONT'D
    // never carries over one. Scenes are taken first, since passes move text.
    // A scene ends where the next heading starts; only the last one is
    // walked to its end.
    const MQScript::SceneList list = mScript.BuildSceneList(MQRangeSpec(range));
    std::vector<MQRange> scenes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + 1 < list.size())
            scenes.push_back(MQRange{list[i].GetOffset(), list[i + 1].GetOffset()});
        else
            scenes.push_back(list[i].GetRange());
    }
    std::vector<MQTextEdit> batch;
    // A null pointer tells ProcessScene to edit the text at once; otherwise it only collects edits
    // here.
    std::vector<MQTextEdit>* gathered = editing == Editing::Batched ? &batch : nullptr;
    // How far edits in earlier scenes have moved the later ones. With scenes 0-100 and 100-250,
    // adding " (CONT'D)" (9 characters) in the first makes the second 109-259. In a batched pass
    // the script text is not edited until the end, so the shift stays 0 and the gathered offsets
    // refer to the unedited text.
    std::int32_t shift = 0;
    for (MQRange scene : scenes) {
        scene.start += shift;
        scene.end += shift;
        if (scene.end <= scene.start)
            continue;
        const std::int32_t before = mScript.GetText().GetTextLength();
        ProcessScene(scene, gathered);
        shift += mScript.GetText().GetTextLength() - before;
    }
    // Additions are the edits that remove nothing. The batch is a single undo step with a single
    // kind, so one addition among removals is enough to make it the "added" kind.
    const bool added = std::any_of(batch.begin(), batch.end(), [](const MQTextEdit& e) { return e.removed == 0; });
    ApplyBatch(mScript.GetText(), batch, added ? kUndoContinuedAdded : kUndoContinuedRemoved);
}

// Walks two sequences in text order, the cue paragraphs and the dual dialogue blocks, taking
// whichever comes next. history carries the last speaker from one to the other, so the order of
// the walk decides the result.
void MQAutoContinuedsProcessor::ProcessScene(MQRange scene, std::vector<MQTextEdit>* batch)
{
    MQSPText& text = mScript.GetText();
    const MQElement* cueElement = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName);
    const MQStyleSheetID cueSheet(0, ParagraphSheetOf(*cueElement));
    std::deque<std::string> history;
    // The next dual dialogue block of the scene, when there is one.
    std::int32_t dual = scene.start;
    // dual is where the search starts and, once a block is found, the offset of that block.
    bool haveDual = !text.FindEmbeddedRefInRange(dual, scene.end, kMQEmbedDualDialogue).IsEmpty();
    std::int32_t p = scene.start;
    for (;;) {
        // Cues are found by the engine's paragraph runs, not by reading
        // every paragraph.
        const std::int32_t found = p >= 0 && p < scene.end && p < text.GetTextLength()
                                       ? text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p,
                                                                         scene.end)
                                       : -1;
        const bool cueInScene = found >= 0 && found < scene.end;
        // A block before the next cue, or with no cue left, is handled first. p is not moved, so
        // the same cue is found again afterwards and compared with the block's right-hand speaker.
        if (haveDual && (!cueInScene || dual < found)) {
            ProcessDualDialogue(dual, history);
            dual += 2;
            haveDual = !text.FindEmbeddedRefInRange(dual, scene.end, kMQEmbedDualDialogue).IsEmpty();
            continue;
        }
        if (!cueInScene)
            break;
        p = found;
        // A copy taken before any edit: paragraph, cue and name below describe the line as it was,
        // even after the continued text is added or removed.
        const Cue read = CueAt(text, p);
        const MQRange& paragraph = read.line;
        const std::string& cue = read.text;
        // Taken before the edit too; delta corrects it at the end of the loop.
        const std::int32_t next = text.NextParagraphStart(p);
        const std::string name = GetCueName(cue);
        // With the history cleared, the next cue counts as a new speaker even under the same name:
        // ANNA, ANNA (V.O.), ANNA leaves the third without the continued text.
        if (IsVoiceOver(cue)) {
            // A voice-over cue is left as it is and breaks the chain.
            history.clear();
            p = next;
            continue;
        }
        std::int32_t delta = 0;
        // The cue being typed is never touched.
        const std::int32_t selection = text.SelectionRange().start;
        // Both ends count, so a caret standing right behind the last character still protects the
        // cue.
        const bool typing = selection >= paragraph.start && selection <= paragraph.end;
        if (!typing && !name.empty()) {
            // An empty history gives false, so the first cue of a scene loses a continued text it
            // holds.
            const bool spokeLast = std::any_of(history.begin(), history.end(),
                                               [&](const std::string& h) { return EqualsIgnoringCase(h, name); });
            const bool has = HasContinued(cue, Continued());
            if (spokeLast && !has) {
                if (batch) {
                    if (std::optional<MQTextEdit> edit = Addition(text, read))
                        batch->push_back(std::move(*edit));
                } else {
                    // The group has to live across the edit, which makes each changed cue an undo
                    // step of its own.
                    const MQUndoGroup group(&text, kUndoContinuedAdded, MQUndoGroup::Automatic());
                    delta = AddContinued(text, p);
                }
            } else if (!spokeLast && has) {
                if (batch) {
                    if (std::optional<MQTextEdit> edit = Removal(read, Continued()))
                        batch->push_back(std::move(*edit));
                } else {
                    const MQUndoGroup group(&text, kUndoContinuedRemoved, MQUndoGroup::Automatic());
                    delta = -RemoveContinued(text, p);
                }
            }
        }
        // Done for a skipped cue as well: the cue being typed is left alone, but the one after it
        // is still compared with its name.
        history.push_front(name);
        // The last speaker only.
        history.resize(1);
        // The edit lies before the scene's end, before a block further down and before the next
        // paragraph, so all three move by delta. With next at 120, an added " (CONT'D)" makes it
        // 129 and a removed one 111.
        scene.end += delta;
        if (haveDual && dual > paragraph.start)
            dual += delta;
        p = next < 0 ? -1 : next + delta;
    }
}

void MQAutoContinuedsProcessor::ProcessDualDialogue(std::int32_t at, std::deque<std::string>& history)
{
    // Set before anything can return, so that a tick that met a block is not taken as settled.
    mSawDualDialogue = true;
    MQSPText& text = mScript.GetText();
    MQEmbeddedDualDialogue block(&text, text.GetEmbeddedRefAt(at).GetEngineEmbed());
    const std::shared_ptr<MQTelaText> left = block.GetLeftText();
    const std::shared_ptr<MQTelaText> right = block.GetRightText();
    // With a column missing, nothing is edited and the speaker before the block stays the last
    // one.
    if (!left || !right)
        return;
    // Both columns follow the speech before the block; the next speech
    // follows the right-hand one.
    const std::string before = history.empty() ? std::string() : history.front();
    // The single | is needed: || would skip the right column whenever the left one changed.
    const bool changed = (ProcessColumnCue(*left, before) != 0) | (ProcessColumnCue(*right, before) != 0);
    // The empty second name matches nothing, as ProcessScene compares only non-empty names.
    history.assign({GetCueName(CueAt(*right, 0).text), std::string()});
    // The columns are edited as texts of their own; this stores the result in the block, and is
    // done only when one of them changed.
    if (changed)
        block.StoreInRecord();
}

// Looks only at the paragraph at offset 0. The count is positive for an addition and for a removal
// alike, and the caller tests it only against zero.
std::int32_t MQAutoContinuedsProcessor::ProcessColumnCue(MQTelaText& column, const std::string& lastSpeaker)
{
    const std::string cue = CueAt(column, 0).text;
    const bool has = HasContinued(cue, Continued());
    // A voice-over cue of the same speaker gets nothing added, but keeps a continued text it
    // already has.
    if (!lastSpeaker.empty() && EqualsIgnoringCase(lastSpeaker, GetCueName(cue)))
        return has || IsVoiceOver(cue) ? 0 : AddContinued(column, 0);
    return has ? RemoveContinued(column, 0) : 0;
}

// The text starts at line.start, so an index into it plus line.start is an offset in the document;
// Removal depends on that.
MQAutoContinuedsProcessor::Cue MQAutoContinuedsProcessor::CueAt(const MQTelaText& text, std::int32_t paragraphStart)
{
    const MQRange line = CueRange(text, paragraphStart);
    return Cue{line, text.GetText(MQRangeSpec(line), false, false).str()};
}

std::optional<MQTextEdit> MQAutoContinuedsProcessor::Addition(const MQTelaText& text, const Cue& read) const
{
    const std::string& cue = read.text;
    const std::string& cont = Continued();
    if (HasContinued(cue, cont))
        return std::nullopt;
    // Keeps exactly one blank from doubling: "ANNA" gets " (CONT'D)", 9 characters, while "ANNA "
    // gets "(CONT'D)", 8. The edit goes to the end of the line, before its return.
    std::string insert = !cue.empty() && cue.back() == ' ' ? cont : " " + cont;
    // Follows the text's own quote setting; HasContinued and Removal straighten both sides, so
    // either form is recognised later.
    if (text.IsSmartQuotes())
        SmartenQuotesRange(insert.begin(), insert.end());
    return MQTextEdit{read.line.end, 0, std::move(insert)};
}

std::optional<MQTextEdit> MQAutoContinuedsProcessor::Removal(const Cue& read, const std::string& continued)
{
    const MQRange& line = read.line;
    const std::string cue = Straightened(read.text);
    const std::string cont = Straightened(continued);
    // An empty text would be found at 0 and give an edit that removes nothing, which the batch
    // code would take for an addition.
    const std::size_t k = cont.empty() ? std::string::npos : cue.find(cont);
    if (k == std::string::npos)
        return std::nullopt;
    // The blank the continued text was added with goes too; what was typed
    // after it on the line stays.
    const auto from = static_cast<std::int32_t>(k > 0 && cue[k - 1] == ' ' ? k - 1 : k);
    const auto to = static_cast<std::int32_t>(k + cont.size());
    // For "ANNA (CONT'D) X" starting at 40, k is 5 and the character before it a blank, so from is
    // 4 and to is 13: 9 characters go at 44 and "ANNA X" stays.
    return MQTextEdit{line.start + from, to - from, {}};
}

void MQAutoContinuedsProcessor::Added(MQTelaText& text, std::int32_t at, std::int32_t length)
{
    const std::string& cont = Continued();
    // One lower-case letter is enough, so "(Cont'd)" counts and "(CONT'D)" does not. It also
    // proves the text is not empty, which cont.back() below needs.
    const bool mixedCase = std::any_of(cont.begin(), cont.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return MQMacRoman::IsLetter(byte) && MQMacRoman::IsLower(byte);
    });
    if (mixedCase) {
        // The Character element shows capitals; the text shows as written.
        text.ApplyFontDesc(MQFontDesc::ClearStyleMask(kAllCapsStyle), MQRangeSpec(at, at + length), false);
        // Must follow the clearing above, which covers the whole insertion. For 9 characters at
        // 100, capitals are cleared over 100-109 and set again on 108-109, the closing
        // parenthesis.
        if (cont.back() == ')')
            text.ApplyFontDesc(MQFontDesc::FromStyleMask(kAllCapsStyle), MQRangeSpec(at + length - 1, at + length),
                               false);
    }
    // The pending span is in the script text; columns have their own offsets.
    if (&text == &mScript.GetText())
        AddDirtyRange(MQRange{at, at + static_cast<std::int32_t>(cont.size())});
}

void MQAutoContinuedsProcessor::ApplyBatch(MQTelaText& text, const std::vector<MQTextEdit>& edits,
                                           std::optional<std::int32_t> undoKind)
{
    // Also keeps an empty batch from opening an undo group or posting a notification.
    if (edits.empty())
        return;
    {
        const MQRevisionMarkingSuspender marking(mScript.GetText().GetRevisionMgr(), &text);
        // Declared outside the if so that the group stays open over the edits and the styling done
        // by Added.
        std::optional<MQUndoGroup> group;
        if (undoKind)
            group.emplace(&text, *undoKind, MQUndoGroup::Automatic());
        const MQTextUpdateGuard update(&text, text.HasPaintSurface());
        text.ApplyEdits(edits);
        // Where each addition landed, the edits before it counted in.
        std::vector<MQTextEdit> sorted = edits;
        // The running shift below is right only when the edits are taken from the front of the
        // text to the back.
        std::sort(sorted.begin(), sorted.end(),
                  [](const MQTextEdit& a, const MQTextEdit& b) { return a.offset < b.offset; });
        // Offsets refer to the text before the batch. With 9 characters added at 50, an addition
        // given at 80 landed at 89; with 9 removed at 50 it landed at 71.
        std::int32_t shift = 0;
        for (const MQTextEdit& e : sorted) {
            const auto length = static_cast<std::int32_t>(e.inserted.size());
            if (e.removed == 0 && length > 0)
                Added(text, e.offset + shift, length);
            shift += length - e.removed;
        }
    }
    // Once for the whole batch, after the block above has closed its group and guards.
    PostChanged(GetText());
}

// Finds the edit, applies it, then styles the new characters. When there is nothing to add it
// returns before any edit or notification.
std::int32_t MQAutoContinuedsProcessor::AddContinued(MQTelaText& text, std::int32_t paragraphStart)
{
    std::optional<MQTextEdit> edit = Addition(text, CueAt(text, paragraphStart));
    if (!edit)
        return 0;
    // Counts the blank put before the continued text as well, so callers can shift their offsets
    // by it.
    const auto length = static_cast<std::int32_t>(edit->inserted.size());
    {
        // A shown text draws the cue's line alone.
        const MQRevisionMarkingSuspender marking(mScript.GetText().GetRevisionMgr(), &text);
        text.ApplyEdits({*edit});
    }
    PostChanged(GetText());
    Added(text, edit->offset, length);
    return length;
}

std::int32_t MQAutoContinuedsProcessor::RemoveContinued(MQTelaText& text, std::int32_t paragraphStart)
{
    return RemoveContinued(text, paragraphStart, Continued());
}

// Gives the removed count as a positive number; ProcessScene negates it to get its delta.
std::int32_t MQAutoContinuedsProcessor::RemoveContinued(MQTelaText& text, std::int32_t paragraphStart,
                                                        const std::string& continued)
{
    const std::optional<MQTextEdit> edit = Removal(CueAt(text, paragraphStart), continued);
    if (!edit)
        return 0;
    {
        const MQRevisionMarkingSuspender marking(mScript.GetText().GetRevisionMgr(), &text);
        text.ApplyEdits({*edit});
    }
    PostChanged(GetText());
    return edit->removed;
}

void MQAutoContinuedsProcessor::RemoveAllContinueds()
{
    RemoveAllContinueds(Continued());
}

void MQAutoContinuedsProcessor::RemoveAllContinueds(const std::string& continued, Editing editing)
{
    // HasContinued is true for an empty text, so without this every cue would be taken as holding
    // it.
    if (continued.empty())
        return;
    MQSPText& text = mScript.GetText();
    const MQElement* cueElement = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName);
    if (cueElement == nullptr)
        return;
    const MQStyleSheetID cueSheet(0, ParagraphSheetOf(*cueElement));
    // Covers the whole removal in the script text, the batch at the end included.
    const MQRevisionMarkingSuspender marking(text.GetRevisionMgr(), &text);
    std::vector<MQTextEdit> batch;
    for (std::int32_t p = 0; p >= 0 && p < text.GetTextLength();) {
        // Only cues are read, found by the engine's paragraph runs.
        p = text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p);
        if (p < 0)
            break;
        const Cue read = CueAt(text, p);
        if (HasContinued(read.text, continued)) {
            // An immediate removal lies inside the paragraph that starts at p, so p stays valid
            // and the next start is read from the edited text. The batched way leaves the text
            // alone until the end.
            if (editing == Editing::CueByCue)
                RemoveContinued(text, p, continued);
            else if (std::optional<MQTextEdit> edit = Removal(read, continued))
                batch.push_back(std::move(*edit));
        }
        p = text.NextParagraphStart(p);
    }
    // The cues in dual dialogue columns; the blocks keep their places.
    for (std::int32_t at = 0; !text.FindEmbeddedRefInRange(at, text.GetTextLength(), kMQEmbedDualDialogue).IsEmpty();
         at += 2) {
        // at is the offset of the block just found; the step of the loop moves the search past it.
        MQEmbeddedDualDialogue block(&text, text.GetEmbeddedRefAt(at).GetEngineEmbed());
        bool changed = false;
        // Unlike ProcessColumnCue this reads every cue paragraph of a column, not just the first.
        // A null column is skipped.
        for (const std::shared_ptr<MQTelaText>& column : {block.GetLeftText(), block.GetRightText()}) {
            for (std::int32_t c = 0; column && c >= 0 && c < column->GetTextLength();) {
                c = column->FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, c);
                if (c < 0)
                    break;
                // The removal stands before the ||, so it runs even when an earlier cue has
                // already set changed.
                changed = RemoveContinued(*column, c, continued) != 0 || changed;
                // Read after the removal, so it is the shortened paragraph's end. If it does not
                // lie beyond c, -1 ends the walk instead of repeating it.
                const std::int32_t end = column->ParagraphRangeAt(c).end;
                c = end > c ? end : -1;
            }
        }
        if (changed)
            block.StoreInRecord();
    }
    // The gathered offsets still hold here, since the column edits above did not move the script
    // text. Without an undo kind no group is opened; cue by cue, the batch is empty and nothing
    // happens.
    ApplyBatch(text, batch, std::nullopt);
}
