// Printing a script document: the print dialog, the Format Assistant check
// before printing, then the job over the script text's pages on paper of
// the text's own page size.
#pragma once

#include "Common/Framework/MQPrintMgr.h"

#include <functional>
#include <memory>
#include <string>

class MQMultiPageText;
class MQPrintContext;
class MQScriptNoteMgr;
class MQSPText;

class MQScriptPrintMgr : public MQPrintMgr {
public:
    // The print dialog over the settings; false when cancelled.
    using SetupStep = std::function<bool(MQPrintSpec&)>;
    // What the user chose in the pre-scan dialog.
    struct PreScanAnswer {
        bool scanNow = false;
        bool dontAskAgain = false;
        bool formatAssistant = false;
    };
    using PreScanStep = std::function<PreScanAnswer()>;

    // The text (and the notes, which may be null) must outlive the manager.
    MQScriptPrintMgr(const MQPrintSpec& spec, MQDocument* document, MQSPText& text, MQScriptNoteMgr* notes,
                     const MQString& jobName);
    ~MQScriptPrintMgr() override;

    // Where the watermark goes on a page: worked out for the first page of
    // a job and kept while the text and the page stay the same.
    struct WatermarkFit;
    // Where the sides name goes, kept likewise for its name and page.
    struct SidesNameFit;

    // Each page's background is white on paper; in a file, the colour of
    // its revision set.
    // The dialog, then the Format Assistant: asked about through the
    // pre-scan step, or run at once, as the printing options say.
    bool Setup() override;
    bool DoPrint() override;

    // What a job told: whether it printed, whether any page was due, and
    // whether a page failed (its alert was shown).
    struct JobResult {
        bool printed = false;
        bool anyPage = false;
        bool failed = false;
    };
    // The job into a context the caller opened and finishes: the text's
    // paper, the pages of the specification's range and the printing
    // options, the title page first when asked and there is one.
    JobResult PrintInto(MQPrintContext& context, bool includeTitlePage);

    // One page (MQScriptPrintOrder::kTitlePage for the title page) into the
    // context's graphics: its background, the text's watermark, then the
    // page; false when the page could not be drawn.
    bool DrawTextPage(MQPrintContext& context, int page);
    // The name of the character whose sides print, at the top of a page in
    // the Scene Heading's font: its font and place are worked out once and
    // kept while the name and the page stay the same.
    void DrawSidesName(MQPrintContext& context, const std::string& name);

    void SetSetupStep(SetupStep step) { mSetup = std::move(step); }
    void SetPreScanStep(PreScanStep step) { mPreScan = std::move(step); }
    // Printed (its first page) when "Print Title Page" is on; not owned.
    void SetTitlePage(MQMultiPageText* titlePage) { mTitlePage = titlePage; }

private:
    MQSPText& mText;
    MQScriptNoteMgr* mNotes;
    MQMultiPageText* mTitlePage = nullptr;
    MQString mJobName;
    SetupStep mSetup;
    PreScanStep mPreScan;
    std::unique_ptr<WatermarkFit> mWatermark;
    std::unique_ptr<SidesNameFit> mSidesName;
};

// Warns when the text's header or footer margin lies in the context's
// unprintable top or bottom strip, and raises it to the strip on "Fix".
void CheckHeaderFooterMargins(MQMultiPageText& text, MQPrintContext& context);

// The Format Assistant's scan of a script before printing: true when
// printing may go on. A finding stops printing, its paragraph selected
// and its text and correction told.
bool RunFormatAssistantScan(MQMultiPageText& text);
