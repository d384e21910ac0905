// A document's page set-up and print settings, with an optional page range
// text.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>

class MQPrintContextImp;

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

protected:
    const MQString& GetStoredPageRangeText() const { return mPageRangeText; }

private:
    MQString mPageRangeText;
};
