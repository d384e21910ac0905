// The script text's engine hooks: revision stamping in the style check,
// revision colours and speaker highlighting in the run drawing, revision
// marks and scene numbers in the line decoration.
#include "Common/ScriptDocuments/MQScriptTextHooks.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphicsImp.h"
#include "Common/Framework/MQPen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The run drawing the hook wraps: the platform's, installed before it.
TeProcId gPlatformRunDraw = kTeNoOp;

// Style flags a revision set may add: the ones below the custom style.
constexpr int kAddableStyleFlags = kTeAttrCustom;

// Gives null when the record belongs to a text that is not a script's, since the hooks sit in the
// engine's default styles and run for other texts too. Callers take null as a sign to leave the
// engine's own behaviour alone.
MQSPText* ScriptTextOf(TeMemRef record)
{
    return dynamic_cast<MQSPText*>(MQTelaText::FromRecord(record));
}

// The page of the offset as the revision looks read it: only the last set's
// page changes a look, and the others are given page 0 without the lookup.
std::int32_t PageForRevisionLook(MQSPText& text, std::int32_t offset)
{
    return text.GetRevisionMgr().GetRevisionsShown() == MQRevisionMgr::kShowLastSet
               ? text.GetPageIndexAt(MQTextPosition(offset), false)
               : 0;
}

// Typed text takes the active revision in revision mode and none outside it.
std::int32_t ScriptStyleHook(TeMemRef record, TeStyleRecord* style, std::int32_t offset)
{
    // Remembers whether this hook altered the style, because the caller learns of it through the
    // return value and not by comparing styles.
    bool changed = false;
    // The wavy underline is asked for a run at a time: text typed on from
    // it does not take it.
    if (style->attributes[kTeAttrAdornment] != 0) {
        style->attributes[kTeAttrAdornment] = 0;
        changed = true;
    }
    if (MQSPText* text = ScriptTextOf(record)) {
        MQRevisionMgr& revisions = text->GetRevisionMgr();
        // Id 0 stands for unrevised text, so typing outside revision mode next to revised text
        // drops the neighbour's id instead of carrying it on. The active set is read only in
        // revision mode.
        const auto id = static_cast<std::int16_t>(revisions.IsRevisionMode() ? revisions.GetActiveRevision().GetID() : 0);
        // The id is compared first so that typing on in the same revision is not reported as a
        // change of style.
        if (style->attributes[kTeAttrCustom] != id) {
            style->attributes[kTeAttrCustom] = id;
            changed = true;
        }
    }
    // The engine's own step runs after the two edits above, so it sees the style as it will be
    // used.
    const std::int32_t engine = TeDefaultContinueProc(record, style, offset);
    // Reads as (engine == 1 || changed) ? 1 : 0. An edit made here is reported even when the
    // engine's step changed nothing; an engine result other than 1 counts as no change.
    return engine == 1 || changed ? 1 : 0;
}

// A highlighted speaker's lines stand on the speaker's colour: the
// highlight of the speaker of the speech at offset, if any. The element and
// speaker are looked up only when some speaker is highlighted: every run of
// every page passes here.
bool AnySpeakerHighlighted(MQSPText& text)
{
    const std::vector<MQCharacterHighlight>& highlights = text.GetTextData().GetCharacterHighlights();
    return std::any_of(highlights.begin(), highlights.end(), [](const MQCharacterHighlight& h) { return h.highlighted; });
}

// The result points at an element of the text's highlight list, so it must be used before that
// list can change. Both callers here read the colour at once and keep no pointer.
const MQCharacterHighlight* SpeakerHighlightAt(MQSPText& text, std::int32_t offset)
{
    const std::vector<MQCharacterHighlight>& highlights = text.GetTextData().GetCharacterHighlights();
    // With no speaker highlighted the type is set to -1 without asking the text, and the range
    // test below ends the search.
    const std::int32_t type = AnySpeakerHighlighted(text) ? text.GetElementTypeAt(MQRangeSpec(offset)) : -1;
    // A range test on the element type: it relies on the types of a speech lying together, from
    // the character cue to the dialogue. A type added between those two would be highlighted as
    // well.
    if (type < MQElement::kCharacterType || type > MQElement::kDialogueType)
        return nullptr;
    // The walk back to the cue is the costly part, so it comes after the cheaper tests.
    const std::string speaker = GetDialogueSpeaker(text, offset);
    const MQCharacterHighlight* found = nullptr;
    for (const MQCharacterHighlight& h : highlights) {
        // An empty speaker matches nothing, even a highlight whose name is empty. If two
        // highlighted entries share a name, the later one wins, as the loop does not stop at the
        // first.
        if (!speaker.empty() && h.highlighted && h.name == speaker)
            found = &h;
    }
    return found;
}

