// The continuation marks a script draws in the areas its pages reserve:
// "CONTINUED:" atop a page whose scene began earlier, the speaker's cue
// with "(CONT'D)" atop a page that goes on with a speech, "(MORE)" under
// a speech the page breaks, "(CONTINUED)" at the foot of a page whose
// scene goes on; and the paper colour of revised pages.
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/ScriptDocuments/MQSPHeaderDisplayObject.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Draw/TeViewShift.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/Framework/MQRectUtils.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

bool IsSpeechType(std::int32_t type)
{
    return type == MQElement::kParentheticalType || type == MQElement::kDialogueType;
}

bool HasArea(const MQRect& rect)
{
    return rect.size.width > 0 && rect.size.height > 0;
}

std::int32_t Bottom(const MQRect& rect)
{
    return rect.origin.y + rect.size.height;
}

std::string Straightened(std::string text)
{
    StraightenQuotesRange(text.begin(), text.end());
    return text;
}

// A rectangle narrowed to an element's column: the right indent is a
// position from the page's left edge.
MQRect ColumnOf(const MQElement* element, const MQRect& rect)
{
    if (element == nullptr)
        return rect;
    const MQParagraphSpec& format = element->GetParagraphSpec();
    return MQRect(rect.origin.x + format.GetLeftIndent(), rect.origin.y,
                  format.GetRightIndent() - format.GetLeftIndent(), rect.size.height);
}

// What one page's marks need to know, gathered once per page.
struct MarkContext {
    MQGraphics& graphics;
    std::int32_t page;
    MQRect pageRect;
    bool colored;
    bool printing;
};

} // namespace

// ---- Page colours

bool MQSPText::ShowsPageColors() const
{
    return const_cast<MQSPText&>(*this).GetRevisionMgr().GetShowPageColor();
}

bool MQSPText::PrintsColoredText() const
{
    return MQPrintingPrefs::GetPrintColoredText();
}

std::int32_t MQSPText::GetPageRevisionIndex(std::int32_t pageIndex)
{
    MQRevisionMgr& revisions = GetRevisionMgr();
    MQLockedPageMgr& locked = GetLockedPageMgr();
    const MQRange page = ResolveRange(MQPageRangeSpec(pageIndex));
    std::int32_t index = -1;
    if (locked.HasLockedPages() && !locked.IsLockedPageStart(page.start)) {
        index = locked.GetPageRevisionIndex(pageIndex);
    } else {
        if (page.end > page.start) {
            MQTelaRunIterator runs(*this, MQRangeSpec(page), 0);
            for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
                if (run.GetCustomStyle() != 0)
                    index = std::max(index, revisions.GetIndexOfID(run.GetCustomStyle()));
            }
        }
        index = std::max(index, GetDeletionMgr().GetHighestRevisionInRange(revisions, page));
        if (locked.HasLockedPages())
            index = std::max(index, locked.GetCreationRevisionIndex(page.start));
    }
    return std::max(index, revisions.GetLastFullRevisionIndex());
}

MQColor MQSPText::GetPageColor(std::int32_t pageIndex) const
{
    const MQColor paper = IsSaving() ? MQColor::White() : GetBackgroundColor();
    if (!ShowsPageColors())
        return paper;
    auto& self = const_cast<MQSPText&>(*this);
    MQRevisionMgr& revisions = self.GetRevisionMgr();
    const std::int32_t id = revisions.GetIDAtIndex(self.GetPageRevisionIndex(pageIndex));
    if (id > 0) {
        if (const MQRevisionObject* set = revisions.FindRevisionByID(id))
            return set->GetPageColor();
    }
    return paper;
}

MQColor MQSPText::GetPageFallbackColor(std::int32_t) const
{
    return ShowsPageColors() ? MQColor::White() : MQColor::Gray53();
}

// ---- Header fields

std::unique_ptr<MQHeaderDisplayObject> MQSPText::NewHeaderDisplayObject(std::int32_t fieldType)
{
    return std::make_unique<MQSPHeaderDisplayObject>(fieldType, *this);
}

// ---- Settings

void MQSPText::SetMoreContinued(const MQMoreContinued& settings)
{
    mScript->SetMoreContinued(settings);
}

