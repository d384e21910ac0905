// The save-as dialogs over the shared save panel: the base runs the panel
// with the formats' filters and saves in the chosen format; the plain one
// takes the format from the panel's filter. A dialog may hold an accessory
// below the panel, which then sits embedded in a window of its own. Our
// document object's own Save and Save As run the same dialog with a saver
// of theirs.
#pragma once

#include "Common/Framework/MQSaveAsDialog.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQString.h"

#include <memory>
#include <vector>

#include <QString>

class MCSavePanel;
class QWidget;

// A platform document's own Save, Save As and export through the dialog:
// it places the panel and names the file, decides whether the chosen file
// may be written (its own file is replaced without a question) and saves
// itself into it, binding itself to the file as the operation asks.
class MCSaveAsDialogSaver {
public:
    virtual ~MCSaveAsDialogSaver() = default;

    virtual QWidget* GetPanelParent() = 0;
    virtual QString GetPanelFolder() = 0;
    // With the first format's extension; in the file system's own script.
    virtual QString GetProposedFileName() = 0;
    // False stops the save before the panel runs.
    virtual bool PreparePanel(MCSavePanel& panel) = 0;
    // False once told why, or when the user chose not to replace the file.
    virtual bool MayWriteFile(const QString& path) = 0;
    // The format by its index in the lists; false once the failure is told.
    virtual bool SaveToFile(const QString& path, qsizetype format) = 0;
};

class MCSaveAsDialogBase : public MQSaveAsDialog {
public:
    static constexpr const char* kUnusableFormatMessage = "The document cannot be saved in this format.";

    // An empty default name gives the document's title.
    MCSaveAsDialogBase(MQDocument& document, std::vector<MQString> names, std::vector<MQString> extensions,
                       const MQString& panelTitle, const MQString& defaultName);
    ~MCSaveAsDialogBase() override;

    // Runs the panel modally; true when the document was saved. A save
    // that fails is told (by the format, or here), and answers false.
    bool Run(bool saveFlag) override;

    const MQString& GetFileName() const { return mFileName; }
    const MQString& GetChosenFormatName() const { return mChosenFormat; }
    const std::shared_ptr<MQFileSpec>& GetChosenFile() const { return mChosenFile; }
    // The running panel; null outside Run.
    MCSavePanel* GetPanel() const { return mPanel; }
    // Not owned; null (the formats save the document) unless set.
    void SetSaver(MCSaveAsDialogSaver* saver) { mSaver = saver; }

protected:
    // The view below the panel, owned by the caller's window; null for none.
    virtual QWidget* ConfigureAccessory(MCSavePanel& panel) = 0;
    virtual MQString GetSelectedFormatName() = 0;
    // The document's format of that name, saved into the file when usable.
    virtual void Save(const MQFileSpec& file, const MQString& formatName, bool saveFlag);

private:
    MQString mPanelTitle;
    MQString mFileName;
    MQString mChosenFormat;
    std::shared_ptr<MQFileSpec> mChosenFile;
    MCSavePanel* mPanel = nullptr;
    MCSaveAsDialogSaver* mSaver = nullptr;
};

// The format is the panel's selected filter.
class MCSaveAsDialog : public MCSaveAsDialogBase {
public:
    using MCSaveAsDialogBase::MCSaveAsDialogBase;

protected:
    QWidget* ConfigureAccessory(MCSavePanel& panel) override;
    MQString GetSelectedFormatName() override;
};
