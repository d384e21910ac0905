// PDF print contexts.
#include "Desktop/Framework/MCPrintToPDFContext.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCPDFPaintDevice.h"
#include "Desktop/Framework/MCPrintInfo.h"

#include <QFile>
#include <QPageLayout>

// Prints jobs into one PDF through a chain set up here: the paint device produces bytes and the
// file writer puts them in a temporary file. The first BeginDocument opens the document and later
// jobs add pages to it. FinishOutput closes it, checks the temporary file and commits it. A
// failure on the way lands in the base class's failure text, and that text being empty is what
// permits the commit and makes the result true.
MCPrintToPDFContext::MCPrintToPDFContext(MCPrintInfo& record, const MQFileSpec& file)
    : MCPrintContext(record), mName(file.GetName())
{
    record.Validate();
    record.SetSession(true);
    try {
        const std::string target = file.GetNativePath();
        if (target.empty())
            throw MQFileException(std::string("The PDF file has no place to go."));
        mWriter = std::make_unique<MQAtomicFileWriter>(target);
    } catch (const MQException& failure) {
        // With no device made, GetDevice answers null and the jobs have nothing to paint on.
        RecordWriteFailure(failure);
        return;
    }
    MQAtomicFileWriter* writer = mWriter.get();
    // The device writes through a plain pointer to the writer, so it must go first. The order of
    // the members sees to that on destruction, as FinishOutput does by its resets.
    mPdf = std::make_unique<MCPDFPaintDevice>([writer](std::string_view bytes) { writer->Write(bytes); });
}

MCPrintToPDFContext::~MCPrintToPDFContext()
{
    // Done here because the overrides and members of this class are gone by the time the base
    // destructor runs. A complete file nobody finished is still put in place.
    if (!mFinished)
        FinishOutput(true);
}

QPaintDevice* MCPrintToPDFContext::GetDevice() { return mPdf.get(); }

void MCPrintToPDFContext::SetJobName(const QString& name)
{
    // The printer's too, when it is a print dialog's that prints to a file.
    MCPrintContext::SetJobName(name);
    if (mPdf)
        mPdf->SetTitle(name);
}

void MCPrintToPDFContext::PrepareDevice(QPaintDevice&)
{
    if (!GetRecord().GetPageFormat())
        GetRecord().Validate();
    // The full rectangle is the whole sheet with its orientation applied, margins included.
    if (mPdf && GetRecord().GetPageFormat())
        mPdf->SetPageSize(GetRecord().GetPageFormat()->fullRect(QPageLayout::Point).size());
}

bool MCPrintToPDFContext::NewDevicePage(QPaintDevice&) { return mPdf && mPdf->NewPage(); }

bool MCPrintToPDFContext::BeginDocument(const MQString& jobName)
{
    if (mDocumentBegun)
        return true;
    // Set first: a failed begin is reported to this job only.
    mDocumentBegun = true;
    return MCPrintContext::BeginDocument(jobName);
}

void MCPrintToPDFContext::RecordWriteFailure(const MQException& failure)
{
    // The file writer's words name no file.
    RecordFailure(MQString(mName.empty() ? failure.GetMessage()
                                         : "The PDF file \"" + mName + "\" cannot be written in that place."));
}

bool MCPrintToPDFContext::IsCompletePDF() const
{
    QFile file(MCPathFromNative(mWriter->GetTemporaryPath()));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    const QByteArray head = file.read(5);
    // Looks for the end marker in the last 32 bytes: a file of 1000 bytes is read from 968, one of
    // 20 bytes from 0.
    file.seek(std::max<qint64>(0, file.size() - 32));
    const QByteArray tail = file.readAll();
    return head == "%PDF-" && tail.contains("%%EOF");
}

bool MCPrintToPDFContext::FinishOutput(bool keep)
{
    // Later calls repeat the first result, and their keep argument has no effect.
    if (mFinished)
        return mResult;
    mFinished = true;
    // Both are read before the document is ended, as the checks below need the state the jobs
    // left.
    const int pages = GetPageCount();
    const bool open = IsDocumentOpen();
    // The base version is named because this class's own EndDocument only answers true.
    if (open)
        MCPrintContext::EndDocument();
    // The device's failure text has to be taken before the device is destroyed.
    const std::string failure = mPdf ? mPdf->GetFailure() : std::string();
    mPdf.reset();
    if (mWriter) {
        if (!failure.empty())
            RecordWriteFailure(MQException(failure));
        else if (!open || pages == 0)
            RecordFailure(MQString("No pages were printed."));
        else if (!IsCompletePDF())
            RecordFailure(MQString("The PDF file could not be written."));
        // Any earlier failure, even one from a job, stops the commit. Without keep a complete file
        // still gives true, but the target is left alone.
        if (GetFailure().empty() && keep) {
            try {
                mWriter->Commit();
            } catch (const MQException& failure) {
                RecordWriteFailure(failure);
            }
        }
        // Removes the new file unless it was put in place.
        mWriter.reset();
    }
    mResult = GetFailure().empty();
    return mResult;
}
