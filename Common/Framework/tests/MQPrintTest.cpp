// The print loop, print areas and their cache, specifications, managers and
// sessions, and PDF export over the factories, with recording platform
// objects.
#include "DocumentTestSupport.h"
#include "MQTestDialogFactory.h"

#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQNullPrintSpecImp.h"
#include "Common/Framework/MQPDFExport.h"
#include "Common/Framework/MQPDFFactory.h"
#include "Common/Framework/MQPrintAreaImp.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintMgr.h"
#include "Common/Framework/MQPrintObject.h"
#include "Common/Framework/MQPrintSessionImp.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using doctest::TestPlatformDocument;

// Every call as a line of the shared log.
class RecordingContext : public MQPrintContextImp {
public:
    // The log is held by reference, not copied, so its owner must outlive the calls made on this
    // context.
    explicit RecordingContext(std::vector<std::string>& log) : mLog(log) {}

    bool BeginDocument(const MQString& name) override
    {
        mLog.push_back("begin document " + name.str());
        return beginResult;
    }
    bool EndDocument() override
    {
        mLog.push_back("end document");
        return endResult;
    }
    void BeginPage() override { mLog.push_back("begin page"); }
    void EndPage() override { mLog.push_back("end page"); }
    // Throwing makes an attempt to draw show up at once, as there is no platform graphics to hand
    // out here.
    MQGraphics GetGraphics() override { throw std::logic_error("no graphics in core tests"); }
    MQRect GetPageRect() override { return paper; }
    MQRect GetPaperRect() override { return paper; }
    MQPoint GetPageOrigin() override { return {18, 29}; }
    void SetPaperSize(const MQRect& rect) override { mLog.push_back("paper " + std::to_string(rect.size.width)); }
    bool IsFileOrPreview() override { return true; }
    // The keep flag goes into the log only; the answer is finishResult whether the output is kept
    // or dropped.
    bool FinishOutput(bool keep) override
    {
        mLog.push_back(keep ? "finish keep" : "finish drop");
        return finishResult;
    }
    MQString GetFailure() const override { return failure; }

    // These stay public and changeable because a test sets them through a raw pointer after a
    // context handle has taken ownership.
    bool beginResult = true;
    bool endResult = true;
    bool finishResult = true;
    MQString failure;
    // The origin is deliberately not zero: a caller that has to move the paper to the origin would
    // otherwise give the same result as one that does not.
    MQRect paper{10, 20, 500, 700};

private:
    std::vector<std::string>& mLog;
};

// Prints pages until the last; may throw on one page.
class CountingPrintObject : public MQPrintObject {
public:
    // Page indexes start at 0, so the default throwOn of -1 matches no page and the job runs to
    // its end.
    CountingPrintObject(const MQPrintContext& context, std::vector<std::string>& log, int pages, int throwOn = -1)
        : MQPrintObject(context, "Job"), mLog(log), mPages(pages), mThrowOn(throwOn)
    {
    }

protected:
    void WillPrint() override { mLog.push_back("will print"); }
    void DidPrint() override { mLog.push_back("did print"); }
    // The answer true means that this was the last page. With 3 pages, index 1 gives 2 >= 3,
    // false, and index 2 gives 3 >= 3, true. The throw comes before the log line, so a failing
    // page leaves its "begin page" in the log but no "page N".
    bool PrintPage(int index) override
    {
        if (index == mThrowOn)
            throw std::runtime_error("page failed");
        mLog.push_back("page " + std::to_string(index));
        return index + 1 >= mPages;
    }
    MQString GetDocumentName() override { return "Script"; }
    int GetPageCount() override { return mPages; }

private:
    std::vector<std::string>& mLog;
    int mPages;
    int mThrowOn;
};

