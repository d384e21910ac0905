// The dialogs' factories.
#include "Desktop/Dialogs/MCInstallDialogs.h"

#include "Desktop/Dialogs/MCEditBookmarksDialog.h"
#include "Desktop/Dialogs/MCEditElementsDialogController.h"
#include "Desktop/Dialogs/MCFontDialog.h"
#include "Desktop/Dialogs/MCHeaderSheet.h"
#include "Desktop/Dialogs/MCHighlightCharactersDlg.h"
#include "Desktop/Dialogs/MCPrintCardsDialog.h"
#include "Desktop/ScenePanes/MCIndexCardPane.h"
#include "Desktop/Dialogs/MCMarrowquillWhatsNewDialog.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Dialogs/MCMoreContinuedDialog.h"
#include "Desktop/Dialogs/MCRelockPageDialog.h"
#include "Common/ScriptDocuments/MQSPTextModelLink.h"
#include "Desktop/Dialogs/MCRevisionsSheet.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"

#include "Common/Dialogs/MQPageLayoutDialog.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Desktop/Dialogs/MCPageLayoutWindowController.h"
#include "Desktop/Dialogs/MCWatermarkDialog.h"

void MCDocumentDialogFactory::RunDocumentDialog(std::int32_t id, MQTelaDocument& document)
{
    auto* script = dynamic_cast<MQSPDocument*>(&document);
    if (id == MQCommandIDs::kElements && script != nullptr)
        MCEditElementsDialogController::doElementsDialog(*script);
    else if (id == MQCommandIDs::kRevisions && script != nullptr)
        MCRevisionsSheet::RunRevisionsSheet(*script);
    else if (id == MQCommandIDs::kHeaderAndFooter) {
        if (MQMultiPageText* text = PageLayoutTextOf(document))
            RunHeaderDialog(document, *text, false);
    }
}

void MCDocumentDialogFactory::RunHeaderDialog(MQTelaDocument& document, MQMultiPageText& text, bool titlePage)
{
    MCHeaderSheetDialogController::RunHeaderSheet(&document, text, titlePage);
}

void MCInstallDialogs()
{
    MQDocumentDialogFactory::SetInstance(std::make_unique<MCDocumentDialogFactory>());
    MQPageLayoutDialogFactory::SetInstance(std::make_unique<MCPageLayoutDialogFactory>());
    MQWatermarkDialogFactory::SetInstance(std::make_unique<MCWatermarkDialogFactory>());
    MQMoreContinuedDialogFactory::SetInstance(std::make_unique<MCMoreContinuedDialogFactory>());
    MQEditBookmarksDialogFactory::SetInstance(std::make_unique<MCEditBookmarksDialogFactory>());
    MQHighlightCharactersDlgFactory::SetInstance(std::make_unique<MCHighlightCharactersDlgFactory>());
    MQSPTextModelLink::SetAdjustPageDialogRunner([](const std::vector<std::string>& labels) {
        const auto [code, row] = RunRelockPageDialog(labels);
        return MQLockedPageText::PageChoice{code != 0, row};
    });
    MCIndexCardPane::SetPrintCardsRunner([](QWidget* window, MQScript& script, std::vector<std::int32_t> selected) {
        MCPrintCardsDialog::Open(window, script, std::move(selected), 0);
    });
    MCAppDelegate::SetDefaultWhatsNewHook([] { MCMarrowquillWhatsNewDialog::showWhatsNewIfNeeded(); });
    MCMarrowquillCommonDialogFactory::SetFontDialogRunner([](MQFontDesc& desc) {
        MCFontDialog dialog(desc, false);
        return dialog.doFontDialog();
    });
}