// The speaker's colour depends on the cue above a line, which an edit of
// another paragraph changes: a line whose colour changed is drawn again.
// The text and its highlights are looked up once for a view's lines: with
// no speaker highlighted, every key is empty.
void ScriptLineKeys(TeMemRef record, const std::vector<std::int32_t>& starts, std::vector<std::string>& keys)
{
    MQSPText* text = ScriptTextOf(record);
    if (text == nullptr)
        return;
    bool anyHighlighted = false;
    MQTelaText::RunGuarded([&] { anyHighlighted = AnySpeakerHighlighted(*text); });
    if (!anyHighlighted)
        return;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::string& key = keys[i];
        MQTelaText::RunGuarded([&] {
            if (const MQCharacterHighlight* highlight = SpeakerHighlightAt(*text, starts[i])) {
                // The three components are joined with a comma after each: red 65535, green 0 and
                // blue 0 give "65535,0,0,". Without the separators, different colours could give
                // the same key, such as 1, 23 and 12, 3.
                for (const std::int32_t component :
                     {highlight->color.Red(), highlight->color.Green(), highlight->color.Blue()})
                    key += std::to_string(component) + ',';
            }
        });
    }
}

// Drawn over the run the platform drew, in the record's own graphics.
void DrawWavyUnderline(TeMemRef record, const TeDrawPosition& position)
{
    MQTelaFactory* factory = MQTelaFactory::GetInstance();
    std::unique_ptr<MQTelaGraphics> graphics = factory != nullptr ? factory->MakeGraphics(record) : nullptr;
    if (!graphics)
        return;
    // The pen positions are in zoomed units while the graphics draws in unzoomed ones, so the zoom
    // is passed along to be divided out.
    const SegmentList segments = WavyUnderlineSegments(MQPoint(position.pen.h, position.pen.v),
                                                       MQPoint(position.end.h, position.end.v),
                                                       graphics->GetZoomPermille());
    graphics->DrawLines(segments, MQPen(MQColor(65535, 0, 0), 0));
}

// Wraps the platform's run drawing: the walker's style is altered in place, the platform draws
// with it, and the style is put back. The revision id left pending on the text is picked up later
// by GetLineRevision, when the line's decoration is drawn.
void ScriptRunDrawHook(TeMemRef record, TeWalker* walker, const std::uint8_t* bytes, std::int32_t start,
                       std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    // The owner is left null when there is no walker or style, so the later tests of owner also
    // vouch for walker->style.
    MQTelaText* owner = walker != nullptr && walker->style != nullptr ? MQTelaText::FromRecord(record) : nullptr;
    MQSPText* text = dynamic_cast<MQSPText*>(owner);
    // Decided before the style is touched, and for texts other than scripts too. The underline is
    // a screen aid and is left out while the background is suppressed.
    const bool wavy = owner != nullptr && position != nullptr && walker->style->attributes[kTeAttrAdornment] != 0
                      && !owner->IsBackgroundSuppressed();
    // A text that is not a script gets the platform's drawing unchanged, plus the wavy underline
    // if its style asks for one.
    if (text == nullptr) {
        TeCallProc<TeStyleDrawProc>(gPlatformRunDraw, record, walker, bytes, start, count, position, extra, drawMode);
        if (wavy)
            MQTelaText::RunGuarded([&] { DrawWavyUnderline(record, *position); });
        return;
    }
    TeStyleRecord& style = *walker->style;
    // The whole record is copied, because the colours and the style flags may both change below.
    const TeStyleRecord saved = style;
    MQTelaText::RunGuarded([&] {
        const std::int32_t runId = style.attributes[kTeAttrCustom];
        // The page is asked for only when the run is revised; for id 0 the look comes back empty
        // without reading it.
        const MQRevisionRunLook look =
            GetRevisionRunLook(*text, runId, runId != 0 ? PageForRevisionLook(*text, start) : 0);
        if (look.colourise)
            style.foreground = RGBToEngineColor(look.color);
        // Bit i of addedStyles switches on attribute i. Flags are added and none is cleared, so a
        // run that is already bold or underlined stays so.
        for (int i = 0; i < kAddableStyleFlags; ++i) {
            if ((look.addedStyles & (1u << i)) != 0)
                style.attributes[i] = 1;
        }
        // -1 must not be stored: it would wipe the id that an earlier run of the same line has
        // left for the margin mark.
        if (look.pendingId != -1)
            text->SetPendingRevisionId(look.pendingId);
        // Must come before the speaker's highlight below, which replaces the background this test
        // reads. Coming after the revision's id, the comparison signal takes its place when both
        // apply.
        if (IsComparisonChange(*text, EngineColorToRGB(style.background)))
            text->SetPendingRevisionId(kChangeBarSignal);
        if (const MQCharacterHighlight* highlight = SpeakerHighlightAt(*text, start))
            style.background = RGBToEngineColor(highlight->color);
    });
    TeCallProc<TeStyleDrawProc>(gPlatformRunDraw, record, walker, bytes, start, count, position, extra, drawMode);
    // Puts the run's own style back. Without this the revision colours, added flags and speaker's
    // background would stay in the style the walker points at and show up in whatever reads it
    // next.
    style = saved;
    if (wavy)
        MQTelaText::RunGuarded([&] { DrawWavyUnderline(record, *position); });
}