// ---- Marks

MQFontSpec MQSPText::GetMarkFont(const std::string& name, bool colored, std::int32_t cuePosition)
{
    MQFontSpec font = GetMoreContinued().GetFontSpec();
    bool highlighted = false;
    if (!name.empty()) {
        std::vector<MQCharacterHighlight>& highlights = mTextData.GetCharacterHighlights();
        auto entry = std::find_if(highlights.begin(), highlights.end(),
                                  [&](const MQCharacterHighlight& h) { return h.name == name; });
        if (entry == highlights.end()) {
            highlights.push_back(MQCharacterHighlight{name, false, MQColor::White()});
            entry = highlights.end() - 1;
        }
        if (entry->highlighted) {
            font.SetBackgroundColor(entry->color);
            highlighted = true;
        }
    }
    if (!highlighted && cuePosition >= 0) {
        const MQFontDesc cue = GetFontDesc(MQRangeSpec(cuePosition, cuePosition + 1));
        if (cue.IsTextColorValid())
            font.SetTextColor(cue.GetTextColor());
        if (cue.IsBackgroundColorValid())
            font.SetBackgroundColor(cue.GetBackgroundColor());
        font.SetStyle((font.GetStyle() & ~cue.GetValidStyles()) | (cue.GetStyle() & cue.GetValidStyles()));
    }
    if (!colored)
        font.SetTextColor(MQColor::Black());
    else if (font.GetTextColor() == MQColor::Black())
        font.SetTextColor(GetData().GetForegroundColor());
    return font;
}

namespace {

// The marks' drawing over the script text; one per drawn page.
class MarkPainter {
public:
    MarkPainter(MQSPText& text, const MarkContext& c) : mText(text), mC(c), mMore(text.GetMoreContinued()) {}

    // Answers whether any mark was due within the clip; with draw false,
    // draws none.
    bool Draw(const MQPageDecorationExtents& e, const MQMultiPageData& data, bool draw = true)
    {
        const MQRect& p = mC.pageRect;
        const MQRect sceneTop(p.origin.x, p.origin.y + data.GetHeaderMargin() + e.header, p.size.width, e.sceneTop);
        const MQRect dialogueTop(p.origin.x, p.origin.y + e.topReserve - e.dialogueTop, p.size.width, e.dialogueTop);
        const std::int32_t footBottom = Bottom(p) - data.GetFooterMargin();
        const MQRect sceneBottom(p.origin.x, footBottom - e.footer - e.bottom, p.size.width, e.bottom);
        const MQRect clip = mC.graphics.GetClipRect();
        // A printed page is drawn whole; its graphics' clip is the text's
        // area, which the margin marks lie outside.
        // A mark's glyphs may reach a little over its rectangle.
        const std::int32_t overhang = mText.GetMoreContinuedLineHeight();
        const auto due = [&](const MQRect& r) {
            const MQRect inked(r.origin.x, r.origin.y - overhang, r.size.width, r.size.height + 2 * overhang);
            return HasArea(r) && (mC.printing || RectsOverlap(inked, clip));
        };
        // The mark under the page's last line lies between the page's top
        // and its footer: a clip beside that span (a neighbouring page's
        // drawing), or settings that write no such mark, need no look for
        // the last line. The page's range lays the text out to the page,
        // and a page that is not there has no next page to want the mark.
        MQRect dialogueBottom(p.origin.x, footBottom, p.size.width, 0);
        if (WritesDialogueBottom() && due(MQRect(p.origin.x, p.origin.y, p.size.width, footBottom - p.origin.y))) {
            const std::int32_t top = TextBottom(mC.page);
            dialogueBottom = MQRect(p.origin.x, top, p.size.width, footBottom - top);
        }
        const bool dues[] = {due(sceneTop), due(dialogueTop), due(dialogueBottom), due(sceneBottom)};
        if (!draw)
            return dues[0] || dues[1] || dues[2] || dues[3];
        if (dues[0])
            DrawSceneTop(sceneTop);
        if (dues[1])
            DrawDialogueTop(dialogueTop);
        if (dues[2])
            DrawDialogueBottom(dialogueBottom);
        if (dues[3])
            DrawSceneBottom(sceneBottom);
        return dues[0] || dues[1] || dues[2] || dues[3];
    }

private:
    const std::vector<MQElement>& Elements() const { return mText.GetElementVector(); }
    const MQElement* ElementOfType(std::int32_t type) const { return FindElementByType(Elements(), type); }
    std::int32_t TypeAt(std::int32_t offset) const { return mText.GetElementTypeAt(MQRangeSpec(offset)); }

