// The desktop's save-as-PDF dialogs: the save panel offering only PDF, for
// a script with the box "Include title page in PDF" below it.
#pragma once

#include "Desktop/Framework/MCSaveAsDialog.h"

#include "Common/Framework/MQSaveAsPDFDialog.h"

#include <QPointer>

class QCheckBox;

class MCSaveScriptAsPDFDialog : public MCSaveAsDialogBase {
public:
    using MCSaveAsDialogBase::MCSaveAsDialogBase;

    // The box while the panel runs; null otherwise.
    QCheckBox* GetIncludeTitlePageBox() const;

protected:
    QWidget* ConfigureAccessory(MCSavePanel& panel) override;
    MQString GetSelectedFormatName() override;
    // Keeps the box's state and writes the PDF with or without the title page.
    void Save(const MQFileSpec& file, const MQString& formatName, bool saveFlag) override;

private:
    // The box lives in the panel's window, which goes when the run ends.
    QPointer<QObject> mBox;
    bool mInclude = true;
};

class MCSaveTextAsPDFDialog : public MCSaveAsDialogBase {
public:
    using MCSaveAsDialogBase::MCSaveAsDialogBase;

protected:
    QWidget* ConfigureAccessory(MCSavePanel& panel) override;
    MQString GetSelectedFormatName() override;
    void Save(const MQFileSpec& file, const MQString& formatName, bool saveFlag) override;
};

class MCSaveAsPDFDialogImpFactory : public MQSaveAsPDFDialogImpFactory {
public:
    static void Install();
    std::unique_ptr<MQSaveAsDialog> MakeScriptDialog(MQDocument& document, const MQString& panelTitle,
                                                     const MQString& defaultName) override;
    std::unique_ptr<MQSaveAsDialog> MakeTextDialog(MQDocument& document, const MQString& panelTitle,
                                                   const MQString& defaultName) override;
};
