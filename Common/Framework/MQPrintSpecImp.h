// A document's page set-up and print settings, with an optional page range
// text.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>
#include <vector>

class MQPrintContextImp;

// What a job does itself that its device does not: several copies, one
// after the other or each page so many times, and the last page first.
struct MQPrintCopies {
    int copies = 1;
    bool collate = true;
    bool reverse = false;

    // The pages in the order the sheets come out.
    std::vector<int> Arrange(std::vector<int> pages) const;
};

class MQPrintSpecImp {
public:
    virtual ~MQPrintSpecImp();

    // A new job over these settings, owned by the caller.
    virtual std::unique_ptr<MQPrintContextImp> CreatePrintContext() = 0;
    // Empty when not set.
    virtual MQString GetPageRangeText();
    void SetPageRangeText(const MQString& text) { mPageRangeText = text; }
    virtual void SetLandscape() {}
    // Width and height in inches.
    virtual void SetPaperSize(double width, double height);
    // One copy in order by default: the device does the rest.
    virtual MQPrintCopies GetCopiesToPrint() const { return {}; }

protected:
    const MQString& GetStoredPageRangeText() const { return mPageRangeText; }

private:
    MQString mPageRangeText;
};
