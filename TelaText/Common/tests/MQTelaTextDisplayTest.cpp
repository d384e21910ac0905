// The text object as a view shows it: page area and scale, the rectangles
// of lines and characters, pages and paragraphs counted, the scrolling part,
// the caret hider, the panes plugged into a text, failures kept out of the
// event loop, processors after a read and the undo menu names.
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQScrollable.h"
#include "TelaText/Common/MQTelaDeactivator.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaTextScroller.h"
#include "TelaText/Common/MQTelaUndo.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextListener.h"
#include "TelaText/Common/MQTextProcessor.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"

#include "Common/Framework/MQRectUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drives a text the way a view does and reads back its rectangles, page counts, scroll positions
// and flags. Small helpers record what the text announces: one counts posted notifications, one
// gathers the flags delivered to the listener, and one counts how often a pane is plugged. Layout
// is done on demand, so many page tests first check what is known without it, then ask for it and
// compare the answers with a walk over the lines. Later tests cover nested caret hiding, panes
// that outlive their text, failures turned into reports, and undo names looked up in the string
// resources.
class Posts : public MQObserver {
public:
    explicit Posts(const char* name) { MQNotificationCenter::GetInstance().AddObserver(this, name); }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

// The flags are joined and never cleared here, so a test that wants to see later deliveries alone
// sets the field to 0 first.
class FlagListener : public MQTextListener {
public:
    void HandleTextEvent(const MQTextEvent& event) override { flags |= event.GetFlags(); }
    std::uint32_t flags = 0;
};

class MQTelaTextDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        // The text points at the undo manager and the listener, which are declared before it in
        // the fixture and so are still alive when it is destroyed.
        text = std::make_shared<MQTelaText>(&undo, &listener);
        text->SetPageRect(MQRect(0, 0, 400, 300));
    }

    // Inserts at 0 without removing what is there, so a test that fills the same text again
    // deletes its content first. The caret goes to the start, not to the end.
    void Fill(const std::string& bytes)
    {
        text->InsertText(MQString(bytes.c_str()), MQRangeSpec(0));
        text->SetSelectionRange(MQRangeSpec(0), 0);
    }
    // Sixty lines on a page 60 units tall, laid out.
    void FillTallerThanThePage()
    {
        text->SetPageRect(MQRect(0, 0, 400, 60));
        std::string lines;
        for (int i = 0; i < 60; ++i)
            lines += "Line of text\r";
        Fill(lines);
        // Called for its effect: asking for the height has the text laid out, so that the scroll
        // limits reflect all sixty lines.
        text->GetDocumentHeight();
    }
    // Lines of a fixed height on pages that repeat every 60 units.
    void Paginate(int lines)
    {
        std::string bytes;
        for (int i = 0; i < lines; ++i)
            bytes += "Line " + std::to_string(i) + "\r";
        Fill(bytes);
        text->SetPageRect(MQRect(0, 0, 400, 60));
        TeDocInfo info{};
        // The current settings are read first and just the repeat flag and the gap are changed, so
        // writing the record back keeps the rest.
        TeGetDocInfo(text->GetEngineRef(), info);
        info.flags |= kTeInfoRepeatVertical;
        info.page_gap_v = 12;
        TeSetDocInfo(text->GetEngineRef(), info, true, 0);
    }

    MQUndoMgr undo;
    FlagListener listener;
    std::shared_ptr<MQTelaText> text;
};

TEST_F(MQTelaTextDisplayTest, PageRectReadsBackAndAMoveKeepsTheSelection)
{
    Fill("Some words on a line\rAnd another one");
    EXPECT_EQ(text->GetPageRect(), MQRect(0, 0, 400, 300));
    EXPECT_EQ(text->GetVisibleRect(), MQRect(0, 0, 400, 300)) << "a text no view shows is seen through its page";
    // The engine's change count tells an actual change from a call that found nothing to do, which
    // the rectangle alone could not show.
    const std::int32_t changes = TeGetChangeCount(text->GetEngineRef());
    text->SetPageRect(MQRect(0, 0, 400, 300));
    EXPECT_EQ(TeGetChangeCount(text->GetEngineRef()), changes) << "the same rectangle changes nothing";

    text->SetSelectionRange(MQRangeSpec(5, 10), 0);
    text->SetPageRect(MQRect(20, 30, 400, 300));
    EXPECT_EQ(text->GetPageRect(), MQRect(20, 30, 400, 300));
    // A move of the page lays the text out elsewhere, but the selected range counts in characters
    // and must come through unchanged.
    EXPECT_EQ(text->ResolveRange(MQSelectionRangeSpec()), (MQRange{5, 10}));
    EXPECT_FALSE(text->IsDrawingSuppressed());

    text->SetPageRect(MQRect(0, 0, 200, 100));
    EXPECT_EQ(text->GetPageRect(), MQRect(0, 0, 200, 100));
}

