// The print panel of a script: the job named after the script, and a
// "Script" tab offering its characters (upper-cased), its revision sets and
// the current one. The tab's options are saved to the script and the print
// settings only when the panel is confirmed.
#pragma once

#include "Desktop/Framework/MCGenericPrintDialog.h"

#include <QStringList>

#include <memory>

class MQSPDocument;
class MQScript;

// The script tab of the print panel. Until the script print options land it
// offers the lists and records what it is asked to save.
class MCScreenplayPrintAccessory {
public:
    MCScreenplayPrintAccessory(QStringList characters, QStringList revisions, QString selectedRevision);

    // The tab for the panel, which owns it.
    QWidget* NewView() const;
    void Save(MQScript& script, MQPrintSpec& spec);

    const QStringList& GetCharacters() const { return mCharacters; }
    const QStringList& GetRevisions() const { return mRevisions; }
    const QString& GetSelectedRevision() const { return mSelectedRevision; }
    int GetSaveCount() const { return mSaves; }

private:
    QStringList mCharacters;
    QStringList mRevisions;
    QString mSelectedRevision;
    int mSaves = 0;
};

class MCSPPrintDialog : public MCGenericPrintDialog {
public:
    explicit MCSPPrintDialog(MQSPDocument& document);
    ~MCSPPrintDialog() override;

    void DoNothing() override {}
    int GetValue() const override { return 0; }
    void SetValue(int) override {}
    std::string GetPrintDocumentType() const override { return "com.marrowquill.print.documenttype.screenplay"; }

    // The job name: the document's name without its extension.
    static std::string JobNameOf(const std::string& documentName);
    // The name the job is named after; the document's until one is given.
    void SetDocumentName(const std::string& name)
    {
        mDocumentName = name;
        mNamed = true;
    }
    // The last panel's tab; null before one ran.
    const MCScreenplayPrintAccessory* GetAccessory() const { return mAccessory.get(); }

protected:
    void BeforeRun(MQPrintSpec& spec) override;
    void AfterRun(MQPrintSpec& spec, bool confirmed) override;
    void CustomizePanel(QPrintDialog& panel) override;

private:
    MQSPDocument& mDocument;
    std::string mDocumentName;
    bool mNamed = false;
    std::unique_ptr<MCScreenplayPrintAccessory> mAccessory;
};
