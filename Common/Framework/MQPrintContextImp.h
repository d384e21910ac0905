// One open print job on a printer, a file or a preview: the document and
// page brackets and the graphics object a page is drawn into.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"

class MQGraphics;

class MQPrintContextImp {
public:
    virtual ~MQPrintContextImp();

    // False when the job did not open.
    virtual bool BeginDocument(const MQString& jobName) = 0;
    // False when the job could not be closed.
    virtual bool EndDocument() = 0;
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    // What the current page is drawn into.
    virtual MQGraphics GetGraphics() = 0;
    // Where a page is laid out.
    virtual MQRect GetPageRect() = 0;
    // The whole sheet.
    virtual MQRect GetPaperRect() = 0;
    // Where the printable area begins on the sheet.
    virtual MQPoint GetPageOrigin() = 0;
    // Later pages print on a sheet of the rectangle's width and height.
    virtual void SetPaperSize(const MQRect& rect) = 0;
    // True when the output is not paper: a file (PDF included) or a preview.
    virtual bool IsFileOrPreview() = 0;

    // Ends the output for good and answers whether all of it was made: a
    // context that writes a file writes it here and checks it, and puts it
    // in place only when keep is set. Later calls answer false. The base has
    // nothing to end and answers true.
    virtual bool FinishOutput(bool keep);
    // The first failure of the context, in words; empty while none.
    virtual MQString GetFailure() const;
};