TEST_F(MQTelaTextDisplayTest, ScaleReadsBackAsSet)
{
    Posts appearance(MQNotificationNames::kAppearanceChanged);
    EXPECT_EQ(text->GetScale(), 1000) << "unscaled";
    struct Case {
        const char* name;
        std::int32_t permille;
    };
    for (const Case& c : {Case{"larger", 1500}, Case{"smaller", 750}, Case{"odd", 1234}, Case{"whole", 1000}}) {
        SCOPED_TRACE(c.name);
        text->SetScale(c.permille);
        EXPECT_EQ(text->GetScale(), c.permille);
    }
    // One notification for each of the four scales set, the last return to 1000 included.
    EXPECT_EQ(appearance.count, 4);
    // Flags are gathered by the text and reach the listener when they are delivered, so this call
    // has to come before they are read.
    text->DeliverChangeFlags();
    EXPECT_EQ(listener.flags & kMQTextAppearance, kMQTextAppearance);

    text->SetScale(2000);
    // At 2000 per thousand, view units are twice the text's own, so origin and size are halved:
    // 10, 20, 100, 60 becomes 5, 10, 50, 30.
    EXPECT_EQ(text->UnscaleRect(MQRect(10, 20, 100, 60)), MQRect(5, 10, 50, 30));
}

TEST_F(MQTelaTextDisplayTest, LineRectanglesAreNeverNarrowerThanOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t at;
    };
    const Case cases[] = {{"empty text", "", 0},
                          {"empty last line", "Words\r", 6},
                          {"empty paragraph", "A\r\rB", 2},
                          {"a line of text", "Words here", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill adds to what is there, so the text of the previous case has to go first or the
        // positions would point into it.
        text->DeleteRanges(MQDocumentRangeSpec());
        Fill(c.bytes);
        for (bool relative : {false, true}) {
            for (bool scaled : {false, true}) {
                // An empty line has no characters to give it a width, yet callers need an area to
                // invalidate or scroll to. The four combinations of relative and scaled must all
                // keep at least one unit.
                const MQRect line = text->GetLineRect(relative, scaled, MQTextPosition(c.at));
                EXPECT_GE(line.size.width, 1);
                EXPECT_GT(line.size.height, 0);
            }
        }
    }
    text->DeleteRanges(MQDocumentRangeSpec());
    Fill("First line\rSecond line");
    const MQRect first = text->GetLineRect(false, false, MQTextPosition(2));
    // The first line's return is at 10 and the second line starts at 11, so 14 lies inside the
    // second.
    const MQRect second = text->GetLineRect(false, false, MQTextPosition(14));
    EXPECT_GT(first.size.width, 1);
    // Lines are stacked without a gap: the second one's top is exactly the first one's bottom.
    EXPECT_EQ(second.origin.y, first.origin.y + first.size.height);
    text->SetScale(2000);
    // Scaling applies to the origin as well as to the size, so at 2000 the second line starts
    // twice as far down.
    EXPECT_EQ(text->GetLineRect(false, true, MQTextPosition(14)).origin.y, 2 * second.origin.y);
    text->SetScale(1000);

    const MQRect caret = text->GetCaretRect(MQTextPosition(14));
    EXPECT_EQ(caret.origin.y, second.origin.y);
    EXPECT_EQ(caret.size.width, 1);
    EXPECT_GT(text->GetCharRect(false, false, MQTextPosition(14)).origin.x,
              text->GetCharRect(false, false, MQTextPosition(11)).origin.x);
    const MQRect range = text->GetRangeRect(MQRangeSpec(0, 5), false, false);
    EXPECT_EQ(range.origin.y, first.origin.y);
    EXPECT_GT(range.size.width, 0);
}

// A range over two lines covers the first from its start and the second up
// to its end; an empty range covers nothing.
TEST_F(MQTelaTextDisplayTest, ARangesRectanglesFollowItsLines)
{
    Fill("First line\rSecond line");
    EXPECT_TRUE(text->GetRangeRects(MQRangeSpec(3, 3)).empty());
    // The range starts three characters into the first line and ends at 17, six characters into
    // the second, so both ends cut a line.
    const std::vector<MQRect> rects = text->GetRangeRects(MQRangeSpec(3, 17));
    ASSERT_FALSE(rects.empty());
    const MQRect first = text->GetLineRect(false, false, MQTextPosition(2));
    const MQRect second = text->GetLineRect(false, false, MQTextPosition(14));
    const std::int32_t startX = text->GetCaretRect(MQTextPosition(3)).origin.x;
    const std::int32_t endX = text->GetCaretRect(MQTextPosition(17)).origin.x;
    // The union starts from the first rectangle and not from an empty one, which could draw the
    // origin into the result.
    MQRect all = rects.front();
    for (const MQRect& r : rects) {
        all = UnionRects(all, r);
        // The number of rectangles is left open, so each is assigned to a line by its top: above
        // the second line's top means the first line.
        const bool onFirst = r.origin.y < second.origin.y;
        // The first line's highlight runs on past its return.
        EXPECT_GE(r.origin.x, onFirst ? startX : second.origin.x);
        // The right edge is checked on the second line alone, since there the highlight has to
        // stop at the range's end.
        if (!onFirst) {
            EXPECT_LE(r.origin.x + r.size.width, endX);
        }
    }
    EXPECT_EQ(all.origin.y, first.origin.y);
    EXPECT_EQ(all.origin.y + all.size.height, second.origin.y + second.size.height);
}

