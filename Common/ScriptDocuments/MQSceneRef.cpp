/*
 * Reads and edits one scene through a text pointer and the offset of its heading. Methods that
 * need the scene's extent start from GetRange, while titles, summaries, colours, goals and cast
 * lists go through the paragraph run found at the heading. Readers look that run up and fall back
 * to empty values; most writers create it when it is missing. The methods are const because they
 * change the text and its runs, not the handle. Omit and Unomit combine these parts, and depend on
 * saving notes and run before they edit the text.
 */
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQSceneRangeSpec.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQNoteAnchors.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"

#include "Common/Framework/MQNamedColor.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Start lies beyond end, so no real range equals it and a loop from start to end does not run.
constexpr MQRange kNoRange{std::numeric_limits<std::int32_t>::max(), 0};
// The placeholder line of an omitted scene.
constexpr const char* kOmittedPlaceholder = "OMITTED";

bool IsNoRange(const MQRange& range)
{
    return range.start == kNoRange.start && range.end == kNoRange.end;
}

// The heading paragraph without its return.
MQRange HeadingContent(const MQSPText& text, std::int32_t offset)
{
    return text.ParagraphTextRangeAt(std::clamp(offset, 0, text.GetTextLength()));
}

} // namespace

MQSceneRef MQSceneRef::Make(MQTextInterface* textInterface, std::int32_t offset)
{
    return MQSceneRef{offset, dynamic_cast<MQSPText*>(textInterface)};
}

MQScript* MQSceneRef::GetScript() const
{
    return text ? text->GetScript() : nullptr;
}

bool MQSceneRef::Equals(const MQSceneRef& other) const
{
    // One text has one heading at an offset: its bytes are read only to
    // compare two texts' (the selection's scenes are compared at every key).
    return position == other.position && (text == other.text || GetHeadingText() == other.GetHeadingText());
}

// ---- Range and paragraphs

MQRange MQSceneRef::GetRange() const
{
    // A position equal to the length is accepted: it is the empty paragraph after a final return.
    if (!text || position < 0 || position > text->GetTextLength())
        return kNoRange;
    const std::int32_t length = text->GetTextLength();
    const MQRange first = text->ParagraphRangeAt(position);
    const std::int32_t start = first.start;
    std::int32_t end = first.end;
    if (end <= start || end >= length)
        return MQRange{start, end};
    const MQScript* script = text->GetScript();
    // Without a script the format runs cannot be mapped to element types, so the paragraphs are
    // tested one by one.
    if (script == nullptr) {
        while (end > start && end < length && !StartsSceneHeading(*text, end)) {
            const std::int32_t next = text->ParagraphRangeAt(end).end;
            if (next <= end)
                break;
            end = next;
        }
        return MQRange{start, end};
    }
    // To the next heading by the engine's paragraph format runs (each run
    // starts a paragraph and its paragraphs share one element), without
    // walking the scene's paragraphs: this runs on edits.
    const TeMemRef runs = TeRecordOf(text->GetEngineRef()).par_runs;
    const TeRunView view(runs);
    const std::int32_t count = view.Count() - 1; // the terminator
    std::vector<std::int32_t> types;
    for (std::int32_t i = TeFindRun(runs, end); i >= 0 && i < count; ++i) {
        // A run may begin before the point searched from, when two headings in a row share one
        // format. With a heading at 100 to 120 and another at 120 in the same run, Start is 100
        // and max(100, 120) ends the first scene at 120.
        if (script->ElementTypeOfFormat(view.Index(i), types) == MQElement::kSceneHeadingType)
            return MQRange{start, std::max(view.Start(i), end)};
    }
    return MQRange{start, length};
}

MQSPParagraphIterator MQSceneRef::ParagraphsBegin() const
{
    // Where the range would start, without walking the scene to its end.
    if (!text || position < 0 || position > text->GetTextLength())
        return MQSPParagraphIterator::MakeEnd();
    return MQSPParagraphIterator(text->GetScript(), text->ParagraphRangeAt(position).start);
}