// A line has a mark only for revised text, a deletion or a comparison:
// with none of them (nor typing that revises) the scene numbers and
// buttons are the paragraph's, whatever its lines hold.
bool ScriptLineMarksFixed(TeMemRef record)
{
    MQSPText* text = ScriptTextOf(record);
    // With no script text the line hook returns before drawing, so there are no marks that could
    // change.
    if (text == nullptr)
        return true;
    const TeDocRecord& r = TeRecordOf(record);
    const auto* styles = TeBlockPtr<TeStyleRecord>(r.style_records);
    // Looks through the text's style records rather than its runs: one style with a revision id is
    // enough to say that marks may depend on the lines.
    for (std::int32_t i = 0, n = TeBlockCount(r.style_records); i < n; ++i) {
        if (styles[i].attributes[kTeAttrCustom] != 0)
            return false;
    }
    // Starts as false, so that if the guarded block does not finish, the answer is the cautious
    // one and the lines' marks are not taken as fixed.
    bool fixed = false;
    MQTelaText::RunGuarded([&] {
        fixed = !text->GetRevisionMgr().IsRevisionMode() && !text->IsComparisonResult()
                && text->GetDeletionMgr().GetDeletionRuns().empty();
    });
    return fixed;
}

// The line decoration of every paragraph format: the revision mark of the
// line in the right margin, once per line, after its runs were drawn.
void ScriptLineDrawHook(TeMemRef record, TeWalker* walker, std::int32_t, std::int32_t, const TeTextBlock* block,
                        const TeLineRecord* first, const TeLineRecord* last, const TeLineRecord*,
                        const TeTextBlock*, const TePoint* origin, const TeRect*, std::int16_t pass)
{
    // Pass 0 draws nothing here, which keeps the decoration to once per line.
    if (pass == 0 || block == nullptr || first == nullptr || last == nullptr || walker == nullptr)
        return;
    MQSPText* text = ScriptTextOf(record);
    if (text == nullptr)
        return;
    MQTelaText::RunGuarded([&] {
        const TeLineRecord* next = last + 1;
        const std::int32_t start = block->start + first->offset;
        // The record after the last one is either the next line, whose offset ends this one, or
        // the terminator, in which case the line runs to the block's end. Offsets are relative to
        // the block, hence block->start.
        const std::int32_t end = next->flags == kTeLineTerminator ? block->end : block->start + next->offset;
        // Asked for before any later return, even if nothing is drawn in the end: the call also
        // clears the pending revision id, which would otherwise pass to the next line.
        const std::string mark = GetLineRevisionMark(*text, start, end, PageForRevisionLook(*text, start));
        // Scene numbers and buttons only on the script's own lines, not its
        // embedded texts'.
        const bool own = (first->flags & kTeLineParagraphStart) != 0 && record == text->GetEngineRef();
        MQSPParagraphRun* run = own ? text->GetParagraphRunAt(start) : nullptr;
        // A speech without a run of its own gets one for its alternates
        // buttons, which show only while alternates are shown (not when
        // printing).
        if (own && run == nullptr && GetAltsShown()
            && text->GetElementTypeAt(MQRangeSpec(start)) == MQElement::kDialogueType)
            run = &EnsureAltRun(*text, start);
        // Graphics that would draw nothing are not made.
        const MQSceneNumberMgr& numbers = text->GetSceneNumberMgr();
        // Tells that the settings ask for numbers at all; whether this paragraph has one is found
        // out in DrawMarginSceneNumbers.
        const bool numbered = own && (numbers.ShowNumbersOnLeft || numbers.ShowNumbersOnRight);
        MQTelaFactory* factory = MQTelaFactory::GetInstance();
        if ((mark.empty() && !numbered && run == nullptr) || factory == nullptr)
            return;
        std::unique_ptr<MQTelaGraphics> graphics = factory->MakeGraphics(record);
        if (!graphics)
            return;
        const TePoint at = origin != nullptr ? *origin : TePoint{0, 0};
        // Without a style the descent counts as 0, and a negative one is raised to 0, so the
        // baseline cannot fall below the line's bottom.
        const std::int32_t descent = walker->style != nullptr ? std::max<std::int32_t>(walker->style->descent, 0) : 0;
        const std::int32_t pageLeft = at.h + text->GetPageRect().origin.x;
        const std::int32_t bottom = at.v + first->bounds.bottom;
        if (numbered)
            DrawMarginSceneNumbers(*text, *graphics, start, pageLeft, bottom, descent);
        if (!mark.empty()) {
            // The style's size is 16.16 fixed point; adding half a unit before the shift rounds to
            // the nearest point. A size of 12.5 is 0xC8000, plus 0x8000 is 0xD0000, which gives
            // 13. Without a style 12 is used.
            const std::int32_t size =
                walker->style != nullptr ? (walker->style->style_words[1] + 0x8000) >> 16 : 12;
            DrawMarginMark(*text, *graphics, mark, pageLeft, bottom, descent, size);
        }
        if (run != nullptr)
            DrawMarginButtons(*text, *run, *graphics, MQPoint(at.h, at.v));
    });
}

