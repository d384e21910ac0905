// Printing a text document: the print job that draws each page of its
// multi-page text through the platform's text printer, and the print
// manager that runs it on the document's print settings.
#pragma once

#include "Common/Framework/MQPrintMgr.h"
#include "Common/Framework/MQPrintObject.h"

#include <functional>

class MQMultiPageText;
class MQTelaDocument;

class MQTelaPrintObject : public MQPrintObject {
public:
    // The text is laid out to its end first; it must outlive the job.
    MQTelaPrintObject(const MQPrintContext& context, MQMultiPageText& text, const MQString& jobName);

protected:
    // A page that cannot be drawn fails the job.
    bool PrintPage(int index) override;
    MQString GetDocumentName() override { return GetJobName(); }
    int GetPageCount() override { return mPages; }

private:
    MQMultiPageText& mText;
    int mPages;
};

class MQTelaPrintMgr : public MQPrintMgr {
public:
    using SetupStep = std::function<bool(MQPrintSpec&)>;

    // On the document's print settings, or on others.
    explicit MQTelaPrintMgr(MQTelaDocument& document);
    MQTelaPrintMgr(MQTelaDocument& document, const MQPrintSpec& spec);

    // The set-up step when one is given, else the common dialog factory's
    // print dialog for the document; with neither, printing goes ahead on
    // the document's settings.
    bool Setup() override;
    // On paper of the text's page size.
    bool DoPrint() override;
    void SetSetupStep(SetupStep step) { mSetup = std::move(step); }

private:
    MQTelaDocument& mDocument;
    SetupStep mSetup;
};