std::string MQSceneRef::GetSceneText() const
{
    const MQRange range = GetRange();
    if (!text || IsNoRange(range))
        return std::string();
    return text->GetText(MQRangeSpec(range), false, true).str();
}

// ---- Heading

std::string MQSceneRef::GetNumberedHeadingText() const
{
    const std::string heading = GetHeadingText();
    if (!text)
        return heading;
    const std::string number = text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, position);
    return number.empty() ? heading : number + "  " + heading;
}

std::string MQSceneRef::GetHeadingText() const
{
    if (!text || position < 0 || text->GetTextLength() < position)
        return std::string();
    std::string heading = text->GetText(MQRangeSpec(HeadingContent(*text, position)), false, false).str();
    ToUpperRange(heading.begin(), heading.end());
    return heading;
}

MQSceneHeading MQSceneRef::ParseHeading() const
{
    if (!text)
        return MQSceneHeading(std::string(), MQSmartTypeLists::None());
    return MQSceneHeading(*text, GetHeadingText());
}

void MQSceneRef::SetHeadingText(const std::string& heading) const
{
    if (!text)
        return;
    // Read before the edit, since the replacement can renew the run. Writing it back creates a run
    // if the heading has none, even for an empty summary.
    const std::string summary = GetSummary();
    // The new text goes in before the old goes out, so that the line never
    // empties and the paragraphs around keep their formats.
    const MQRange old = HeadingContent(*text, position);
    const auto length = static_cast<std::int32_t>(heading.size());
    text->InsertTextAt(MQString(heading), MQRangeSpec(old.start), true, 0);
    // The insertion has pushed the old text along by the new length. With old text at 50 to 60 and
    // a new heading of 4, the new one sits at 50 to 54 and 54 to 64 is deleted.
    text->DeleteRange(MQRangeSpec(old.start + length, old.end + length));
    SetSummary(summary);
}

// ---- The heading's paragraph run

MQSPParagraphRun* MQSceneRef::GetParagraphRun() const
{
    return text ? text->GetSPParagraphDataMgr().FindRun(MQTextPosition(position)) : nullptr;
}

MQSPParagraphRun* MQSceneRef::GetOrCreateParagraphRun() const
{
    if (!text)
        return nullptr;
    if (MQSPParagraphRun* run = GetParagraphRun())
        return run;
    MQSPParagraphRun* run = text->GetSPParagraphDataMgr().AddRunAt(MQTextPosition(position));
    // A new run is given the heading paragraph's range, clamped so that the lookup stays inside
    // the text.
    if (run)
        run->SetRange(text->ParagraphRangeAt(std::clamp(position, 0, text->GetTextLength())));
    return run;
}

void MQSceneRef::SetParagraphRun(const MQSPParagraphRun& source) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun()) {
        // Assign takes over the source's data, but the source may be a copy saved before an edit,
        // as in Omit and Unomit. The run's own range is therefore kept and set again.
        const MQRange range = run->GetRange();
        run->Assign(source);
        run->SetRange(range);
    }
}

std::string MQSceneRef::GetTitle() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    return run ? run->GetTitle() : std::string();
}

void MQSceneRef::SetTitle(const std::string& title) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun())
        run->SetTitle(title);
}

std::string MQSceneRef::GetSummary() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    return run ? run->GetSummary() : std::string();
}

void MQSceneRef::SetSummary(const std::string& summary) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun())
        run->SetSummary(summary);
}

std::string MQSceneRef::GetCastEntryText(const std::string& name) const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    return run ? run->GetCastEntryText(name) : std::string();
}

void MQSceneRef::SetCastEntryText(const std::string& name, const std::string& entryText) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun())
        run->SetCastEntryText(name, entryText);
}