TEST_F(MQTelaTextDisplayTest, PagesAreCountedAndNumbered)
{
    Paginate(40);
    // The argument says whether the text may be laid out further in order to count. Without it the
    // answer covers just what is known so far.
    EXPECT_EQ(text->CountPages(false), 1) << "nothing laid out past the first page yet";
    const std::int32_t pages = text->CountPages(true);
    EXPECT_GT(pages, 3);
    const std::int32_t end = text->GetTextLength();
    EXPECT_EQ(text->GetPageIndexAt(MQTextPosition(0), false), 0);
    // Page indexes start at 0 and the numbers shown to a reader at 1, so the last index is one
    // less than the count, while the number text equals the count.
    EXPECT_EQ(text->GetPageIndexAt(MQTextPosition(end), true), pages - 1);
    EXPECT_EQ(text->GetPageNumberText(MQTextPosition(end), false), std::to_string(pages));
    EXPECT_EQ(text->FormatPageNumber(0), "1");
    // Parsing turns a shown number back into an index, so "3" gives 2. Anything that is not a
    // number throughout, a trailing letter or an empty string included, gives -2.
    EXPECT_EQ(text->ParsePageNumber("3"), 2);
    EXPECT_EQ(text->ParsePageNumber("x"), -2);
    EXPECT_EQ(text->ParsePageNumber("3x"), -2);
    EXPECT_EQ(text->ParsePageNumber(""), -2);

    // Lays the text out as far as the page with this index and answers whether the text reaches
    // it. With the last page reached, no block is left waiting, which the -1 below stands for.
    EXPECT_TRUE(text->RelayoutAll(pages - 1));
    EXPECT_FALSE(text->RelayoutAll(pages)) << "the text does not reach that page";
    EXPECT_EQ(text->GetFirstDirtyBlockEnd(), -1);
    // Three characters are enough to make their whole block wait for layout, and the block's end
    // is here the end of the text.
    text->InvalidateRange(MQRangeSpec(0, 3));
    EXPECT_EQ(text->GetFirstDirtyBlockEnd(), end);
    // The last page starts below the ones before it, which are 60 units tall each, so the height
    // must pass their sum.
    EXPECT_GT(text->GetDocumentHeight(), 60 * (pages - 1));

    EXPECT_EQ(text->GetFirstVisiblePage(), 0);
    text->ScrollToRange(0, MQRangeSpec(end));
    EXPECT_EQ(text->GetLastVisiblePage(), pages - 1);
    EXPECT_EQ(text->GetViewOrigin().y, text->GetScroller().GetScrollPosition().y);
}

TEST_F(MQTelaTextDisplayTest, ThePageCountAndThePagesReachedFollowTheLastLineOfEachBlock)
{
    // Counts of lines that end a page with a full page, with a line alone
    // on the last page, and texts of many blocks.
    for (const int lines : {1, 4, 5, 6, 9, 10, 11, 14, 16, 23, 1500, 2001}) {
        SCOPED_TRACE(lines);
        // A new text for each count, since the lines would otherwise be put in front of those of
        // the previous round.
        text = std::make_shared<MQTelaText>(&undo, &listener);
        Paginate(lines);
        const std::int32_t pages = text->CountPages(true);
        // The page of every line start, read line by line.
        std::int32_t last = 0;
        // Steps from line start to line start. The loop stops at the text's end, or when a line's
        // end does not move on, without which it could go round forever.
        for (std::int32_t at = 0;;) {
            // The highest page seen is kept, an index from 0, so the count it is compared with is
            // one more.
            last = std::max(last, text->GetPageIndexAt(MQTextPosition(at), false));
            const std::int32_t next = text->LineRangeAt(at).end;
            if (next <= at || at >= text->GetTextLength())
                break;
            at = next;
        }
        EXPECT_EQ(pages, last + 1);
        // Goes past the last index on purpose: with three pages, 0 to 2 must be reached, and 3 and
        // 4 must be refused.
        for (std::int32_t page = 0; page <= pages + 1; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(text->RelayoutAll(page), page < pages);
        }
    }
}

// Without more layout the count is of the pages laid out so far: a long
// text laid out to its fourth page counts four, not the page its last,
// unlaid block would start on.
TEST_F(MQTelaTextDisplayTest, ThePagesLaidOutSoFarCountWithoutMoreLayout)
{
    Paginate(2001);
    // Index 3 is the fourth page. The text is long enough that layout to there leaves a part of it
    // waiting, which the next check makes sure of.
    ASSERT_TRUE(text->RelayoutAll(3));
    ASSERT_NE(text->GetFirstDirtyBlockEnd(), -1) << "the text's end is not laid out yet";
    const std::int32_t laidOut = text->CountPages(false);
    // The layout may run on past the page asked for, so at least four pages are expected and not
    // exactly four.
    EXPECT_GE(laidOut, 4);
    EXPECT_NE(text->GetFirstDirtyBlockEnd(), -1) << "counting laid out no more";
    const std::int32_t pages = text->CountPages(true);
    EXPECT_LT(laidOut, pages);
    // Once the whole text has been laid out, counting without layout gives the full number too.
    EXPECT_EQ(text->CountPages(false), pages);
}

// A block in the middle left to rebuild ends the blocks that are settled;
// those after it still hold the pages they reached, and count.
TEST_F(MQTelaTextDisplayTest, APageCountReachesPastABlockLeftToRebuild)
{
    Paginate(2001);
    const std::int32_t pages = text->CountPages(true);
    ASSERT_GT(pages, 4);
    // The middle lies well below the first page and well above the last, so there are laid-out
    // blocks on both sides of the one that is made to wait.
    const std::int32_t middle = text->GetTextLength() / 2;
    text->InvalidateRange(MQRangeSpec(middle, middle + 3));
    ASSERT_NE(text->GetFirstDirtyBlockEnd(), -1);
    // Counting without layout must not stop at the waiting block, or it would give about half the
    // pages.
    EXPECT_EQ(text->CountPages(false), pages);
    EXPECT_EQ(text->CountPages(true), pages);
}

