// A print job: draws its pages one after the other into a print context
// while a progress display runs. The derived object decides when the job
// ends (PrintPage answers true on the last page).
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQPrintContext.h"

class MQGraphics;

class MQPrintObject {
public:
    // The job name is handed to BeginDocument.
    MQPrintObject(const MQPrintContext& context, const MQString& jobName);
    MQPrintObject(const MQPrintObject&) = delete;
    MQPrintObject& operator=(const MQPrintObject&) = delete;
    virtual ~MQPrintObject();

    // Begins the document, prints the pages and ends the document; false
    // when the document did not begin, a page failed or the document did
    // not end.
    bool Run();
    // Runs the job and answers whether it was printed.
    bool PrintDocument() { return Run(); }

    // The current page's graphics, origin at the page origin.
    MQGraphics GetGraphics();
    MQPrintContext& GetPrintContext() { return mContext; }
    // A page failed in the last run: its alert was shown.
    bool HasFailed() const { return mFailed; }
    const MQString& GetJobName() const { return mJobName; }

protected:
    // The page loop behind a progress display. An exception from a page ends
    // the loop with one alert ("An unknown printing error has occurred.");
    // the job is then marked failed and ended normally.
    virtual void PrintPages();
    virtual void WillPrint() {}
    virtual void DidPrint() {}
    // Draws the page of that index; true when it was the last one.
    virtual bool PrintPage(int index) = 0;
    virtual MQString GetDocumentName() = 0;
    // The progress maximum.
    virtual int GetPageCount() = 0;

    // For a PrintPages of a derived object that catches a failure itself.
    void MarkFailed() { mFailed = true; }

private:
    MQPrintContext mContext;
    MQString mJobName;
    bool mFailed = false;
};