std::int32_t MQSceneRef::GetColorIndex() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    if (!run || !text)
        return 0;
    const std::int32_t index = run->GetColorIndex();
    // A stored index can lie outside the current colour list; it then reads as 0 and the stored
    // value is left alone.
    return index >= 0 && index < static_cast<std::int32_t>(text->GetTextData().GetNamedColors().size()) ? index : 0;
}

void MQSceneRef::SetColorIndex(std::int32_t index) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun())
        run->SetColorIndex(index);
}

MQNamedColor MQSceneRef::GetColor() const
{
    if (!text)
        return MQNamedColor();
    const std::int32_t index = GetColorIndex();
    const std::vector<MQNamedColor>& colors = text->GetTextData().GetNamedColors();
    // GetColorIndex answers 0 for an empty list too, so the size is checked once more before
    // indexing.
    return index < static_cast<std::int32_t>(colors.size()) ? colors[static_cast<std::size_t>(index)]
                                                             : MQNamedColor();
}

void MQSceneRef::SetColorByValue(const MQColor& color) const
{
    if (!text)
        return;
    const std::vector<MQNamedColor>& colors = text->GetTextData().GetNamedColors();
    // The first colour with an equal value wins; a colour that is not in the list leaves the
    // scene's index unchanged.
    const auto it = std::find_if(colors.begin(), colors.end(), [&](const MQNamedColor& c) { return c.GetColor() == color; });
    if (it != colors.end())
        SetColorIndex(static_cast<std::int32_t>(it - colors.begin()));
}

MQSceneGoal MQSceneRef::GetSceneGoal() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    return run ? run->GetSceneGoal() : MQSceneGoal();
}

MQSceneGoal MQSceneRef::SetSceneGoal(const MQSceneGoal& goal) const
{
    MQSPParagraphRun* run = GetOrCreateParagraphRun();
    if (!run || goal.kind == 0 || goal.kind == 4)
        return MQSceneGoal();
    run->SetSceneGoal(goal);
    return goal;
}

std::string MQSceneRef::FormatPageGoalLabel() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    if (!run)
        return std::string();
    const MQSceneGoal& goal = run->GetSceneGoal();
    if (goal.kind != 2 || goal.amount < 0)
        return std::string();
    // Adding 0.0625, half an eighth, makes floor round to the nearest eighth. For 2.5 pages,
    // 2.5625 * 8 = 20.5 gives 20 eighths: 20 / 8 + 1 = 3 and 20 % 8 = 4, hence "[g.3 4/8]".
    // Exactly 2 pages give 16 eighths and the short form "[g.3]".
    const auto eighths = static_cast<std::int64_t>(std::floor((goal.amount + 0.0625) * 8));
    std::string label = "[g." + std::to_string(eighths / 8 + 1);
    if (eighths % 8 == 0)
        return label + "]";
    return label + " " + std::to_string(eighths % 8) + "/8]";
}

// ---- Cast

MQCastEntryList MQSceneRef::GetCastList() const
{
    // A heading without a run answers an empty list and starts no rebuild. Past that point the run
    // is looked up again after the notification and after the rebuild, because either may change
    // the run data and leave the old pointer stale.
    const MQSPParagraphRun* run = GetParagraphRun();
    if (!run)
        return MQCastEntryList();
    if (!run->IsCastListBuilt()) {
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(
            MQString(kMQRebuildSceneCastNotification), MQString(std::to_string(position)), GetScript());
        // Nobody answered: rebuilt here, once.
        run = GetParagraphRun();
        if (run && !run->IsCastListBuilt())
            RebuildCastList();
        run = GetParagraphRun();
        if (!run)
            return MQCastEntryList();
    }
    return run->GetCastList();
}

void MQSceneRef::SetCastList(const MQCastEntryList& list) const
{
    if (MQSPParagraphRun* run = GetOrCreateParagraphRun())
        run->SetCastList(list);
}

MQCastEntryList MQSceneRef::GetNonSpeakingCast() const
{
    const MQSPParagraphRun* run = GetParagraphRun();
    return run ? run->GetNonSpeakingCastList() : MQCastEntryList();
}

