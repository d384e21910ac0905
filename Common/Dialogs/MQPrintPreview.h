// The print preview's logic: what it shows of a document (the pages as
// they print, through a preview print context) and where each page and
// its binder holes go on the grey backdrop.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MQGraphics;
class MQMultiPageText;
class MQPageViewScope;
class MQScriptPrintMgr;
class MQSPDocument;
class MQTelaDocument;

// The strip at the window's right that holds the preview's controls.
inline constexpr int kPreviewControlStripWidth = 90;
// Grey kept around a page shrunk to fit, on each side.
inline constexpr int kPreviewPageInset = 5;

// A page of the paper's size placed in the area: shrunk (keeping its
// proportions) when it is within 10 points of not fitting, never
// enlarged, centred by whole points.
MQRect FitPreviewPage(int paperWidth, int paperHeight, const MQRect& area);
// The three punched holes of a paper, 18 points across, 0.25 inch from the
// left edge: 1 inch from the top, centred, 1 inch from the bottom.
std::array<MQRect, 3> PreviewPaperHoles(int paperWidth, int paperHeight);

// A document as the preview sees it. Begin prepares it (and puts its text
// into page view); End gives everything back, also when the preview prints.
class MQPrintPreviewSource {
public:
    virtual ~MQPrintPreviewSource();

    virtual void BeginPreview() = 0;
    virtual void EndPreview() = 0;
    virtual std::int32_t CountPages() = 0;
    // The page holding the selection's start, clamped to 0 .. the count.
    virtual std::int32_t GetSelectionPage() = 0;
    // The paper at the origin, whole points.
    virtual MQRect GetPaperRect() = 0;
    // The page into a picture of the paper's size, through a preview print
    // context; false (nothing drawn) for a page at or past the count.
    virtual bool DrawPage(MQGraphics& graphics, std::int32_t page) = 0;
    // The page of a label the user typed; -1 when there is none.
    virtual std::int32_t PageIndexOfLabel(const std::string& label) = 0;
    // The document prints itself (its own print dialog); true when printed.
    virtual bool Print() = 0;
    // Whether the text showed pages before the preview began.
    virtual bool WasInPageView() const = 0;

    // Pages drawn so far, for the benchmark and tests.
    std::int64_t GetPagesDrawn() const { return mPagesDrawn; }

protected:
    void CountDrawn() { ++mPagesDrawn; }

private:
    std::int64_t mPagesDrawn = 0;
};

// A text document: its own pages, its own printing.
class MQTextPreviewSource : public MQPrintPreviewSource {
public:
    using PrintStep = std::function<bool()>;
    MQTextPreviewSource(MQTelaDocument& document, PrintStep print);
    ~MQTextPreviewSource() override;

    void BeginPreview() override;
    void EndPreview() override;
    std::int32_t CountPages() override;
    std::int32_t GetSelectionPage() override;
    MQRect GetPaperRect() override;
    bool DrawPage(MQGraphics& graphics, std::int32_t page) override;
    std::int32_t PageIndexOfLabel(const std::string& label) override;
    bool Print() override;
    bool WasInPageView() const override { return mWasInPageView; }

private:
    MQTelaDocument& mDocument;
    PrintStep mPrint;
    bool mWasInPageView = true;
};

// A script document: the script text's pages as the script prints them
// (background, watermark, page), ScriptNotes and omitted scenes hidden
// through the document's print preparation for the preview's life.
class MQScriptPreviewSource : public MQPrintPreviewSource {
public:
    using PrintStep = std::function<bool()>;
    MQScriptPreviewSource(MQSPDocument& document, PrintStep print);
    ~MQScriptPreviewSource() override;

    void BeginPreview() override;
    void EndPreview() override;
    std::int32_t CountPages() override;
    std::int32_t GetSelectionPage() override;
    MQRect GetPaperRect() override;
    bool DrawPage(MQGraphics& graphics, std::int32_t page) override;
    std::int32_t PageIndexOfLabel(const std::string& label) override;
    bool Print() override;
    bool WasInPageView() const override { return mWasInPageView; }

private:
    MQMultiPageText& Text();

    MQSPDocument& mDocument;
    PrintStep mPrint;
    std::unique_ptr<MQScriptPrintMgr> mPrinter;
    bool mWasInPageView = true;
    bool mBegun = false;
};

// The source for a document of either kind.
std::unique_ptr<MQPrintPreviewSource> MakePrintPreviewSource(MQTelaDocument& document,
                                                             std::function<bool()> print);

// The preview's page state: the first page shown, one or two pages, and
// what each step asks to redraw.
class MQPrintPreviewModel {
public:
    explicit MQPrintPreviewModel(MQPrintPreviewSource& source) : mSource(source) {}

    // Begins the source; two pages, the selection's page first.
    void Open();
    // Ends the source once (also when never opened).
    void Close();

    std::int32_t GetCurrentPage() const { return mCurrent; }
    // Clamped to 0 .. the page count less 1 (0 for none).
    void SetCurrentPage(std::int32_t page);
    bool IsTwoPageMode() const { return mTwoPages; }
    void SetTwoPageMode(bool on) { mTwoPages = on; }
    std::int32_t GetPageCount() const { return mPageCount; }
    // The slider's greatest value.
    std::int32_t GetLastIndex() const { return mPageCount > 0 ? mPageCount - 1 : 0; }
    // The typed label's page made current; false (nothing changed) when the
    // label names no page; an empty text does nothing and answers true.
    bool GoToLabel(const std::string& label);
    // The pages a redraw shows: the current one, and the next in two-page
    // mode (which may lie past the end: blank paper).
    int GetPagesShown() const { return mTwoPages ? 2 : 1; }

    MQPrintPreviewSource& GetSource() { return mSource; }

private:
    MQPrintPreviewSource& mSource;
    std::int32_t mCurrent = 0;
    std::int32_t mPageCount = 0;
    bool mTwoPages = true;
    bool mOpen = false;
};
