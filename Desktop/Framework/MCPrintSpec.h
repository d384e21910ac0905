// The print specification over a page set-up record (a document's, the
// default one or a print set-up's), which it points to and does not own.
#pragma once

#include "Common/Framework/MQPrintSpecImp.h"

#include <cstdint>

class MCPrintInfo;

class MCPrintSpec : public MQPrintSpecImp {
public:
    explicit MCPrintSpec(MCPrintInfo& record) : mRecord(record) {}

    // A printer that prints to a file gets a PDF context on that file.
    std::unique_ptr<MQPrintContextImp> CreatePrintContext() override;
    // The stored text when there is one; otherwise "" when the print
    // settings select every allowed page, else "first-last".
    MQString GetPageRangeText() override;
    // The orientation changes for good; the margins turn with the sheet.
    void SetLandscape() override;
    // A paper of that size in whole points, zero margins, the current
    // orientation.
    void SetPaperSize(double width, double height) override;
    // A printer that prints to a file makes one copy in order, whatever the
    // print dialog asked: the job makes the copies and the order itself.
    MQPrintCopies GetCopiesToPrint() const override;

    // 0 without print settings.
    std::uint32_t GetFirstPage() const;
    std::uint32_t GetLastPage() const;

    MCPrintInfo& GetRecord() const { return mRecord; }

private:
    MCPrintInfo& mRecord;
};
