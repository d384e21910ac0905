// The desktop's common dialog factory.
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"

#include "Desktop/Framework/MCGenericPrintDialog.h"
#include "Desktop/Framework/MCSaveAsDialog.h"

#include "Common/Framework/MQSaveAsDialog.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QFont>
#include <QFontDialog>

#include <algorithm>
#include <cmath>

// Supplies the desktop's save-as, font and print dialogs behind the shared factory interface. The
// font and print dialogs can be replaced through two process-wide slots, which are looked at on
// each request, and an empty slot leads to the built-in dialog. Install makes a new factory the
// shared instance.
MCMarrowquillCommonDialogFactory::MCMarrowquillCommonDialogFactory() = default;

MCMarrowquillCommonDialogFactory::~MCMarrowquillCommonDialogFactory() = default;

void MCMarrowquillCommonDialogFactory::Install()
{
    MQCommonDialogFactory::SetInstance(std::make_unique<MCMarrowquillCommonDialogFactory>());
}

std::unique_ptr<MQSaveAsDialog> MCMarrowquillCommonDialogFactory::MakeSaveAsDialog(
    MQDocument& document, const std::vector<MQString>& names, const std::vector<MQString>& extensions,
    const MQString& actionTitle, const MQString& defaultName)
{
    return std::make_unique<MCSaveAsDialog>(document, names, extensions, actionTitle, defaultName);
}

namespace {

MCMarrowquillCommonDialogFactory::FontDialogRunner& FontDialogRunnerSlot()
{
    // A local static is built on first use, so start-up code can set the runner whatever the order
    // of static initialisation.
    static MCMarrowquillCommonDialogFactory::FontDialogRunner runner;
    return runner;
}

} // namespace

void MCMarrowquillCommonDialogFactory::SetFontDialogRunner(FontDialogRunner runner)
{
    FontDialogRunnerSlot() = std::move(runner);
}

bool MCMarrowquillCommonDialogFactory::RunFontDialog(MQFontDesc& desc, bool)
{
    // Every style is offered, whatever the caller asks; the description
    // changes only on OK.
    if (FontDialogRunnerSlot()) {
        // The runner edits a copy, so Cancel leaves the caller's description untouched even if the
        // runner had changed it.
        MQFontDesc working = desc;
        if (!FontDialogRunnerSlot()(working))
            return false;
        desc = working;
        return true;
    }
    // One unit is one point: the dialog's point sizes are the text's sizes.
    QFont start = MCFont::FontWithFontSpec(desc, 1.0);
    // QFont takes no point size below 1.
    start.setPointSize(std::max(1, static_cast<int>(desc.GetSize())));
    // Qt's own dialog: a native one would escape the modal stack.
    QFontDialog dialog(start);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (MCModalStack::RunModal(dialog) != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    desc.SetName(StdString(chosen.family()));
    // pointSizeF is -1 for a font sized in pixels, and the pixel size is used then.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize();
    // Rounded to a whole size of at least 1: 10.5 becomes 11, and 0.4 rounds to 0 and is raised to
    // 1.
    desc.SetSize(std::max(1, static_cast<int>(std::lround(points))));
    constexpr std::uint32_t kChosenBits = MQFontSpec::kBold | MQFontSpec::kItalic;
    // Bold and italic are cleared first, so a style turned off in the dialog is really removed
    // while the other bits pass through.
    std::uint32_t style = desc.GetStyle() & ~kChosenBits;
    if (chosen.bold())
        style |= MQFontSpec::kBold;
    if (chosen.italic())
        style |= MQFontSpec::kItalic;
    // Both bits become valid even when off, since plain text is a choice as well.
    const std::uint32_t valid = desc.GetValidStyles() | kChosenBits;
    desc.SetStyle(style);
    desc.SetValidStyles(valid);
    return true;
}

namespace {

MCMarrowquillCommonDialogFactory::PrintDialogMaker& PrintDialogMakerSlot()
{
    static MCMarrowquillCommonDialogFactory::PrintDialogMaker maker;
    return maker;
}

} // namespace

void MCMarrowquillCommonDialogFactory::SetPrintDialogMaker(PrintDialogMaker maker)
{
    PrintDialogMakerSlot() = std::move(maker);
}

std::unique_ptr<MQPrintDialog> MCMarrowquillCommonDialogFactory::MakePrintDialog(MQDocument* document)
{
    if (document != nullptr && PrintDialogMakerSlot()) {
        // A maker may answer null for a document it has no dialog for, and the generic one serves
        // then.
        if (std::unique_ptr<MQPrintDialog> made = PrintDialogMakerSlot()(*document))
            return made;
    }
    return std::make_unique<MCGenericPrintDialog>();
}