// In the order of the scene's own script, whichever pane is active.
void MQSceneRef::SortCast(MQCastEntryList& list) const
{
    if (text && text->GetScript())
        text->GetScript()->SortCast(list);
    else
        SortCastList(list, 0);
}

void MQSceneRef::AddCastMember(const std::string& name, const std::string& entryText, bool speaking) const
{
    MQSPParagraphRun* run = GetOrCreateParagraphRun();
    if (!run)
        return;
    // The list is edited and sorted as a copy; the run changes when SetCastList stores it.
    MQCastEntryList list = run->GetCastList();
    AddCastEntry(list, name, entryText, speaking);
    SortCast(list);
    run->SetCastList(list);
}

void MQSceneRef::RemoveNonSpeakingCastMember(const std::string& name) const
{
    if (MQSPParagraphRun* run = GetParagraphRun())
        run->RemoveNonSpeakingCastEntry(name);
}

void MQSceneRef::RemoveCastMember(const std::string& name) const
{
    RemoveNonSpeakingCastMember(name);
    RemoveNonSpeakingCastMember(name);
}

void MQSceneRef::RenameCastMember(const std::string& oldName, const std::string& newName) const
{
    MQSPParagraphRun* run = text ? GetOrCreateParagraphRun() : nullptr;
    if (!run)
        return;
    MQCastEntryList list = run->GetCastList();
    // A name that is not in the list ends the rename here, with the stored list untouched.
    const auto old = std::find(list.begin(), list.end(), oldName);
    if (old == list.end())
        return;
    AddOrUpdateCastEntry(list, *old, newName);
    SortCast(list);
    run->SetCastList(list);
}

void MQSceneRef::RebuildCastList() const
{
    // The run has to exist before the cast is gathered, so that there is somewhere to store it. It
    // is looked up afresh afterwards instead of trusting a pointer taken earlier.
    if (!GetOrCreateParagraphRun())
        return;
    MQCastEntryList cast = MQScriptCast(GetScript()).GetSceneCast(*this);
    SortCast(cast);
    MQSPParagraphRun* run = GetParagraphRun();
    if (!run)
        return;
    run->SetCastList(cast);
    // Set even when the cast came out empty, so a scene without characters is not rebuilt at each
    // read.
    run->SetCastListBuilt(true);
}

// ---- Pages

namespace {

// Whether an omitted scene's object starts in the scene from its heading on.
// Only the scene's own range is searched: a search to the end of the text
// for every heading made writing a script quadratic.
bool HoldsOmission(const MQTelaText& text, std::int32_t position, const MQRange& scene)
{
    std::int32_t at = std::max(position, 0);
    if (text.FindEmbeddedRefInRange(at, scene.end, kMQEmbedOmittedScene).IsEmpty())
        return false;
    // For a scene without a range, end is 0 and at is at least 0, so the answer is false.
    return at < scene.end;
}

} // namespace

bool MQSceneRef::IsOmitted() const
{
    if (!text || text->GetTextLength() < position)
        return false;
    return HoldsOmission(*text, position, GetRange());
}

MQRange MQSceneRef::GetMeasuredRange() const
{
    // A null text also gives no range. The length methods rely on this: they dereference text
    // after testing the range alone.
    if (!text || text->GetTextLength() < position || position < 0 || IsOmitted())
        return kNoRange;
    // The true turns end markers on, so text after "End of Scene" and trailing blanks do not add
    // to the length.
    return text->ResolveRange(MQSceneRangeSpec(MQRangeSpec(position), true));
}

std::string MQSceneRef::GetPageLengthText() const
{
    const MQRange range = GetMeasuredRange();
    if (IsNoRange(range))
        return "0";
    return GetRangePageEighthsText(range, *text);
}