std::int32_t TypeOfParagraph(const MQSPText& text, std::int32_t start)
{
    return text.GetElementTypeAt(MQRangeSpec(start));
}

} // namespace

// Paragraph formats that change to or from a cue's change the scenes' casts.
void ScriptParagraphHook(TeMemRef record, const TeParInfo* oldPar, const TeParInfo* newPar)
{
    MQSPText* text = ScriptTextOf(record);
    if (text == nullptr || oldPar == nullptr || newPar == nullptr || record != text->GetEngineRef())
        return;
    MQTelaText::RunGuarded([&] {
        if (MQScript* script = text->GetScript())
            script->ParagraphStyleChanged(std::abs(oldPar->par_style_sheet_id), std::abs(newPar->par_style_sheet_id));
    });
}

void InstallScriptTextHooks(TeGlobals& globals)
{
    TeStyleRecord& style = globals.default_style;
    // The platform's procedure is saved before it is overwritten, and only if the slot does not
    // already hold this hook. On a second install the hook would otherwise save itself and call
    // itself without end.
    if (!TeProcTable::Is<TeStyleDrawProc>(style.Proc(kTeStyleDraw), ScriptRunDrawHook))
        gPlatformRunDraw = style.Proc(kTeStyleDraw);
    style.Proc(kTeStyleDraw) = TeProcTable::Register<TeStyleDrawProc>(ScriptRunDrawHook);
    // The keys are declared for the id now in the style's slot, so the registration above has to
    // come first.
    TeViewShift::DeclareLineKeys(style.Proc(kTeStyleDraw), ScriptLineKeys);
    // No earlier procedure is saved here, because ScriptStyleHook calls the engine's default step
    // by name.
    style.Proc(kTeStyleContinue) = TeProcTable::Register<TeStyleContinueProc>(ScriptStyleHook);
    const TeProcId decoration = TeProcTable::Register<TeLineDecorationProc>(ScriptLineDrawHook);
    globals.default_par.Proc(kTeParLineDecoration) = decoration;
    globals.default_par.Proc(kTeParChange) = TeProcTable::Register<TeParChangeProc>(ScriptParagraphHook);
    // The mark, the scene numbers and the buttons are those of the line's
    // text, paragraph and page, drawn in its rows: a moved line keeps them.
    TeViewShift::DeclareLineBound(decoration);
    TeViewShift::DeclareLineMarksFixed(decoration, ScriptLineMarksFixed);
    TeViewShift::DeclareNumbersUnread(decoration);
}

