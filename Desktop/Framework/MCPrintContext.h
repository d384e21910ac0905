// A print job on the printer of a page set-up record (pointed to, not
// owned). Device units are points and the painter covers the whole sheet;
// a page's drawing starts at the page origin (the left and top margins).
// The context keeps its first failure.
#pragma once

#include "Common/Framework/MQPrintContextImp.h"

#include <memory>
#include <string>

class MCPrintInfo;
class QPaintDevice;
class QPainter;
class QString;

class MCPrintContext : public MQPrintContextImp {
public:
    explicit MCPrintContext(MCPrintInfo& record);
    ~MCPrintContext() override;

    // The job name is cut before its last ".".
    bool BeginDocument(const MQString& jobName) override;
    bool EndDocument() override;
    void BeginPage() override;
    void EndPage() override {}
    // Bounds (0, 0, paper width, paper height), swapped in landscape; draws
    // nothing outside a job.
    MQGraphics GetGraphics() override;
    MQRect GetPageRect() override { return GetPaperRect(); }
    // The paper of the print-area cache.
    MQRect GetPaperRect() override;
    MQPoint GetPageOrigin() override;
    // Stored in the print-area cache too; pages begun later use it.
    void SetPaperSize(const MQRect& rect) override;
    // True when the printer writes a file.
    bool IsFileOrPreview() override;
    // Ends an open job; true while no failure happened.
    bool FinishOutput(bool keep) override;
    MQString GetFailure() const override { return mFailure; }

    MCPrintInfo& GetRecord() const { return mRecord; }
    // Pages begun since the document began.
    int GetPageCount() const { return mPages; }
    bool IsDocumentOpen() const { return mPainter != nullptr; }

    // "Pilot.second.txt" gives "Pilot.second", ".profile" the empty name.
    static std::string JobName(const std::string& name);

protected:
    // What the job paints on; null when there is nothing to paint on.
    virtual QPaintDevice* GetDevice();
    virtual void SetJobName(const QString& name);
    // Gives the device the record's page format over the whole sheet.
    virtual void PrepareDevice(QPaintDevice& device);
    // Ends the device's page and begins the next.
    virtual bool NewDevicePage(QPaintDevice& device);
    // Keeps the first failure only.
    void RecordFailure(const MQString& failure);

private:

    MCPrintInfo& mRecord;
    std::unique_ptr<QPainter> mPainter;
    int mPages = 0;
    MQString mFailure;
};