// A page's range and the layout to a page pass the blocks laid out before
// it by halving and lay out from the first block waiting after an edit:
// asked in any order around edits that leave the blocks below waiting to
// move, they answer what a walk over the laid-out lines does.
TEST_F(MQTelaTextDisplayTest, PageRangesAndTheLayoutToAPageFollowEditsAboveWaitingBlocks)
{
    // Each page's range read from its lines, the text laid out to its end:
    // from its first line to the next page's, or from the last line to the
    // text's end for a page no line reaches.
    const auto linesRanges = [&](std::int32_t pages) {
        // The whole text is laid out first, so that page indexes and line ends read below are
        // final.
        text->CountPages(true);
        std::vector<std::int32_t> starts;
        std::vector<std::int32_t> onPage;
        // The text ends in a return: an empty line follows it.
        for (std::int32_t at = 0; at <= text->GetTextLength();) {
            starts.push_back(at);
            onPage.push_back(text->GetPageIndexAt(MQTextPosition(at), false));
            const std::int32_t next = text->LineRangeAt(at).end;
            if (next <= at)
                break;
            at = next;
        }
        std::vector<MQRange> ranges;
        for (std::int32_t page = 0; page < pages; ++page) {
            // Halving works here because pages never go back as the lines go down. With line
            // starts 0, 7 and 14 on pages 0, 0 and 1, page 0 gives 0 to 14 and page 1 gives 14 to
            // the end.
            const auto first = std::lower_bound(onPage.begin(), onPage.end(), page);
            // No line starts on this page, as for one past the end, so the range runs from the
            // last line's start to the text's end.
            if (first == onPage.end() || *first != page) {
                ranges.push_back(MQRange{starts.back(), text->GetTextLength()});
                continue;
            }
            const auto after = std::upper_bound(onPage.begin(), onPage.end(), page);
            ranges.push_back(MQRange{starts[static_cast<std::size_t>(first - onPage.begin())],
                                     after == onPage.end() ? text->GetTextLength()
                                                           : starts[static_cast<std::size_t>(after - onPage.begin())]});
        }
        return ranges;
    };
    struct Edit {
        const char* name;
        int line; // where the edit starts
        int removed; // lines
        const char* inserted;
        bool downwards; // the pages asked for from the first on
    };
    const Edit edits[] = {
        {"linesInsertedAskedDownwards", 2500, 0, "Extra one\rExtra two\rExtra three\r", true},
        {"linesInsertedAskedUpwards", 2500, 0, "Extra one\rExtra two\rExtra three\r", false},
        {"linesRemovedNearTheTop", 40, 30, "", true},
        {"aLineLongerInTheLastBlock", 5900, 0, "longer ", false},
        {"nothingChanged", 0, 0, "", true},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        text = std::make_shared<MQTelaText>(&undo, &listener);
        constexpr int kLines = 6000;
        Paginate(kLines);
        // Past the last page by two, whatever the edit does to the count.
        const std::int32_t pages = text->CountPages(true) + 3;
        std::int32_t at = 0;
        for (int i = 0; i < edit.line; ++i)
            at += static_cast<std::int32_t>(("Line " + std::to_string(i) + "\r").size());
        // Moves on by one line at a time. With nothing to remove it stays at the start of the
        // edit, and the edit becomes a plain insert.
        std::int32_t removedEnd = at;
        for (int i = 0; i < edit.removed; ++i)
            removedEnd = text->LineRangeAt(removedEnd).end;
        if (removedEnd > at || edit.inserted[0] != 0)
            text->InsertTextAt(MQString(edit.inserted), MQRangeSpec(at, removedEnd), true, 0);
        // Asked before the rest is laid out: the blocks below the edit wait.
        EXPECT_EQ(text->GetFirstDirtyBlockEnd() >= 0, removedEnd > at || edit.inserted[0] != 0);
        std::vector<MQRange> asked(static_cast<std::size_t>(pages));
        std::vector<bool> reached(static_cast<std::size_t>(pages));
        for (std::int32_t i = 0; i < pages; ++i) {
            // Upwards, the last page is asked for first, so the layout has to run through the
            // waiting blocks at once; downwards, it advances page by page.
            const std::int32_t page = edit.downwards ? i : pages - 1 - i;
            // The range is asked for before the layout to that page, so it cannot rely on that
            // call having done the work.
            asked[static_cast<std::size_t>(page)] = text->ResolveRange(MQPageRangeSpec(page));
            reached[static_cast<std::size_t>(page)] = text->RelayoutAll(page);
        }
        const std::int32_t laidOut = text->CountPages(true);
        // Taken after the questions, since reading the lines lays out the whole text and would
        // leave nothing waiting for them to deal with.
        const std::vector<MQRange> expected = linesRanges(pages);
        for (std::int32_t page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            // The answer given while blocks were still waiting must equal the one from the
            // finished layout, and so must the answer given now.
            EXPECT_EQ(asked[static_cast<std::size_t>(page)], expected[static_cast<std::size_t>(page)]);
            EXPECT_EQ(text->ResolveRange(MQPageRangeSpec(page)), expected[static_cast<std::size_t>(page)]);
            EXPECT_EQ(reached[static_cast<std::size_t>(page)], page < laidOut);
        }
    }
}