SegmentList WavyUnderlineSegments(const MQPoint& from, const MQPoint& to, std::int32_t zoomPermille)
{
    // A zoom of zero or less is taken as 1000, that is 100 percent, which also keeps the division
    // below from dividing by zero.
    const std::int64_t zoom = zoomPermille > 0 ? zoomPermille : 1000;
    // The product is formed in 64 bits, so large coordinates cannot overflow before the division;
    // the result is cut towards zero.
    const auto unzoom = [zoom](std::int32_t v) { return static_cast<std::int32_t>(v * 1000LL / zoom); };
    const MQPoint end(unzoom(to.x), unzoom(to.y));
    SegmentList segments;
    MQPoint at(unzoom(from.x), unzoom(from.y) - 1);
    // Goes on while a full step stays short of the end. At zoom 2000, from (20, 40) to (34, 40) is
    // unzoomed (10, 20) to (17, 20): the line starts at (10, 19) and goes through (12, 21), (14,
    // 19) and (16, 21).
    for (bool up = false; at.x + 2 < end.x; up = !up) {
        const MQPoint next(at.x + 2, at.y + (up ? -2 : 2));
        segments.emplace_back(at, next);
        at = next;
    }
    // The last piece, 1 or 2 units wide, lands on the end point exactly; in the example it runs
    // from (16, 21) to (17, 20). A run of no width gives no segments.
    if (at.x < end.x)
        segments.emplace_back(at, end);
    return segments;
}

void ParagraphScaleHook(const MQParagraphScale& a, MQParagraphScale& b, const MQParagraphScale& c)
{
    // A zero denominator leaves b as it was, since both the remainder and the quotients below
    // divide by it.
    if (c.value != 0 || a.den == 0)
        return;
    // With a = {value 30, den 12, num 10}, a b value of 24 is a multiple of 12, so q is 2 and b
    // becomes 20. A b value of 25 is not, so q is 30 / 12 = 2.5, which rounds to 3, and b becomes
    // 30.
    const double q = b.value % a.den != 0 ? static_cast<double>(a.value) / a.den : static_cast<double>(b.value) / a.den;
    b.value = static_cast<std::int32_t>(a.num * std::lround(q));
}

std::int32_t GetLineRevision(MQSPText& text, std::int32_t start, std::int32_t end)
{
    const std::int32_t pending = text.GetPendingRevisionId();
    // Cleared as soon as it is read, whatever is returned, so that one line's revision does not
    // mark the next. A second call for the same line therefore sees only the deletions.
    text.SetPendingRevisionId(-1);
    if (pending != -1)
        return pending;
    const MQDeletionMgr& deletions = text.GetDeletionMgr();
    // An empty line has no range to search; a deletion standing at the end of the text is looked
    // for below.
    if (end > start) {
        if (auto run = deletions.FindDeletionInRange(MQDeletionMgr::kAnyRevision, MQRange(start, end)))
            return run->GetRevisionID();
    }
    // Elsewhere a deletion at a line's end belongs to the next line, which starts there. The last
    // line has no successor, so the empty range at the end is searched as well.
    if (end == text.GetTextLength()) {
        if (auto run = deletions.FindDeletionInRange(MQDeletionMgr::kAnyRevision, MQRange(end, end)))
            return run->GetRevisionID();
    }
    return -1;
}

bool ShouldMarkRevision(std::int32_t reference, std::int32_t lineId, MQSPText& text, const MQRange& line)
{
    if (reference == lineId || text.GetRevisionMgr().GetShowAllMarks())
        return true;
    // Unrevised text carries 0, which is no set's.
    if (reference == 0)
        return false;
    // The line's id is that of one run or deletion, yet the line may hold other sets too. It still
    // counts when part of its text, or a deletion in it, belongs to the reference set.
    if (line.end > line.start && text.RangeHasRevision(reference, MQRangeSpec(line)))
        return true;
    return text.GetDeletionMgr().FindDeletionInRange(reference, line).has_value();
}

