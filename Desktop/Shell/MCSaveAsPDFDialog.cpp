// The save-as-PDF dialogs on the desktop.
#include "Desktop/Shell/MCSaveAsPDFDialog.h"

#include "Desktop/Framework/MCSavePanel.h"

#include "Common/Formats/MQPDFExportObject.h"

#include "Common/Framework/MQDocument.h"

#include <QCheckBox>

namespace {

// One entry each: the PDF format's display name and its extension.
std::vector<MQString> PDFNames() { return {MQSPToPDFExportObject(true).GetDisplayName()}; }
std::vector<MQString> PDFExtensions() { return {MQSPToPDFExportObject(true).GetExtension()}; }

// An empty list gives an empty name, since front must not be called on it.
MQString FirstName(const std::vector<MQString>& names) { return names.empty() ? MQString() : names.front(); }

} // namespace

QWidget* MCSaveScriptAsPDFDialog::ConfigureAccessory(MCSavePanel&)
{
    auto* box = new QCheckBox(QStringLiteral("Include title page in PDF"));
    box->setObjectName(QStringLiteral("includeTitlePage"));
    // Starts from the kept choice, which Save updates, so the box comes up as it was at the last
    // save.
    box->setChecked(GetIncludeTitlePageInPDF());
    mBox = box;
    return box;
}

// Null once the box is destroyed: the guarded pointer clears itself, and qobject_cast of null is
// null.
QCheckBox* MCSaveScriptAsPDFDialog::GetIncludeTitlePageBox() const { return qobject_cast<QCheckBox*>(mBox.data()); }

// Besides giving the name, this records the box's state in mInclude, so it has to run before Save.
MQString MCSaveScriptAsPDFDialog::GetSelectedFormatName()
{
    // Read while the box is still there: the window goes before the save.
    const QCheckBox* box = GetIncludeTitlePageBox();
    // Without a box the title page is included.
    mInclude = box == nullptr || box->isChecked();
    return FirstName(GetNames());
}

void MCSaveScriptAsPDFDialog::Save(const MQFileSpec& file, const MQString&, bool)
{
    // Uses the recorded state and not the box, which may be gone. An unchecked box gave false, so
    // the PDF is written without a title page and the next dialog starts unchecked.
    SetIncludeTitlePageInPDF(mInclude);
    MQSPToPDFExportObject writer(mInclude);
    writer.SaveIfUsable(GetDocument(), file, false);
}

// No box here: the text exporter is made without a title page choice.
QWidget* MCSaveTextAsPDFDialog::ConfigureAccessory(MCSavePanel&) { return nullptr; }

MQString MCSaveTextAsPDFDialog::GetSelectedFormatName() { return FirstName(GetNames()); }

void MCSaveTextAsPDFDialog::Save(const MQFileSpec& file, const MQString&, bool)
{
    MQTextToPDFExportObject writer;
    writer.SaveIfUsable(GetDocument(), file, false);
}

void MCSaveAsPDFDialogImpFactory::Install()
{
    // Replaces the shared factory, so it must run before a dialog is asked for if that dialog is
    // to be one of these.
    MQSaveAsPDFDialogImpFactory::SetInstance(std::make_unique<MCSaveAsPDFDialogImpFactory>());
}

std::unique_ptr<MQSaveAsDialog> MCSaveAsPDFDialogImpFactory::MakeScriptDialog(MQDocument& document,
                                                                              const MQString& panelTitle,
                                                                              const MQString& defaultName)
{
    return std::make_unique<MCSaveScriptAsPDFDialog>(document, PDFNames(), PDFExtensions(), panelTitle,
                                                     defaultName);
}

std::unique_ptr<MQSaveAsDialog> MCSaveAsPDFDialogImpFactory::MakeTextDialog(MQDocument& document,
                                                                            const MQString& panelTitle,
                                                                            const MQString& defaultName)
{
    // The script exporter's name and extension serve here too; only the writer used in Save
    // differs.
    return std::make_unique<MCSaveTextAsPDFDialog>(document, PDFNames(), PDFExtensions(), panelTitle,
                                                   defaultName);
}