TEST_F(MQTelaTextDisplayTest, ParagraphsCountedAndDisplayAttributes)
{
    Fill("One\rTwo two\rThree");
    const std::uint32_t attributes = TeGetAttributes(text->GetEngineRef());
    EXPECT_EQ(text->CountParagraphs(), 3);
    // Counting switches an engine attribute on for the time it takes, and leaving it on would
    // change how the text behaves afterwards.
    EXPECT_EQ(TeGetAttributes(text->GetEngineRef()), attributes) << "counting is on only while counting";

    text->DeliverChangeFlags();
    // Flags gathered while the text was filled have just been delivered; clearing them here lets
    // the check below see those of the display switches alone.
    listener.flags = 0;
    text->SetShowInvisibles(true);
    EXPECT_TRUE(text->IsShowInvisibles());
    text->SetSmartQuotes(true);
    EXPECT_TRUE(text->IsSmartQuotes());
    text->SetCaretOff(true);
    EXPECT_TRUE(text->IsCaretOff());
    EXPECT_FALSE(text->IsBackgroundSuppressed());
    text->SetShowInvisibles(false);
    text->SetSmartQuotes(false);
    text->SetCaretOff(false);
    EXPECT_FALSE(text->IsShowInvisibles() || text->IsSmartQuotes() || text->IsCaretOff());
    text->DeliverChangeFlags();
    // Equality, not a test for one bit: switching these settings must report a change of
    // appearance and no change of content.
    EXPECT_EQ(listener.flags, kMQTextAppearance);

    text->SetPageGap(24);
    EXPECT_EQ(text->GetPageGap(), 24);
    EXPECT_EQ(text->GetPaintSurfaceRect(), kZeroRect) << "no view has given the text a surface";
}

TEST_F(MQTelaTextDisplayTest, AViewsSurfaceGivesTheViewAreaAndFlushesFlagsOfTheLastOne)
{
    std::string lines;
    for (int i = 0; i < 80; ++i)
        lines += "Line of text\r";
    Fill(lines);
    text->GetDocumentHeight();
    // The plain pointer is kept to read what the surface records. The paint surface made from it
    // is what the text is given, and the test deletes nothing itself.
    auto* first = new MQTestViewSurface(MQRect(0, 0, 300, 90), MQPoint(0, 0));
    const MQPaintSurface shown(first);
    text->SetPaintSurface(shown, false);
    EXPECT_TRUE(text->HasPaintSurface());
    EXPECT_EQ(text->GetPaintSurfaceRect(), MQRect(0, 0, 300, 90));
    EXPECT_EQ(text->GetVisibleRect(), MQRect(0, 0, 300, 90)) << "the view area is the surface's frame";
    EXPECT_EQ(text->GetVerticalUnit(), 32);
    EXPECT_EQ(text->GetHorizontalUnit(), 32);
    text->SetPageRect(MQRect(0, 0, 400, 300));
    EXPECT_EQ(text->GetVisibleRect(), MQRect(0, 0, 300, 90)) << "the page no longer moves the view";

    text->SetScale(1500);
    // The width is the page's 400 times 1.5. The height is the surface's 90, not the 450 that the
    // page's own height would give.
    EXPECT_EQ(text->GetPageRectInView(), MQRect(0, 0, 600, 90)) << "scaled, as high as the surface";
    text->SetScale(1000);
    Posts aboutToDraw(MQNotificationNames::kTextAboutToDraw);
    text->PostTextAboutToDraw();
    EXPECT_EQ(aboutToDraw.count, 1);

    text->InvalidateView();
    ASSERT_EQ(first->invalidated.size(), 1u);
    // The whole view is invalidated as one rectangle, its frame.
    EXPECT_EQ(first->invalidated[0], MQRect(0, 0, 300, 90));

    text->ScrollByUnits(0, 3);
    EXPECT_EQ(text->GetPaintSurface().GetOrigin(), text->GetScrollValues()) << "the surface follows the scroll";

    // Flags gathered while one surface showed the text reach the listener
    // before those of the next.
    text->DeliverChangeFlags();
    listener.flags = 0;
    // The flag is held back here: the listener must hear nothing until a delivery or until the
    // text is shown on another surface.
    text->NotifyTextChanged(kMQTextContentChanged, 0);
    EXPECT_EQ(listener.flags, 0u);
    const MQPaintSurface other(new MQTestViewSurface(MQRect(0, 0, 300, 90), MQPoint(0, 2)));
    text->SetPaintSurface(other, false);
    EXPECT_EQ(text->GetScrollValues().y, 2) << "the text scrolls to the new surface's position";
    text->NotifyTextChanged(kMQTextScrolled, 0);
    // The content flag belongs to the earlier surface and has been passed on by itself; the scroll
    // flag came with the new surface and still waits for the delivery below.
    EXPECT_EQ(listener.flags, kMQTextContentChanged);
    text->DeliverChangeFlags();
    EXPECT_EQ(listener.flags, kMQTextContentChanged | kMQTextScrolled);
}