double MQSceneRef::GetLengthInPages() const
{
    const MQRange range = GetMeasuredRange();
    return IsNoRange(range) ? 0.0 : GetRangeLengthInPages(range, *text);
}

double MQSceneRef::GetPageLength() const
{
    const MQRange range = GetMeasuredRange();
    return IsNoRange(range) ? 0.0 : GetRangePageLength(range, *text);
}

std::string MQSceneRef::GetPageLabel() const
{
    return text ? text->PageLabelAt(MQTextPosition(position), 1) : std::string();
}

std::set<std::string> MQSceneRef::GetPageLabels() const
{
    // The set drops repeated labels and orders them as strings, so "10" comes before "2".
    std::set<std::string> labels;
    const MQRange range = GetRange();
    if (!text || IsNoRange(range))
        return labels;
    // Takes one label per page found. With paragraphs at 100, 140 and 180 on pages 3, 3 and 4 and
    // the scene ending at 220, it takes the labels at 100 and 180, then next reaches 220 and the
    // loop ends.
    for (std::int32_t b = range.start; range.start <= b && b < range.end;) {
        labels.insert(text->PageLabelAt(MQTextPosition(b), 1));
        const std::int32_t page = text->GetPageIndexAt(MQTextPosition(b), true);
        // The first offset of a later page, if the scene reaches one.
        std::int32_t next = b;
        // Moves on by whole paragraphs; one that does not advance jumps to the scene's end, so
        // that the search finishes.
        while (next < range.end && text->GetPageIndexAt(MQTextPosition(next), true) == page)
            next = text->ParagraphRangeAt(next).end > next ? text->ParagraphRangeAt(next).end : range.end;
        if (next >= range.end || next == b)
            break;
        b = next;
    }
    return labels;
}

// ---- Omitted scenes and notes

std::vector<std::int32_t> MQSceneRef::DetachScriptNotes() const
{
    // The returned ids are what ReattachScriptNotes needs, so a caller has to keep them and hand
    // them back on each way out.
    const MQRange range = GetRange();
    if (!text || IsNoRange(range))
        return {};
    return DetachNoteAnchors(*text, range.start, range.end);
}

void MQSceneRef::ReattachScriptNotes(const std::vector<std::int32_t>& ids) const
{
    if (text)
        AttachNoteAnchors(*text, ids);
}