    // The marks ask about this page and the next several times a drawing
    // (a key draws each page in view for its key too): each is looked up
    // once, as nothing the marks draw lays the text out otherwise. The
    // keys of the pages in view ask of each page as the next page of one
    // and as its own: within their pass, once.
    using PageFacts = MQSPText::MarkPageFacts;
    PageFacts& FactsOf(std::int32_t page)
    {
        if (PageFacts* kept = mText.KeyingPassFacts(page))
            return *kept;
        PageFacts& facts = mPages[page == mC.page ? 0 : 1];
        if (facts.page != page) {
            facts = PageFacts{};
            facts.page = page;
        }
        return facts;
    }
    bool PageExists(std::int32_t page)
    {
        if (page == 0)
            return true;
        PageFacts& facts = FactsOf(page);
        if (facts.exists < 0)
            facts.exists = mText.RelayoutAll(page) ? 1 : 0;
        return facts.exists != 0;
    }
    MQRange RangeOfPage(std::int32_t page)
    {
        PageFacts& facts = FactsOf(page);
        if (!facts.ranged) {
            facts.range = mText.ResolveRange(MQPageRangeSpec(page));
            facts.ranged = true;
        }
        return facts.range;
    }
    std::int32_t PageStart(std::int32_t page) { return RangeOfPage(page).start; }
    // Whether the page starts within a speech that began on the page
    // before (the bottom mark of one page, the top mark of the next).
    bool SpeechGoesOnAt(std::int32_t page)
    {
        PageFacts& facts = FactsOf(page);
        if (facts.speechGoesOn < 0) {
            const std::int32_t pos = PageStart(page);
            facts.speechGoesOn = pos > 0 && IsSpeechType(TypeAt(pos)) && IsSpeechType(TypeAt(pos - 1)) ? 1 : 0;
        }
        return facts.speechGoesOn != 0;
    }
    // The heading of the scene the page starts within, past the scene's
    // first paragraph and not on a page it starts anew; -1 when none.
    std::int32_t SceneGoingOnAt(std::int32_t page)
    {
        PageFacts& facts = FactsOf(page);
        if (facts.sceneHeading < -1) {
            const std::int32_t pos = PageStart(page);
            const std::int32_t heading = mText.GetSceneNumberMgr().FindSceneHeadingParagraph(pos);
            facts.sceneHeading = heading < 0 || heading == mText.ParagraphRangeAt(pos).start || StartsNewPage(pos)
                                     ? -1
                                     : heading;
        }
        return facts.sceneHeading;
    }
    bool WritesDialogueBottom() const { return mMore.GetDialogueBottomOfPage() && !mMore.GetDialogueBottom().empty(); }
    // Under the page's last line, in the drawing's coordinates.
    std::int32_t TextBottom(std::int32_t page)
    {
        const MQRange range = RangeOfPage(page);
        const TeRect area = TeAreaRectOf(mText.GetEngineRef(), page);
        if (range.end <= range.start)
            return mC.pageRect.origin.y;
        const MQRect line = mText.GetLineRect(false, false, MQTextPosition(range.end - 1));
        return mC.pageRect.origin.y + Bottom(line) - area.top;
    }
    // A new-page element starts the page: it wants no mark of its scene.
    bool StartsNewPage(std::int32_t offset) const
    {
        const MQElement* element = FindElementByStyleSheet(Elements(), mText.GetStyleSheetID(MQRangeSpec(offset)));
        return element != nullptr && element->GetParagraphSpec().GetNewPage();
    }
    std::string ParagraphText(std::int32_t start) const
    {
        MQRange range = mText.ParagraphRangeAt(start);
        if (range.end > range.start && mText.CharAt(range.end - 1) == '\r')
            --range.end;
        return mText.GetText(MQRangeSpec(range), false, false).str();
    }
    // The cue of the speech holding the offset: -1 when the speech has none.
    std::int32_t CueOf(std::int32_t offset) const
    {
        std::int32_t start = mText.ParagraphRangeAt(offset).start;
        for (;;) {
            const std::int32_t type = TypeAt(start);
            if (type == MQElement::kCharacterType)
                return start;
            if (!IsSpeechType(type) || start == 0)
                return -1;
            start = mText.ParagraphRangeAt(start - 1).start;
        }
    }
    int CueAlignment() const
    {
        const MQElement* cue = ElementOfType(MQElement::kCharacterType);
        const int alignment = cue != nullptr ? cue->GetParagraphSpec().GetAlignment() : 0;
        return alignment >= 0 && alignment <= 3 ? alignment : 0;
    }
    MQFontSpec PlainFont() { return mText.GetMarkFont(std::string(), mC.colored, -1); }
    void Erase(const MQRect& rect)
    {
        if (!mC.printing)
            mC.graphics.FillRect(rect, mText.GetBackgroundColor());
    }