TEST_F(MQTelaTextDisplayTest, AViewsSurfaceFitsOrCentresThePageAsTheTextsDataAsks)
{
    struct Case {
        const char* name;
        bool fitWidth;
        bool centre;
        std::int32_t scale;
        MQRect page;
        MQRect expected;
    };
    // The surface is 600 by 90.
    const Case cases[] = {
        {"neither flag leaves the page", false, false, 1000, MQRect(40, 7, 400, 300), MQRect(40, 7, 400, 300)},
        {"a narrower page is centred", false, true, 1000, MQRect(0, 7, 400, 300), MQRect(100, 7, 400, 300)},
        {"centred in the unscaled width", false, true, 500, MQRect(0, 7, 400, 300), MQRect(400, 7, 400, 300)},
        {"a page wider when scaled goes to the left", false, true, 2000, MQRect(50, 7, 400, 300),
         MQRect(0, 7, 400, 300)},
        {"a page as wide as the view goes to the left", false, true, 1000, MQRect(30, 7, 600, 300),
         MQRect(0, 7, 600, 300)},
        {"a page as wide as the view at the left stays", false, true, 1000, MQRect(0, 7, 600, 300),
         MQRect(0, 7, 600, 300)},
        {"fit width takes the surface", true, false, 1000, MQRect(40, 7, 400, 300), MQRect(0, 0, 600, 90)},
        {"fit width then centre", true, true, 2000, MQRect(40, 7, 400, 300), MQRect(0, 0, 600, 90)},
    };
    text->SetPageRect(MQRect(40, 7, 400, 300));
    text->GetData().SetCenterPage(true);
    text->FitPageToView();
    // Centring needs a width to centre in, so without a surface the page must stay where it is,
    // even though the flag is set.
    EXPECT_EQ(text->GetPageRect(), MQRect(40, 7, 400, 300)) << "no view: no width to centre in";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->GetData().SetFitPageWidth(c.fitWidth);
        text->GetData().SetCenterPage(c.centre);
        text->SetScale(c.scale);
        // Flags, scale and page are set before the surface, because giving the text its surface is
        // the step that fits or centres the page.
        text->SetPageRect(c.page);
        text->SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 600, 90), MQPoint(0, 0))), true);
        // Centring works in the text's units: at 500 the surface is 600 / 0.5 = 1200 wide, so a
        // page of 400 goes to (1200 - 400) / 2 = 400. At 2000 it is just 300 wide, less than the
        // page, which goes to 0. Fitting takes the surface's 600 by 90 at either scale.
        EXPECT_EQ(text->GetPageRect(), c.expected);
        EXPECT_EQ(text->GetScale(), c.scale);
    }
    // Asked again once the page changed.
    text->GetData().SetFitPageWidth(false);
    text->GetData().SetCenterPage(true);
    text->SetScale(1000);
    text->SetPageRect(MQRect(0, 7, 200, 300));
    text->FitPageToView();
    // (600 - 200) / 2 = 200. The top stays at 7, as centring moves the page sideways only.
    EXPECT_EQ(text->GetPageRect(), MQRect(200, 7, 200, 300));
}

// A floating window's text follows its view's width and, with its scroller
// option off, takes no sideways scroll but still scrolls down; neither is
// stored with the text, so a copy written back carries neither.
TEST_F(MQTelaTextDisplayTest, AFloatingWindowsTextFitsItsViewAndKeepsScrollingDown)
{
    text->SetPageRect(MQRect(40, 7, 2000, 300));
    text->SetFloatingWindowText(true);
    EXPECT_EQ(text->GetPageRect(), MQRect(40, 7, 2000, 300)) << "no view: no width to fit";
    // Kept to show below that two changes of page width, made to follow the view, do not mark the
    // text as changed.
    const std::int32_t changes = TeGetChangeCount(text->GetEngineRef());
    text->SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 600, 90), MQPoint(0, 0))), true);
    EXPECT_EQ(text->GetPageRect(), MQRect(0, 0, 600, 90));
    text->SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 300, 90), MQPoint(0, 0))), true);
    EXPECT_EQ(text->GetPageRect().size.width, 300) << "a resized view";
    EXPECT_EQ(TeGetChangeCount(text->GetEngineRef()), changes) << "following the view is no edit";
    EXPECT_TRUE(text->CanScrollHorizontally());
    text->SetScrollerOption(false);
    EXPECT_FALSE(text->CanScrollHorizontally());
    EXPECT_TRUE(text->CanScrollVertically());
    // The page follows the view because the text belongs to a floating window. The fit flag in its
    // data stays off, so there is nothing of it to be stored.
    EXPECT_FALSE(text->GetData().IsFitPageWidth());

    MQTelaText copy(nullptr, nullptr);
    // Neither the floating window setting nor the scroller option is carried over, so the copy
    // scrolls sideways again.
    copy.Assign(*text);
    EXPECT_FALSE(copy.IsFloatingWindowText());
    EXPECT_TRUE(copy.CanScrollHorizontally());
    EXPECT_FALSE(copy.GetData().IsFitPageWidth());
    text->SetFloatingWindowText(false);
    text->SetScrollerOption(true);
    EXPECT_TRUE(text->CanScrollHorizontally());
}

TEST_F(MQTelaTextDisplayTest, TheScrollingPartForwardsAndAnnounces)
{
    FillTallerThanThePage();
    // The calls go through the base interface, as a scroll bar's would, to check that they arrive
    // at the scroller inside the text.
    MQScrollable& scrollable = *text;
    Posts scrolled(MQNotificationNames::kScrollPositionChanged);

    scrollable.ScrollByUnits(0, 3);
    EXPECT_EQ(scrolled.count, 1);
    EXPECT_GT(text->GetScroller().GetScrollPosition().y, 0);
    EXPECT_EQ(scrollable.GetScrollValues(), text->GetScroller().GetScrollValues());
    text->DeliverChangeFlags();
    EXPECT_EQ(listener.flags & kMQTextScrolled, kMQTextScrolled);

    // Moves the view as the ordinary form does but without the notification, so the count stays at
    // 1.
    text->ScrollByUnitsQuietly(0, 3);
    EXPECT_EQ(scrolled.count, 1) << "the quiet form posts nothing";
    const std::int32_t before = text->GetViewOrigin().y;
    // The amounts are added to where the view stands: the origin ends up 10 below its earlier
    // place, not at 10.
    scrollable.ScrollTo(0, 10);
    EXPECT_EQ(text->GetViewOrigin().y, before + 10);
    EXPECT_EQ(scrolled.count, 2);

    EXPECT_TRUE(scrollable.SetScrollVertically(false));
    EXPECT_FALSE(text->GetScroller().CanScrollVertically()) << "the switch lives in the record";
    EXPECT_TRUE(scrollable.SetScrollVertically(true));
}