void MQSceneRef::Omit() const
{
    if (!text || IsNoRange(GetRange()))
        return;
    MQSPText& script = *text;
    const std::vector<std::int32_t> ids = DetachScriptNotes();
    const MQSPParagraphRun* heading = GetParagraphRun();
    // A copy, not the pointer: the edits below can remove or replace the heading's run. The guard
    // that follows lives to the end of the method and so spans those edits.
    const MQSPParagraphRun saved = heading ? *heading : MQSPParagraphRun();
    MQTextUpdateGuard batch(&script, false);

    // Taken after the notes are detached, so that the offsets fit the text as it now stands. The
    // copy stored in the object must come before the first edit, since it is what Unomit pastes
    // back.
    const MQRange range = GetRange();
    MQEmbeddedOmittedScene omitted;
    omitted.SetText(*script.CopyRange(MQRangeSpec(range)));
    // The empty paragraph that ends the text takes the format before it
    // when the scene's paragraphs go: it keeps its own, or it would become
    // a heading and a scene of its own.
    const std::int32_t length = script.GetTextLength();
    const MQElement* last = range.end == length && length > 0 && script.CharAt(length - 1) == '\r'
                                ? script.FindElementAt(MQRangeSpec(length))
                                : nullptr;
    const std::optional<MQElement> emptyLast = last ? std::optional<MQElement>(*last) : std::nullopt;

    // The placeholder goes in before the heading's text goes out, so that
    // the line never empties and keeps the heading's format.
    const MQRange oldHeading = HeadingContent(script, range.start);
    const auto placeholderLength = static_cast<std::int32_t>(std::string(kOmittedPlaceholder).size());
    script.InsertTextAt(MQString(kOmittedPlaceholder), MQRangeSpec(range.start), true, 0);
    // The placeholder is 7 characters long: a heading at 200 to 215 has moved to 207 to 222, and
    // that is what goes.
    script.DeleteRange(MQRangeSpec(oldHeading.start + placeholderLength, oldHeading.end + placeholderLength));
    script.SetSelection(MQRangeSpec(range.start), 0);
    // Placed at the heading's start, inside the scene's range, which is where IsOmitted searches
    // for it.
    script.InsertEmbeddedObject(omitted, MQTextPosition(range.start), true);

    // Everything after the heading line goes but one return: the scene's
    // paragraphs after the heading's own return when the scene ends with
    // one (whole paragraphs, so the next scene keeps its format), else the
    // heading's return and the rest, so that a last scene without a final
    // return keeps no stray character. A scene of one paragraph loses
    // nothing.
    const std::int32_t headingEnd = HeadingContent(script, range.start).end;
    const std::int32_t sceneEnd = GetRange().end;
    const bool endsInReturn = sceneEnd > 0 && script.CharAt(sceneEnd - 1) == '\r';
    // If the heading's text ends at 208 and the scene at 400 with a return, 209 to 400 goes and
    // the return at 208 stays. Without a final return, 208 to 400 goes. A one-paragraph scene ends
    // at 209, so there is nothing to delete.
    const std::int32_t deleteFrom = endsInReturn ? headingEnd + 1 : headingEnd;
    if (sceneEnd > deleteFrom)
        script.DeleteRange(MQRangeSpec(deleteFrom, sceneEnd));
    if (emptyLast)
        script.GetScript()->ApplyElement(*emptyLast, MQRangeSpec(script.GetTextLength()), true, false);

    // The saved run is needed just when the edits cost the heading its run. An empty saved range
    // means there is nothing worth putting back.
    if (!GetParagraphRun() && saved.GetRange().end > saved.GetRange().start)
        SetParagraphRun(saved);
    ReattachScriptNotes(ids);
    script.ScrollToRange(0, MQSelectionRangeSpec());
}

void MQSceneRef::Unomit() const
{
    if (!text)
        return;
    MQSPText& script = *text;
    const std::vector<std::int32_t> ids = DetachScriptNotes();
    std::int32_t at = std::max(position, 0);
    const MQEmbeddedRef found = script.FindEmbeddedRef(0, at, kMQEmbedOmittedScene);
    if (found.IsEmpty() || found.GetEngineEmbed() == kTeNoBlock) {
        // The notes are already detached by now, so this early way out has to reattach them too.
        ReattachScriptNotes(ids);
        return;
    }
    const MQEmbeddedOmittedScene omitted(found.GetEngineEmbed());
    const MQSPParagraphRun* heading = GetParagraphRun();
    // Copied before the paste, which replaces the heading paragraph that the run belongs to.
    const MQSPParagraphRun saved = heading ? *heading : MQSPParagraphRun();
    MQTextUpdateGuard batch(&script, false);

    // The whole placeholder paragraph with its return, so that no part of the "OMITTED" line
    // remains beside the restored scene.
    const MQRange placeholder = script.ParagraphRangeAt(std::clamp(position, 0, script.GetTextLength()));
    const MQRange restored = script.PasteText(*omitted.GetText(), MQRangeSpec(placeholder));
    // Limited to the range the paste reported, so deletions elsewhere in the text are kept.
    script.GetDeletionMgr().RemoveDeletionsInRange(MQDeletionMgr::kAnyRevision, restored);
    // Unlike in Omit, the saved run is put back even if the heading has one after the paste: what
    // was changed while the scene was omitted wins.
    if (saved.GetRange().end > saved.GetRange().start)
        SetParagraphRun(saved);
    script.SetSelectionRange(MQRangeSpec(GetRange().start), 0);
    // Done last, once the scene's text is in place again.
    ReattachScriptNotes(ids);
}