    void DrawSceneTop(const MQRect& rect)
    {
        const std::int32_t n = mC.page;
        if (n <= 0 || !mMore.GetSceneTopOfNext() || mMore.GetSceneTop().empty() || !PageExists(n))
            return;
        const std::int32_t heading = SceneGoingOnAt(n);
        if (heading < 0)
            return;
        MQSceneNumberMgr& numbers = mText.GetSceneNumberMgr();
        std::string label = mMore.GetSceneTop();
        const std::int32_t headingPage = mText.GetPageIndexAt(MQTextPosition(heading), true);
        if (mMore.GetContinuedNumber() && n - headingPage > 1)
            label += " (" + std::to_string(n - headingPage) + ")";
        const MQRect column = ColumnOf(ElementOfType(MQElement::kSceneHeadingType), rect);
        const MQFontSpec font = PlainFont();
        Erase(column);
        mC.graphics.DrawTextInRect(label, MQGraphics::OnLine(column), kAlignLeft, font, false);

        const std::string number = numbers.GetSceneNumberText(0, heading);
        if (number.empty())
            return;
        const std::int32_t t = mC.graphics.MeasureText(number, font).width;
        const MQRect& p = mC.pageRect;
        if (numbers.ShowNumbersOnLeft)
            mC.graphics.DrawTextInRect(
                number, MQGraphics::OnLine(MQRect(p.origin.x + numbers.LeftLocation, rect.origin.y, t + 5, rect.size.height)),
                kAlignLeft, font, false);
        if (numbers.ShowNumbersOnRight)
            mC.graphics.DrawTextInRect(number,
                                       MQGraphics::OnLine(MQRect(p.origin.x + numbers.RightLocation - t - 5,
                                                                 rect.origin.y, t + 5, rect.size.height)),
                                       kAlignLeft, font, false);
    }

    void DrawDialogueTop(const MQRect& rect)
    {
        const std::int32_t n = mC.page;
        const std::string& cont = mMore.GetDialogueTop();
        if (n <= 0 || !mMore.GetDialogueTopOfNext() || cont.empty() || !PageExists(n))
            return;
        if (!SpeechGoesOnAt(n))
            return;
        const std::int32_t pos = PageStart(n);
        const std::int32_t cue = CueOf(pos - 1);
        if (cue < 0)
            return;
        const std::string cueText = ParagraphText(cue);
        const MQFontSpec font = mText.GetMarkFont(GetCueName(cueText), mC.colored, cue);
        // The cue in its own letter case (the Character element's capitals
        // over a cue typed in lower case), the continued text as the
        // settings write it; a cue that already says it goes on is not
        // told twice.
        std::string label = MQGraphics::ApplyLetterCase(cueText, font);
        if (Straightened(GetCueExtension(cueText)) != Straightened(cont))
            label += " " + cont;
        const MQRect column = ColumnOf(ElementOfType(MQElement::kCharacterType), rect);
        Erase(rect);
        mC.graphics.DrawTextInRect(label, MQGraphics::OnLine(column), CueAlignment(), font, false);
    }