// After an edit the view is pinned to the text's new end only when it lies
// past it; otherwise nothing moves and no scroll is announced.
TEST_F(MQTelaTextDisplayTest, AnEditPinsTheViewOnlyWhenItLeavesTheViewPastTheText)
{
    struct Case {
        const char* name;
        std::function<void(MQTelaText&)> edit;
        bool moves;
    };
    const Case cases[] = {
        {"a character typed", [](MQTelaText& t) { t.InsertText(MQString("x"), MQRangeSpec(0)); }, false},
        {"most lines deleted", [](MQTelaText& t) { t.DeleteRanges(MQRangeSpec(13, t.GetTextLength())); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new text with the fixture's own set-up, since the first case has changed and
        // scrolled the old one.
        SetUp();
        FillTallerThanThePage();
        // Down to the end, a few lines at a time as the scroll bar goes.
        for (int i = 0; i < 100; ++i)
            text->ScrollByUnits(0, 3);
        const std::int32_t bottom = text->GetScroller().GetScrollPosition().y;
        ASSERT_GT(bottom, 0);
        const bool caretShown = TeIsCaretShown(text->GetEngineRef());
        // Made after the scrolling down, so the count holds just what the edit and the check after
        // it cause.
        Posts scrolled(MQNotificationNames::kScrollPositionChanged);
        c.edit(*text);
        // The check for a view past the text's end runs when this notification arrives, so the
        // test posts it itself. The text is passed as its MQTextInterface, whose address can
        // differ from that of the whole object.
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kCheckMaxScrollChanged,
                                                             static_cast<MQTextInterface*>(text.get()));
        const std::int32_t now = text->GetScroller().GetScrollPosition().y;
        std::int32_t maxH = 0;
        std::int32_t maxV = 0;
        TeGetScrollLimits(text->GetEngineRef(), &maxH, &maxV);
        // The limit can fall below zero when the text is shorter than the page, and the view then
        // belongs at 0.
        EXPECT_LE(now, std::max(maxV, 0));
        EXPECT_EQ(now != bottom, c.moves);
        EXPECT_EQ(scrolled.count > 0, c.moves);
        // Moving the view may hide the caret for a while, but it has to be left as it was found.
        EXPECT_EQ(TeIsCaretShown(text->GetEngineRef()), caretShown);
    }
}

TEST_F(MQTelaTextDisplayTest, DeactivatorsHideTheCaretAndRestoreTheOuterState)
{
    Fill("Caret here");
    const TeMemRef record = text->GetEngineRef();
    // The caret is put in a known state, so that its return after the deactivators have gone can
    // be told from its never having been hidden.
    TeDrawCursor(record, kTeCaretShow);
    ASSERT_TRUE(TeIsCaretShown(record));
    {
        MQTelaDeactivator outer(*text);
        EXPECT_FALSE(TeIsCaretShown(record));
        EXPECT_NE(TeGetScrollFlags(record) & kTeScrollNoCaret, 0u);
        {
            MQTelaDeactivator inner(*text);
            EXPECT_NE(TeGetScrollFlags(record) & kTeScrollNoCaret, 0u);
        }
        // The inner object found the flag already set and puts back what it found, so its end does
        // not bring the caret out while the outer one still lives.
        EXPECT_NE(TeGetScrollFlags(record) & kTeScrollNoCaret, 0u) << "the outer one still holds it";
        EXPECT_FALSE(TeIsCaretShown(record));
    }
    EXPECT_EQ(TeGetScrollFlags(record) & kTeScrollNoCaret, 0u);
    EXPECT_TRUE(TeIsCaretShown(record));

    // The counterpart: a deactivator restores the earlier state and does not simply show the
    // caret, which would make one appear that was hidden before.
    TeDrawCursor(record, kTeCaretHide);
    {
        MQTelaDeactivator hidden(*text);
    }
    EXPECT_FALSE(TeIsCaretShown(record)) << "a hidden caret stays hidden";
}

class Pane : public MQSocket<MQTelaText> {
public:
    // Counts the calls after the base class has done its work. A call with an empty pointer counts
    // as well, since that is how a pane hears that its text has gone.
    void Plug(const std::shared_ptr<MQTelaText>& object) override
    {
        MQSocket<MQTelaText>::Plug(object);
        ++plugs;
    }
    int plugs = 0;
};

TEST_F(MQTelaTextDisplayTest, PanesArePluggedIntoATextAndLeftEmptyWhenItGoes)
{
    Pane first;
    auto second = std::make_unique<Pane>();
    first.Plug(text);
    second->Plug(text);
    EXPECT_TRUE(first.IsPlugged());
    EXPECT_EQ(first.Lock(), text);
    EXPECT_EQ(text->GetSocketCount(), 2u);

    second.reset();
    EXPECT_EQ(text->GetSocketCount(), 1u) << "a pane that goes first takes itself off";
    const MQTelaText copy(*text);
    EXPECT_FALSE(copy.HasSockets()) << "a copy is shown nowhere";

    // The panes do not keep the text alive: this releases the fixture's hold, and the text goes
    // while the first pane is still there.
    text.reset();
    EXPECT_EQ(first.Lock(), nullptr);
    EXPECT_FALSE(first.IsPlugged());
    // One call for plugging the text in and one, with nothing, when it went.
    EXPECT_EQ(first.plugs, 2) << "told once when the text went";
}

TEST_F(MQTelaTextDisplayTest, FailuresAtTheEventLoopAreReportedNotThrown)
{
    std::vector<std::string> reports;
    // The reporter is shared by all texts and refers to a local list here, so it has to be taken
    // off again before the test ends.
    MQTelaText::SetFailureReporter([&](const std::string& what) { reports.push_back(what); });
    struct Case {
        const char* name;
        std::function<void()> work;
        const char* report;
    };
    const Case cases[] = {
        {"engine failure", [] { throw TeFailure(-108); }, "text engine failure -108"},
        {"program failure", [] { throw MQException("the file is damaged"); }, "the file is damaged"},
        {"standard failure", [] { throw std::runtime_error("no undo here"); }, "no undo here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Starts as true, so the false checked below can come from nowhere but the guarded call.
        bool ran = true;
        // Three unrelated exception types have to end here. An engine failure carries a number,
        // which the report puts into words, while the other two pass on their own message.
        EXPECT_NO_THROW(ran = MQTelaText::RunGuarded(c.work));
        EXPECT_FALSE(ran);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.report);
    }
    reports.clear();
    // Work that does not fail answers true and reports nothing.
    EXPECT_TRUE(MQTelaText::RunGuarded([] {}));
    EXPECT_NO_THROW(text->BlinkCaret());
    EXPECT_TRUE(reports.empty());
    MQTelaText::SetFailureReporter({});
}

// Throws an engine failure on demand while a range is being processed, so that a test can see what
// becomes of a failure in the periodic work.
class FailingProcessor : public MQTextProcessor {
public:
    explicit FailingProcessor(MQTextInterface* text) : MQTextProcessor(text, true) {}

protected:
    void ProcessRange(MQRange& range, std::vector<MQRange>&) override
    {
        worked.push_back(range);
        if (fail)
            throw TeFailure(-108);
    }

public:
    std::vector<MQRange> worked;
    bool fail = false;
};

TEST_F(MQTelaTextDisplayTest, ProcessorsWorkTheWholeTextAfterAReadAndReportFailures)
{
    Fill("Words to read back");
    MQMemObject memory;
    {
        MQOStream out(memory);
        text->Write(out);
    }
    // Made before the text is read back, as the region checked below comes from the processor
    // hearing of that read.
    FailingProcessor processor(text.get());
    processor.SetEnabled(true);
    processor.SetVisibleOnly(false);
    {
        MQIStream in(memory);
        text->Read(in);
    }
    // One range over the whole text and not a list of pieces: nothing worked out before the read
    // still holds.
    EXPECT_EQ(processor.GetRegion().size(), 1u);
    EXPECT_EQ(processor.GetRegion()[0], (MQRange{0, text->GetTextLength()})) << "a read text is new throughout";

    std::vector<std::string> reports;
    MQTelaText::SetFailureReporter([&](const std::string& what) { reports.push_back(what); });
    processor.fail = true;
    // The periodic action is called directly, as a timer would do it. The failure must end up as
    // one report and not reach the caller, which has nobody to catch it.
    EXPECT_NO_THROW(processor.DoPeriodicAction());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "text engine failure -108");
    // The reporter refers to the local list, so it is removed before that list goes.
    MQTelaText::SetFailureReporter({});
}