// The dialog factory owns the log, and the context and the print job write to the same one. The
// order of progress, page and document calls can therefore be compared as a single list.
class MQPrintObjectTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, as the handle owns the implementation afterwards
    // and the tests still need to change its results.
    MQPrintObjectTest() : dialogs(MQTestDialogFactory::Install())
    {
        auto imp = std::make_unique<RecordingContext>(dialogs.log);
        recorder = imp.get();
        context = MQPrintContext(std::move(imp));
    }
    // The factory is a global instance, so it is removed here to keep it out of the next test. The
    // context member is destroyed after this body, so RecordingContext must not write to the log
    // while it is being destroyed.
    ~MQPrintObjectTest() override { MQDialogFactory::DeleteInstance(); }

    // Gives the log line expected when the progress opens. The caption is looked up in the string
    // resources instead of being spelled out, and the name is the one from GetDocumentName,
    // "Script", while BeginDocument receives the job's own name, "Job".
    std::string Opened(int pages) const
    {
        return "open " + MQStringResource(65028).GetString() + " Script " + std::to_string(pages);
    }

    MQTestDialogFactory& dialogs;
    RecordingContext* recorder = nullptr;
    MQPrintContext context;
};

TEST_F(MQPrintObjectTest, APrintObjectThatEndsOnItsFirstPagePrintsOnePage)
{
    CountingPrintObject job(context, dialogs.log, 1);
    EXPECT_TRUE(job.PrintDocument());
    // The order matters as much as the content: the document begins before the progress opens, the
    // progress value follows the end of the page, and the progress closes before DidPrint and
    // EndDocument run.
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"begin document Job", Opened(1), "will print", "begin page",
                                                     "page 0", "end page", "value 1", "close", "did print",
                                                     "end document"}));
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(MQPrintObjectTest, AFailingPageEndsTheLoopWithOneAlertAndTheDocumentIsStillEnded)
{
    // Five pages are promised and the page with index 2 throws, so two pages are complete when the
    // loop stops.
    CountingPrintObject job(context, dialogs.log, 5, 2);
    EXPECT_FALSE(job.PrintDocument());
    // The third "begin page" has no "end page" after it, since the throw leaves the page open.
    // Closing the progress, DidPrint and EndDocument still run, so set-up done in WillPrint can be
    // undone on failure too.
    EXPECT_EQ(dialogs.log,
              (std::vector<std::string>{"begin document Job", Opened(5), "will print", "begin page", "page 0",
                                        "end page", "value 1", "begin page", "page 1", "end page", "value 2",
                                        "begin page", "close", "did print", "end document"}));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // The text of the exception, "page failed", does not reach the user: the alert carries the
    // general message and no informative text.
    EXPECT_EQ(dialogs.alerts[0].message, "An unknown printing error has occurred.");
    EXPECT_EQ(dialogs.alerts[0].informative, "");
    EXPECT_EQ(dialogs.alerts[0].buttonSet, kMQButtonsOK);
    EXPECT_EQ(dialogs.alerts[0].owner, nullptr);
}

