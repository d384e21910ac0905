// A print context that writes one PDF file: the document begins with the
// first job and ends when the output is finished (at the latest when the
// context goes), so every job run on it lands in the one file, page after
// page. The pages go to a new file beside the target, which replaces the
// target only once it is complete and checked. The file comes from our own
// PDF writer (MCPDFPaintDevice).
#pragma once

#include "Desktop/Framework/MCPrintContext.h"

#include <memory>
#include <string>

class MQAtomicFileWriter;
class MQException;
class MQFileSpec;
class MCPDFPaintDevice;

class MCPrintToPDFContext : public MCPrintContext {
public:
    // Validates the record with a session, which it keeps. A file that
    // cannot be made is the context's first failure: no job then begins.
    MCPrintToPDFContext(MCPrintInfo& record, const MQFileSpec& file);
    // Finishes the output when nobody did.
    ~MCPrintToPDFContext() override;

    // Only the first call begins the document; later calls answer true.
    bool BeginDocument(const MQString& jobName) override;
    // The document stays open for the next job.
    bool EndDocument() override { return true; }
    bool IsFileOrPreview() override { return true; }
    // Ends the document and checks the file; with keep set, a complete file
    // is put in place of the target. False when no page was printed or
    // anything failed; the target is then as it was.
    bool FinishOutput(bool keep) override;

protected:
    QPaintDevice* GetDevice() override;
    void SetJobName(const QString& name) override;
    void PrepareDevice(QPaintDevice& device) override;
    bool NewDevicePage(QPaintDevice& device) override;

private:
    // Whether the new file is a whole PDF.
    bool IsCompletePDF() const;
    void RecordWriteFailure(const MQException& failure);

    std::string mName; // the target's, for the failure's words
    std::unique_ptr<MQAtomicFileWriter> mWriter;
    std::unique_ptr<MCPDFPaintDevice> mPdf;
    bool mDocumentBegun = false;
    bool mFinished = false;
    bool mResult = false;
};
