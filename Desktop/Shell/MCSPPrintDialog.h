// The print panel of a script: the job named after the script, and a
// "Marrowquill" tab offering its characters (upper-cased), its revision
// sets and the current one. The tab's options are saved to the printing
// options and the print settings only when the panel is confirmed.
#pragma once

#include "Desktop/Framework/MCGenericPrintDialog.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class MQPrintingPrefs;
class MQSPDocument;
class MQScript;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// The "Marrowquill" tab of the print panel: the script's printing options,
// loaded when the tab is made and stored only when printing is confirmed,
// and a page range typed as pages or as scenes.
class MCScreenplayPrintAccessory {
public:
    // The items of the odd-or-even pop-up, in the order of their stored codes.
    static constexpr const char* kWhichPagesItems[] = {"All Pages", "Odd Pages", "Even Pages"};
    // The revision choices, by their tags 0 to 3.
    static constexpr const char* kRevisionCells[] = {"Entire", "Revision", "All", "Unrevised"};

    MCScreenplayPrintAccessory(QStringList characters, QStringList revisions, QString selectedRevision,
                               MQPrintingPrefs& prefs);
    ~MCScreenplayPrintAccessory();
    MCScreenplayPrintAccessory(const MCScreenplayPrintAccessory&) = delete;
    MCScreenplayPrintAccessory& operator=(const MCScreenplayPrintAccessory&) = delete;

    // The tab's title, under which the panel lists it.
    static QString GetTitle() { return QStringLiteral("Marrowquill"); }
    // The tab for the panel, which owns it; loaded from the options.
    QWidget* NewView();
    // The controls into the options, the range into the specification.
    void Save(MQScript& script, MQPrintSpec& spec);
    void SavePageOrSceneRange(MQPrintingPrefs& prefs, MQPrintSpec& spec, MQScript& script);

    // Empty when item 0 (no character) is chosen.
    QString GetCharacterSideCharacter() const;
    QString GetSelectedRevisionName() const;
    // Selects the revision cell of that name; any other name changes nothing.
    void EnableRevisionRadioBtn(const char* name);
    bool IsRadioButtonSelected(const QString& name) const;
    // Empty past the end of the pop-up, and once the panel is gone.
    QString GetRevisionAtIndex(int index) const;
    QString GetCharacterAtIndex(int index) const;
    // Selects the pages (0) or scenes (1) cell, focusing its field.
    void UpdatePagesOrScenesRadio(int tag);

    const QStringList& GetCharacters() const { return mCharacters; }
    const QStringList& GetRevisions() const { return mRevisions; }
    const QString& GetSelectedRevision() const { return mSelectedRevision; }
    int GetSaveCount() const { return mSaves; }

private:
    void LoadFromPrefs();
    void CharacterSide();
    void RevisionSet();
    void PagesOrScenesChange(int tag);

    QStringList mCharacters;
    QStringList mRevisions;
    QString mSelectedRevision;
    MQPrintingPrefs& mPrefs;
    int mSaves = 0;
    // The controls live in the view, which the panel owns.
    QPointer<QWidget> mView;
    QLineEdit* mCustomPageRange = nullptr;
    QComboBox* mOddOrEvenPages = nullptr;
    QComboBox* mCharacterPopup = nullptr;
    QComboBox* mRevisionPopup = nullptr;
    QCheckBox* mTopOfPage = nullptr;
    QButtonGroup* mRevisionRadio = nullptr;
    QCheckBox* mTitlePage = nullptr;
    QCheckBox* mRevisionInColor = nullptr;
    QCheckBox* mTextInColor = nullptr;
    QCheckBox* mBackToFront = nullptr;
    QCheckBox* mFormatScan = nullptr;
    QLineEdit* mCustomSceneRange = nullptr;
    QButtonGroup* mPagesOrScenes = nullptr;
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