    void DrawDialogueBottom(const MQRect& rect)
    {
        const std::int32_t n = mC.page;
        const std::string& more = mMore.GetDialogueBottom();
        if (n < 0 || !WritesDialogueBottom() || !PageExists(n + 1))
            return;
        if (!SpeechGoesOnAt(n + 1))
            return;
        const std::int32_t e = PageStart(n + 1);
        const std::int32_t line = mText.GetMoreContinuedLineHeight();
        MQRect mark = ColumnOf(ElementOfType(MQElement::kCharacterType), MQRect(rect.origin.x, rect.origin.y,
                                                                                rect.size.width, line));
        // The mark keeps the spacing of the speech it ends.
        if (const MQElement* last = mText.FindElementAt(MQRangeSpec(e - 1))) {
            const std::int32_t spacing = last->GetParagraphSpec().GetSpacing();
            if (spacing != 0) {
                const MQFontMetrics metrics = mC.graphics.GetFontMetrics(last->GetFontSpec());
                const std::int32_t height = metrics.GetAscent() + metrics.GetDescent();
                const std::int32_t extra = static_cast<std::int32_t>(std::int64_t{height} * spacing / 65536) - height;
                mark.origin.y += std::clamp(extra, 0, std::max(Bottom(rect) - Bottom(mark), 0));
            }
        }
        const std::int32_t cue = CueOf(e - 1);
        const MQFontSpec font =
            mText.GetMarkFont(cue >= 0 ? GetCueName(ParagraphText(cue)) : std::string(), mC.colored, cue);
        Erase(MQRect(rect.origin.x, mark.origin.y, rect.size.width, Bottom(rect) - mark.origin.y));
        // Laid a quarter higher, the mark would reach into the page's last line.
        mC.graphics.DrawTextInRect(more, MQGraphics::OnLine(mark), CueAlignment(), font, false);
    }

    void DrawSceneBottom(const MQRect& rect)
    {
        const std::int32_t n = mC.page;
        if (!mMore.GetSceneBottomOfPage() || mMore.GetSceneBottom().empty() || !PageExists(n + 1))
            return;
        if (SceneGoingOnAt(n + 1) < 0)
            return;
        const std::int32_t line = mText.GetMoreContinuedLineHeight();
        MQRect mark = ColumnOf(ElementOfType(MQElement::kSceneHeadingType),
                               MQRect(rect.origin.x, Bottom(rect) - line, rect.size.width, line));
        mark.size.width = std::min(mark.size.width, rect.origin.x + rect.size.width - mark.origin.x);
        Erase(mark);
        mC.graphics.DrawTextInRect(mMore.GetSceneBottom(), MQGraphics::OnLine(mark), kAlignRight, PlainFont(), false);
    }

    MQSPText& mText;
    const MarkContext& mC;
    const MQMoreContinued& mMore;
    PageFacts mPages[2];
};

} // namespace

MQSPText::MarkPageFacts* MQSPText::KeyingPassFacts(std::int32_t page)
{
    const std::uint32_t pass = TeViewShift::KeyingPass(GetEngineRef());
    if (pass == 0 || page < 0)
        return nullptr;
    if (pass != mMarkPass) {
        mMarkPass = pass;
        std::fill(std::begin(mMarkPassPages), std::end(mMarkPassPages), MarkPageFacts{});
    }
    MarkPageFacts& facts = mMarkPassPages[static_cast<std::size_t>(page) % std::size(mMarkPassPages)];
    if (facts.page != page) {
        facts = MarkPageFacts{};
        facts.page = page;
    }
    return &facts;
}

bool MQSPText::DrawPageDecorations(MQGraphics& graphics, std::int32_t pageIndex, const MQRect& pageRect, bool draw)
{
    const bool printing = IsBackgroundSuppressed();
    const MarkContext context{graphics, pageIndex, pageRect, !printing || PrintsColoredText(), printing};
    return MarkPainter(*this, context).Draw(GetPageDecorationExtents(), GetMultiPageData(), draw);
}