TEST_F(MQTelaTextDisplayTest, UndoGroupsAreNamedByTheirKindOfChange)
{
    // The shipped "Core" list, as the application loads it.
    MQStringResourceMgr strings;
    const std::string folder = (std::filesystem::path(MQ_SOURCE_DIR) / "resources" / "Data" / "Resources").native();
    // The folder is read from the source tree, so the names are checked against the real resource
    // and a change of wording or order there shows up here.
    strings.LoadFolder(MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(folder + "/")));
    struct Case {
        std::int32_t type;
        const char* name;
    };
    const Case cases[] = {{1, "Typing"}, {2, "Typing"},  {3, "Typing"},   {4, "Paste"},   {5, "Font"},
                          {6, "Size"},   {7, "Style"},   {8, "Alignment"}, {9, "Spacing"}, {10, "Leading"},
                          {11, "Clear"}, {15, "Color"},  {16, "Change"},  {23, "New Tab"}, {24, "Remove Tab"},
                          {25, "Move Tab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind of change is first mapped to an entry of the list and then looked up. Several
        // kinds may share a name: 1, 2 and 3 are all "Typing".
        EXPECT_EQ(strings.GetString(MQNamedId("Core", MQTelaUndo::NameEntryOf(c.type))), c.name);
    }
    // Kind 18 has no entry, for which the mapping answers -1, so the title set by the caller is
    // the one to be shown.
    MQTelaUndo replace(18, text.get());
    replace.SetTitle("Replace Word");
    EXPECT_EQ(std::string(replace.GetTitle().c_str()), "Replace Word") << "other kinds keep their own title";
    EXPECT_EQ(MQTelaUndo::NameEntryOf(18), -1);
}

} // namespace