TEST_F(MQPrintObjectTest, TheJobAnswersWhatReallyHappened)
{
    // The line count tells how far the job came. A full run over one page logs 10 lines, as in the
    // one-page test above, and a refused BeginDocument logs only itself.
    struct Case {
        const char* name;
        bool begins;
        bool ends;
        bool printed;
        std::size_t logLines;
    };
    const Case cases[] = {
        {"printed", true, true, true, 10},
        // Nothing is drawn and the progress never opens.
        {"didNotBegin", false, true, false, 1},
        {"didNotEnd", true, false, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the fixture and would otherwise add up over the cases.
        dialogs.log.clear();
        recorder->beginResult = c.begins;
        recorder->endResult = c.ends;
        CountingPrintObject job(context, dialogs.log, 1);
        // A failing EndDocument makes the whole job fail although its page was printed, so the
        // answer cannot be taken from the page loop alone.
        EXPECT_EQ(job.PrintDocument(), c.printed);
        EXPECT_EQ(dialogs.log.size(), c.logLines);
    }
}

TEST_F(MQPrintObjectTest, TheContextHandleGivesThePaperSizeAtTheOrigin)
{
    // GetPaperSize keeps the size of the recorder's paper, 500 by 700, but replaces its origin 10,
    // 20 with 0, 0; GetPageRect passes the origin on.
    EXPECT_EQ(context.GetPaperSize(), MQRect(0, 0, 500, 700));
    EXPECT_EQ(context.GetPageRect(), MQRect(10, 20, 500, 700));
    EXPECT_TRUE(context.IsFileOrPreview());
    // Copying the handle shares the implementation, so both copies talk to the same print job.
    MQPrintContext copy = context;
    EXPECT_EQ(copy.GetImp(), context.GetImp());
}

TEST(MQPrintSpecTest, TheNullSpecificationPrintsNothing)
{
    // A specification made without an implementation gets the null one, so GetImp can be used
    // without a check for null.
    MQPrintSpec spec;
    EXPECT_NE(dynamic_cast<MQNullPrintSpecImp*>(spec.GetImp()), nullptr);
    EXPECT_EQ(spec.GetPageRangeText().str(), "");
    spec.SetPageRangeText("3-7");
    MQPrintSpec copy = spec;
    EXPECT_EQ(copy.GetPageRangeText().str(), "3-7"); // copies share the text
    // There is nothing to read back from these two; they only have to be accepted by a
    // specification without a platform.
    spec.SetLandscape();
    spec.SetPaperSize(4, 6);

    // The null context answers false or an empty rectangle to each question, so callers see a job
    // that cannot begin and need no special case.
    MQPrintContext context = spec.CreatePrintContext();
    EXPECT_FALSE(context.BeginDocument("Job"));
    EXPECT_FALSE(context.EndDocument());
    EXPECT_EQ(context.GetPageRect(), kZeroRect);
    EXPECT_EQ(context.GetPaperSize(), kZeroRect);
    EXPECT_EQ(context.GetPageOrigin(), kZeroPoint);
    EXPECT_FALSE(context.IsFileOrPreview());
    EXPECT_FALSE(context.FinishOutput());

    std::vector<std::string> log;
    CountingPrintObject job(context, log, 3);
    // BeginDocument answers false, so the job stops before WillPrint and the log stays empty.
    EXPECT_FALSE(job.PrintDocument());
    EXPECT_TRUE(log.empty());

    TestPlatformDocument document;
    EXPECT_NE(dynamic_cast<MQNullPrintSpecImp*>(document.GetPrintSpec().GetImp()), nullptr);
}

// A platform whose default page set-up is given by the test; it counts the
// sessions that are open.
class TestPrintArea : public MQPrintAreaImp {
public:
    // GetFilledCache calls Refresh on this object when the cache is not valid and gives back the
    // cache, so repeated reads cost one refresh.
    MQRect GetPaperRect() override { return GetFilledCache(this).paper; }
    MQRect GetInsetPaperRect() override { return Inset(GetPaperRect()); }
    // Four different numbers show that the rectangle came through unchanged and in the right
    // order.
    MQRect GetDocumentPageRect(MQPlatformDocument&) override { return {1, 2, 3, 4}; }
    int GetTopMargin(const MQPrintContext&) override { return 29; }
    int GetBottomMargin(const MQPrintContext&) override { return 30; }
    MQRect GetPaperRectFor(const MQPrintContext&) override { return {0, 0, 288, 432}; }
    MQRect GetInsetPaperRectFor(const MQPrintContext&) override { return Inset({0, 0, 288, 432}); }
    MQRect GetPageRectFor(const MQPrintContext&) override { return {0, 0, 288, 432}; }
    // Copies the page set-up chosen by the test into the cache and counts the call, so a test can
    // tell a cached answer from a fresh one.
    void Refresh() override
    {
        ++refreshes;
        GetCache().paper = paper;
        GetCache().page = page;
    }

    // Static, because the factory makes the print area itself and a test has no object to set
    // these on.
    static inline MQRect paper;
    static inline MQRect page;
    static inline int refreshes = 0;
};

// The lifetime of the object is the session: the counter goes up on construction and down on
// destruction, and the counter must outlive the session.
class TestSession : public MQPrintSessionImp {
public:
    explicit TestSession(int& open) : mOpen(open) { ++mOpen; }
    ~TestSession() override { --mOpen; }

private:
    int& mOpen;
};

class TestPrintFactory : public MQPrintFactory {
public:
    std::unique_ptr<MQPrintAreaImp> NewPrintArea() override { return std::make_unique<TestPrintArea>(); }
    MQPrintSpec NewDefaultPrintSpec() override { return MQPrintSpec(); }
    // Only a specification with a platform implementation gets a session. The null one gives a
    // null pointer, which the manager has to accept.
    std::unique_ptr<MQPrintSessionImp> NewPrintSession(const MQPrintSpec& spec) override
    {
        if (dynamic_cast<MQNullPrintSpecImp*>(spec.GetImp()))
            return nullptr;
        return std::make_unique<TestSession>(openSessions);
    }

    // Static, so it outlives each factory instance; a test that counts sessions sets it to 0
    // first.
    static inline int openSessions = 0;
};

class MQPrintAreaTest : public ::testing::Test {
protected:
    // The cache is shared by all MQPrintAreaInfo objects, so invalidating it through a temporary
    // is enough. The refresh counter is reset last, so that each test counts from 0.
    MQPrintAreaTest()
    {
        MQPrintFactory::SetInstance(std::make_unique<TestPrintFactory>());
        MQPrintAreaInfo().Invalidate();
        TestPrintArea::refreshes = 0;
    }
    // Invalidating here keeps this test's paper from being taken as valid by whatever reads the
    // shared cache next.
    ~MQPrintAreaTest() override
    {
        MQPrintAreaInfo().Invalidate();
        MQPrintFactory::DeleteInstance();
    }
};

TEST_F(MQPrintAreaTest, TheCacheIsFilledOnceFromTheDefaultPageSetUp)
{
    TestPrintArea::paper = {0, 0, 595, 842};
    TestPrintArea::page = {18, 29, 559, 784};
    MQPrintAreaInfo area;
    EXPECT_EQ(area.GetPaperRect(), MQRect(0, 0, 595, 842));
    // The inset is 36 on each side: 595 - 72 = 523 wide and 842 - 72 = 770 high.
    EXPECT_EQ(area.GetInsetRect(), MQRect(36, 36, 523, 770));
    // A second object reads the same cache, so the refresh count below is still 1.
    EXPECT_EQ(MQPrintAreaInfo().GetPageRect(), MQRect(18, 29, 559, 784));
    EXPECT_EQ(TestPrintArea::refreshes, 1);

    // Once computed, a new paper changes the paper and the inset only.
    area.SetPaperRect({0, 0, 300, 400});
    // The inset follows the new paper, 300 - 72 = 228 by 400 - 72 = 328, while the page rectangle
    // keeps its value from the last refresh.
    EXPECT_EQ(MQPrintAreaInfo().GetInsetRect(), MQRect(36, 36, 228, 328));
    EXPECT_EQ(area.GetPageRect(), MQRect(18, 29, 559, 784));
    EXPECT_EQ(TestPrintArea::refreshes, 1);

    // Invalidating also drops the paper set by hand: the next read refreshes from the default page
    // set-up and gives 595 by 842 again.
    area.Invalidate();
    EXPECT_EQ(area.GetPaperRect(), MQRect(0, 0, 595, 842));
    EXPECT_EQ(TestPrintArea::refreshes, 2);
}

// At 72 units to the inch the limit is 4 * 72 = 288. A width of 287 is replaced by Letter and 288
// itself is kept.
TEST_F(MQPrintAreaTest, APaperUnderFourInchesGivesLetterWithHalfInchMargins)
{
    struct Case {
        const char* name;
        int width;
        bool letter;
    };
    const Case cases[] = {{"narrow", 200, true}, {"justUnder", 287, true}, {"fourInches", 288, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrintArea::paper = {0, 0, c.width, 432};
        TestPrintArea::page = {0, 0, c.width, 432};
        MQPrintAreaInfo area;
        // Each case changes the static paper, which a cache still valid from the case before would
        // not notice.
        area.Invalidate();
        if (c.letter) {
            EXPECT_EQ(area.GetPaperRect(), MQRect(0, 0, 612, 792));
            EXPECT_EQ(area.GetInsetRect(), MQRect(36, 36, 540, 720));
            // The replacement covers the page as well: Letter less 36 on each side is 540 by 720,
            // not the page that the test supplied.
            EXPECT_EQ(area.GetPageRect(), MQRect(36, 36, 540, 720));
        } else {
            EXPECT_EQ(area.GetPaperRect(), MQRect(0, 0, 288, 432));
            EXPECT_EQ(area.GetInsetRect(), MQRect(36, 36, 216, 360));
        }
    }
}

TEST_F(MQPrintAreaTest, ContextFormsReachTheImplementationAndWithoutAFactoryLetterIsUsed)
{
    MQPrintAreaInfo area;
    MQPrintContext context;
    EXPECT_EQ(area.GetTopMargin(context), 29);
    EXPECT_EQ(area.GetBottomMargin(context), 30);
    // The context form insets the paper of the context, 288 by 432, and not the cached default
    // paper.
    EXPECT_EQ(area.GetInsetRectFor(context), MQRect(36, 36, 216, 360));
    TestPlatformDocument document;
    EXPECT_EQ(area.GetDocumentPageRect(document), MQRect(1, 2, 3, 4));

    // From here on there is no factory to ask. The fixture's destructor deletes the instance once
    // more, so DeleteInstance has to accept being called twice.
    MQPrintFactory::DeleteInstance();
    MQPrintAreaInfo bare;
    // Nothing refreshes the cache: an empty paper, as at start, gives Letter.
    bare.SetPaperRect(kZeroRect);
    // The next read has to compute again, and the paper width of 0 is under the limit of 288,
    // which leads to the same Letter replacement as a narrow paper.
    bare.Invalidate();
    EXPECT_EQ(bare.GetPaperRect(), MQRect(0, 0, 612, 792));
    // Without an implementation the context forms fall back to 0 and an empty rectangle instead of
    // failing.
    EXPECT_EQ(bare.GetTopMargin(context), 0);
    EXPECT_EQ(bare.GetPageRectFor(context), kZeroRect);
}

// A manager whose set-up answers as told.
class TestPrintMgr : public MQPrintMgr {
public:
    using MQPrintMgr::MQPrintMgr;
    // Logs the number of open sessions at the moment of the call, which proves that the session
    // already exists while the set-up runs.
    bool Setup() override
    {
        log.push_back("setup open " + std::to_string(TestPrintFactory::openSessions));
        return confirm;
    }
    bool DoPrint() override
    {
        log.push_back("print");
        return printed;
    }

    bool confirm = true;
    bool printed = true;
    std::vector<std::string> log;
};

// Not the null implementation, which is all the test factory looks at before it opens a session.
// The null context does no harm because TestPrintMgr replaces DoPrint and asks for none.
class PlatformSpec : public MQPrintSpecImp {
public:
    std::unique_ptr<MQPrintContextImp> CreatePrintContext() override { return nullptr; }
};

TEST_F(MQPrintAreaTest, AManagerPrintsInsideItsSessionOnlyWhenTheSetUpIsConfirmed)
{
    TestPrintFactory::openSessions = 0;
    {
        // The session opens with the manager, not with Print, and stays open over several calls
        // until the manager is destroyed at the end of the block.
        TestPrintMgr manager(MQPrintSpec(std::make_shared<PlatformSpec>()), nullptr);
        EXPECT_EQ(TestPrintFactory::openSessions, 1);
        EXPECT_TRUE(manager.Print());
        manager.confirm = false;
        EXPECT_FALSE(manager.Print());
        manager.confirm = true;
        manager.printed = false;
        EXPECT_FALSE(manager.Print());
        // The second Print has a "setup" line without a "print", as the set-up was not confirmed.
        // The third one did print but still answers false, because DoPrint did.
        EXPECT_EQ(manager.log, (std::vector<std::string>{"setup open 1", "print", "setup open 1", "setup open 1",
                                                         "print"}));
    }
    EXPECT_EQ(TestPrintFactory::openSessions, 0);
    // Not a platform specification: no session.
    TestPrintMgr manager(MQPrintSpec(), nullptr);
    EXPECT_EQ(TestPrintFactory::openSessions, 0);
}

// Makes recording contexts, or none.
class TestPDFFactory : public MQPDFFactory {
public:
    // The results are copied into the context when it is made, so a test has to set them on the
    // factory before it starts an export.
    std::unique_ptr<MQPrintContextImp> CreatePDFContext(MQDocument&, const MQFileSpec&) override
    {
        if (!makes)
            return nullptr;
        auto context = std::make_unique<RecordingContext>(log);
        context->finishResult = finishes;
        context->failure = failure;
        return context;
    }

    bool makes = true;
    bool finishes = true;
    MQString failure;
    std::vector<std::string> log;
};

class MQPDFExportTest : public ::testing::Test {
protected:
    // The global instance takes ownership; the raw pointer stays usable until the destructor
    // deletes that instance.
    MQPDFExportTest()
    {
        auto made = std::make_unique<TestPDFFactory>();
        factory = made.get();
        MQPDFFactory::SetInstance(std::move(made));
    }
    ~MQPDFExportTest() override { MQPDFFactory::DeleteInstance(); }

    TestPDFFactory* factory;
    TestPlatformDocument platform;
    MQPDFExport exporter;
};

TEST_F(MQPDFExportTest, TheModifiedStateIsKeptAndTheAnswerIsTheRealOne)
{
    // The modified flag is tried both ways, so an export that simply set or cleared it would fail
    // one of the cases.
    struct Case {
        const char* name;
        bool modified;
        bool makes;
        bool prints;
        bool finishes;
        bool answer;
        const char* failure;
        std::vector<std::string> log;
    };
    // The failure text depends on the step that failed. Without a context the content is not run
    // and the log stays empty. Failed content drops the output and gives the general text. When
    // only FinishOutput fails, the context's own text is used.
    const Case cases[] = {
        {"written", true, true, true, true, true, "", {"paper 612", "finish keep"}},
        {"writtenUnmodified", false, true, true, true, true, "", {"paper 612", "finish keep"}},
        {"noContext", true, false, true, true, false, "The document cannot be written as PDF.", {}},
        {"contentFailed", false, true, false, true, false, "The PDF file could not be written.",
         {"paper 612", "finish drop"}},
        {"fileNotWritten", true, true, true, false, false, "Cannot write there", {"paper 612", "finish keep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        factory->log.clear();
        factory->makes = c.makes;
        factory->finishes = c.finishes;
        factory->failure = c.finishes ? MQString() : MQString("Cannot write there");
        platform.modified = c.modified;
        // The callback stands for the printing: it sets a paper size, which shows up in the log,
        // and its answer decides between "finish keep" and "finish drop".
        const bool answer = exporter.Run(*platform.GetDocument(), MQFileSpec(), [&](MQPrintContext& context) {
            context.SetPaperSize({0, 0, 612, 792});
            platform.modified = !c.modified; // printing must not change it
            return c.prints;
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(exporter.GetFailure().str(), c.failure);
        EXPECT_EQ(platform.modified, c.modified);
        EXPECT_EQ(factory->log, c.log);
    }
}

// An exception from the content passes through Run to the caller, but only after the output is
// dropped and the modified flag is put back to true.
TEST_F(MQPDFExportTest, AFailingExportKeepsTheOldFileAndTheModifiedState)
{
    platform.modified = true;
    EXPECT_THROW(exporter.Run(*platform.GetDocument(), MQFileSpec(),
                              [&](MQPrintContext&) -> bool {
                                  platform.modified = false;
                                  throw std::runtime_error("out of memory");
                              }),
                 std::runtime_error);
    EXPECT_TRUE(platform.modified);
    EXPECT_EQ(factory->log, std::vector<std::string>{"finish drop"});
}

} // namespace
