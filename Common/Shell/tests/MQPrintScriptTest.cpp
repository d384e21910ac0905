// Which pages of a script print, in which order, and what printing gives
// back when it ends, also after a failure.
#include "Common/Framework/MQNullPrintContextImp.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQPrintScript.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using MQScriptPrintOrder::kTitlePage;
using MQScriptPrintOrder::PagesToPrint;

// Checks PagesToPrint as a table of inputs and expected orders. Results are zero-based indices
// while odd and even go by printed page numbers, so the odd pages 1, 3, 5 come back as 0, 2, 4.
// Going backwards reverses the whole list, title page included.
TEST(ScriptPrintOrder, WhichPagesBackwardsAndTheTitlePage)
{
    struct Case {
        const char* name;
        int pages;
        // 0 takes all pages, 1 the odd ones and 2 the even ones.
        int which;
        bool backwards;
        bool title;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"all", 3, 0, false, false, {0, 1, 2}},
        {"odd of five: pages 1, 3, 5", 5, 1, false, false, {0, 2, 4}},
        {"even of five: pages 2, 4", 5, 2, false, false, {1, 3}},
        {"backwards with the title page last", 5, 0, true, true, {4, 3, 2, 1, 0, kTitlePage}},
        {"forward with the title page first", 2, 0, false, true, {kTitlePage, 0, 1}},
        {"even pages backwards", 5, 2, true, false, {3, 1}},
        {"no page left prints no title page either", 1, 2, false, true, {}},
        {"an empty script", 0, 0, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PagesToPrint(c.pages, c.which, c.backwards, c.title), c.order);
    }
    // Odd and even go by a page's own number, not by its place among the pages kept. Of six pages
    // the odd ones are 0, 2, 4, and the filter drops 2, leaving 0, 4; renumbering the kept pages
    // would give 0, 3, 5.
    EXPECT_EQ(PagesToPrint(6, 1, false, false, [](int index) { return index != 2; }), (std::vector<int>{0, 4}))
        << "the revision and character filters come first";
}

// Pages begun and ended, for a job that always starts.
class CountingContext : public MQNullPrintContextImp {
public:
    explicit CountingContext(int* pages) : mPages(pages) {}
    bool BeginDocument(const MQString&) override { return true; }
    bool EndDocument() override { return true; }
    void EndPage() override { ++*mPages; }

private:
    // Borrowed from the test, whose counter is declared before the job and so outlives it.
    int* mPages;
};

TEST(ScriptPrintJob, PrintsTheOrderAndGivesTheAlternatesBackAlsoAfterAFailure)
{
    MQTestDialogFactory& dialogs = MQTestDialogFactory::Install();
    // Turned on first, since only then can the test see it go off while drawing and come back
    // afterwards.
    MQAppPrefs::Get().SetAltsShown(true);
    struct Case {
        const char* name;
        std::vector<int> order;
        // The page at which drawing throws; -99 matches no page in these orders.
        int failAt;
        std::vector<int> drawn;
        bool printed;
        int alerts;
    };
    const Case cases[] = {
        {"every page", {kTitlePage, 0, 1}, -99, {kTitlePage, 0, 1}, true, 0},
        {"a page that fails ends the job", {0, 1, 2}, 1, {0}, false, 1},
        {"nothing to print", {}, -99, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.alerts.clear();
        int pages = 0;
        std::vector<int> drawn;
        std::vector<bool> altsWhileDrawing;
        // The callback notes the setting first, then may throw, and records the page last. With
        // failAt 1 and order 0, 1, 2 the setting is noted twice, but drawn holds only 0 and page 2
        // is not reached.
        MQPrintScript job(MQPrintContext(std::make_unique<CountingContext>(&pages)), "Pilot", nullptr, c.order,
                          [&](int page) {
                              altsWhileDrawing.push_back(MQAppPrefs::Get().GetAltsShown());
                              if (page == c.failAt)
                                  throw std::runtime_error("no ink");
                              drawn.push_back(page);
                          });
        // Print must catch the callback's exception itself and return false; an empty order counts
        // as success.
        EXPECT_EQ(job.Print(), c.printed);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(static_cast<int>(dialogs.alerts.size()), c.alerts);
        if (c.alerts > 0) {
            // The alert carries a general message, not the exception's own "no ink".
            EXPECT_EQ(dialogs.alerts.front().message, "An unknown printing error has occurred.");
        }
        for (bool shown : altsWhileDrawing)
            EXPECT_FALSE(shown) << "alternates are not printed";
        // Checked after every case, so each one also starts with the setting on.
        EXPECT_TRUE(MQAppPrefs::Get().GetAltsShown()) << "the setting comes back";
    }
    MQDialogFactory::DeleteInstance();
}

} // namespace
