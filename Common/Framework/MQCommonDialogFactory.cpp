// The common dialog factory interface.
#include "Common/Framework/MQCommonDialogFactory.h"

#include "Common/Framework/MQPrintDialog.h"

MQCommonDialogFactory::~MQCommonDialogFactory() = default;

bool MQCommonDialogFactory::RunFontDialog(MQFontDesc&, bool)
{
    return false;
}

std::optional<MQFontDesc> RunFontDialog(const MQFontDesc& desc, bool flag)
{
    MQCommonDialogFactory* factory = MQCommonDialogFactory::GetInstance();
    if (!factory)
        return std::nullopt;
    // The dialog edits this copy, so changes it makes before the user cancels never reach the
    // caller's description.
    MQFontDesc edited = desc;
    if (!factory->RunFontDialog(edited, flag))
        return std::nullopt;
    return edited;
}

MQPrintDialog::~MQPrintDialog() = default;

std::unique_ptr<MQPrintDialog> MQCommonDialogFactory::MakePrintDialog(MQDocument* /*document*/) { return nullptr; }