std::string GetLineRevisionMark(MQSPText& text, std::int32_t start, std::int32_t end, std::int32_t page)
{
    // Reads and clears the pending id, so this is to be called once per line, after the line's
    // runs were drawn.
    const std::int32_t id = GetLineRevision(text, start, end);
    if (id == -1)
        return std::string();
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    const bool none = revisions.GetRevisions().empty();
    // GetActiveRevision is called only when there are sets; without them the reference is 0, the
    // id of unrevised text.
    std::int32_t reference = none ? 0 : revisions.GetActiveRevision().GetID();
    if (!none && revisions.GetRevisionsShown() == MQRevisionMgr::kShowLastSet)
        reference = revisions.GetIDAtIndex(text.GetPageRevisionIndex(page));
    // In a comparison without revision sets, a changed line has id 5 and reference 0.
    // ShouldMarkRevision then says no, unless marks are shown for all, and the line gets its "|"
    // here.
    if (!ShouldMarkRevision(reference, id, text, MQRange(start, end)))
        return text.IsComparisonResult() && id == kChangeBarSignal ? std::string("|") : std::string();
    // The mark comes from the line's own set, not from the reference set. An id without a set
    // gives an empty mark, and so nothing is drawn.
    const MQRevisionObject* set = revisions.FindRevisionByID(id);
    return set != nullptr ? set->GetMark() : std::string();
}

bool IsComparisonChange(const MQSPText& text, const MQColor& background)
{
    return text.IsComparisonResult()
           && (background == MQColor(65535, 0, 0) || background == MQColor(0, 0, 65535));
}

void DrawMarginMark(MQSPText& text, MQGraphics& graphics, const std::string& mark, std::int32_t pageLeft,
                    std::int32_t lineBottom, std::int32_t styleDescent, std::int32_t pointSize)
{
    const MQFontSpec font(MQFontSpec::DefaultFontName(), pointSize, 0, MQColor(0, 0, 0), MQColor(65535, 65535, 65535),
                          0, 0);
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    // Marks are measured once per display scale, on the active set.
    MQRevisionObject* cache = revisions.GetRevisions().empty() ? nullptr : &revisions.GetActiveRevision();
    // Measuring is skipped while the active set's cache is fresh. The size and the font metrics
    // are stored together, because the code below reads both.
    if (cache != nullptr && cache->IsMarkCacheStale()) {
        const MQFontMetrics m = graphics.GetFontMetrics(font);
        const MQDimension size = graphics.MeasureText(mark, font);
        cache->SetMarkSize(size.width, size.height);
        cache->SetMarkFontMetrics({m.GetAscent(), m.GetDescent(), m.GetLeading()});
    }
    MQMarkFontMetrics metrics;
    std::int32_t width = 0;
    // With no revision sets there is no place to keep the measurements, so they are taken anew for
    // each mark.
    if (cache != nullptr) {
        metrics = cache->GetMarkFontMetrics();
        width = cache->GetMarkSize().first;
    } else {
        const MQFontMetrics m = graphics.GetFontMetrics(font);
        metrics = {m.GetAscent(), m.GetDescent(), m.GetLeading()};
        width = graphics.MeasureText(mark, font).width;
    }
    // The baseline lies the style's descent above the line's bottom, and the mark's ascent is
    // taken off to get the top. With a bottom of 100, a descent of 3 and an ascent of 9, the
    // baseline is 97 and the top 88.
    const std::int32_t top = lineBottom - metrics.ascent - std::max(styleDescent, 0);
    const std::int32_t right = pageLeft + revisions.GetMarkLocation();
    graphics.DrawTextInRect(mark,
                            MQGraphics::OnLine(MQRect(right - width - 5, top, width + 5, metrics.ascent + metrics.descent)),
                            kAlignRight, font, false);
}

