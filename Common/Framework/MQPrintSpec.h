// A document's print settings; copies share them.
#pragma once

#include "Common/Framework/MQPrintSpecImp.h"

#include <memory>

class MQPrintContext;

class MQPrintSpec {
public:
    // Over the null specification.
    MQPrintSpec();
    // A null implementation gives the null specification.
    explicit MQPrintSpec(std::shared_ptr<MQPrintSpecImp> imp);

    MQPrintSpecImp* GetImp() const { return mImp.get(); }

    MQPrintContext CreatePrintContext() const;
    MQString GetPageRangeText() const { return mImp->GetPageRangeText(); }
    void SetPageRangeText(const MQString& text) { mImp->SetPageRangeText(text); }
    void SetLandscape() { mImp->SetLandscape(); }
    // Inches.
    void SetPaperSize(double width, double height) { mImp->SetPaperSize(width, height); }
    MQPrintCopies GetCopiesToPrint() const { return mImp->GetCopiesToPrint(); }

private:
    std::shared_ptr<MQPrintSpecImp> mImp;
};
