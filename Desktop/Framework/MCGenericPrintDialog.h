// The print panel over a print specification's page set-up: the platform's
// print dialog run through the modal stack, with hooks before and after it
// and one to add tabs to it. Cancelled, the page set-up keeps what it had.
#pragma once

#include "Common/Framework/MQPrintDialog.h"

#include <QString>

#include <string>

class QPrintDialog;
class QWidget;

class MCGenericPrintDialog : public MQPrintDialog {
public:
    MCGenericPrintDialog() = default;
    ~MCGenericPrintDialog() override;

    bool RunDialog(MQPrintSpec& spec) override { return Run(spec, true); }
    // False without showing a panel when the specification is no desktop
    // one or has no printer.
    virtual bool Run(MQPrintSpec& spec, bool flag);
    virtual void DoNothing() {}
    int GetValue() const override { return mValue; }
    void SetValue(int value) override { mValue = value; }
    virtual std::string GetPrintDocumentType() const { return "com.marrowquill.print.documenttype.text"; }

    // Where the panel opens and what it offers: pages 1 to the count, Print
    // to File in the folder.
    void SetParent(QWidget* parent) { mParent = parent; }
    void SetPageCount(int count) { mPageCount = count; }
    void SetFolder(const QString& folder) { mFolder = folder; }

    // The panel while it runs, else null.
    static QPrintDialog* GetRunningPanel();

protected:
    virtual void BeforeRun(MQPrintSpec& /*spec*/) {}
    virtual void AfterRun(MQPrintSpec& /*spec*/, bool /*confirmed*/) {}
    virtual void CustomizePanel(QPrintDialog& /*panel*/) {}

private:
    int mValue = 0;
    QWidget* mParent = nullptr;
    int mPageCount = 1;
    QString mFolder;
};