void DrawMarginSceneNumbers(MQSPText& text, MQGraphics& graphics, std::int32_t paragraphStart, std::int32_t pageLeft,
                            std::int32_t lineBottom, std::int32_t styleDescent)
{
    const MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    if (!numbers.ShowNumbersOnLeft && !numbers.ShowNumbersOnRight)
        return;
    const std::string number = numbers.GetSceneNumberText(0, paragraphStart);
    // A paragraph without a scene number ends here; the line hook calls this for the first line of
    // paragraphs of other kinds too.
    if (number.empty())
        return;
    // A copy of the manager's font, so that turning it black for printing does not change the
    // setting.
    MQFontSpec font = numbers.GetFontSpec();
    if (text.IsBackgroundSuppressed() && !text.PrintsColoredText())
        font.SetTextColor(MQColor(0, 0, 0));
    const MQFontMetrics metrics = graphics.GetFontMetrics(font);
    // The 5 extra units keep the text from filling its box exactly. The same width places the
    // right-hand box below.
    const std::int32_t width = graphics.MeasureText(number, font).width + 5;
    const std::int32_t top = lineBottom - metrics.GetAscent() - std::max(styleDescent, 0);
    const std::int32_t height = metrics.GetAscent() + metrics.GetDescent();
    if (numbers.ShowNumbersOnLeft)
        graphics.DrawTextInRect(number, MQGraphics::OnLine(MQRect(pageLeft + numbers.LeftLocation, top, width, height)),
                                kAlignLeft, font, false);
    // The box ends at the right location: with a location of 500 and a measured width of 20, it is
    // 25 wide and runs from 475 to 500 past pageLeft.
    if (numbers.ShowNumbersOnRight)
        graphics.DrawTextInRect(number,
                                MQGraphics::OnLine(MQRect(pageLeft + numbers.RightLocation - width, top, width, height)),
                                kAlignRight, font, false);
}

MQRevisionRunLook GetRevisionRunLook(MQSPText& text, std::int32_t runId, std::int32_t runPage)
{
    MQRevisionRunLook look;
    if (runId == 0)
        return look;
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    std::int32_t reference = revisions.GetRevisions().empty() ? 0 : revisions.GetActiveRevision().GetID();
    // When only the last set is shown, the reference is the set of the run's page, so the same id
    // can be coloured on one page and plain on another.
    if (revisions.GetRevisionsShown() == MQRevisionMgr::kShowLastSet)
        reference = revisions.GetIDAtIndex(text.GetPageRevisionIndex(runPage));
    // A run of another set keeps its plain look. With run 3, reference 7 and marks shown for all,
    // the result has pendingId 3 and neither colour nor styles, so the line gets a mark but its
    // text is unchanged.
    if (runId != reference && !revisions.GetShowAllSets()) {
        // Only its mark, when every revision is marked.
        if (revisions.GetShowAllMarks())
            look.pendingId = runId;
        return look;
    }
    const MQRevisionObject* set = revisions.FindRevisionByID(runId);
    // An id whose set is not found gives the empty look, with pendingId still -1, so the run
    // leaves no mark either.
    if (set == nullptr)
        return look;
    // Printing without colour drops the colour alone; the added styles and the margin mark below
    // are kept.
    look.colourise = !text.IsBackgroundSuppressed() || text.PrintsColoredText();
    look.color = set->GetColor();
    // The mask keeps the bits below kAddableStyleFlags, the same range ScriptRunDrawHook walks.
    // Higher bits must not get through, as attribute kTeAttrCustom holds the revision id.
    look.addedStyles = static_cast<std::uint32_t>(set->GetStyle()) & ((1u << kAddableStyleFlags) - 1);
    look.pendingId = runId;
    return look;
}

std::string GetDialogueSpeaker(const MQSPText& text, std::int32_t offset)
{
    // The offset is clamped first, so one outside the text is read as its start or end.
    std::int32_t start = text.ParagraphRangeAt(std::clamp(offset, 0, text.GetTextLength())).start;
    // Walks back paragraph by paragraph through dialogue and parentheticals until it meets a cue.
    // From the dialogue in cue, parenthetical, dialogue it takes two steps back; an element of
    // another type on the way means there is no speaker.
    for (;;) {
        const std::int32_t type = TypeOfParagraph(text, start);
        if (type == MQElement::kCharacterType) {
            return GetCueName(text.GetText(MQRangeSpec(text.ParagraphTextRangeAt(start)), false, false).str());
        }
        // The test for start 0 ends the walk at the first paragraph, before start - 1 could become
        // negative.
        if ((type != MQElement::kParentheticalType && type != MQElement::kDialogueType) || start == 0)
            return std::string();
        start = text.ParagraphRangeAt(start - 1).start;
    }
}
