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
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Dialogs/MCMoreContinuedDialog.h"
#include "Desktop/Dialogs/MCRelockPageDialog.h"
#include "Common/ScriptDocuments/MQSPTextModelLink.h"
#include "Desktop/Dialogs/MCAppPreferencesDialogController.h"
#include "Desktop/Dialogs/MCAssignVoicesDialog.h"
#include "Desktop/Dialogs/MCCharacterPicker.h"
#include "Desktop/Dialogs/MCMacrosDialog.h"
#include "Desktop/Dialogs/MCNamesDatabaseDialog.h"
#include "Desktop/Dialogs/MCNewDocDialog.h"
#include "Desktop/Dialogs/MCRevisionsSheet.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Dialogs/MCReformatDialog.h"
#include "Desktop/Dialogs/MCPrintPreviewDialog.h"
#include "Desktop/Dialogs/MCParagraphNumbersDialog.h"
#include "Desktop/Dialogs/MCSmartTypeSettingsDialog.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Shell/MCStartWindow.h"
#include "Desktop/Reports/MCScriptCastListDlgController.h"

#include "Common/Dialogs/MQPageLayoutDialog.h"
#include "Common/Navigator/MQCastListDynamicTableDelegate.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Desktop/Dialogs/MCPageLayoutWindowController.h"
#include "Desktop/Dialogs/MCWatermarkDialog.h"

// Picks the dialog by command id in one chain of tests. An id that matches none, or one that needs
// a script when the document is not one, falls through to the end and opens nothing.
void MCDocumentDialogFactory::RunDocumentDialog(std::int32_t id, MQTelaDocument& document)
{
    // Null for a document that is not an MQSPDocument. Branches that use script must test it; the
    // names database, print preview and header and footer do without it and so work for other
    // documents too.
    auto* script = dynamic_cast<MQSPDocument*>(&document);
    if (id == MQCommandIDs::kElements && script != nullptr)
        MCEditElementsDialogController::doElementsDialog(*script);
    else if (id == MQCommandIDs::kRevisions && script != nullptr)
        MCRevisionsSheet::RunRevisionsSheet(*script);
    else if (id == MQWritingToolsCommands::kSmartType && script != nullptr)
        MCSmartTypeSettingsDialog::editSmartType(*script);
    else if (id == MQWritingToolsCommands::kMacros && script != nullptr)
        MCMacrosDialog::RunMacrosDialog(*script);
    else if (id == MQWritingToolsCommands::kAssignVoices && script != nullptr)
        MCAssignVoicesDialog::RunAssignVoicesDialog(*script);
    else if (id == MQWritingToolsCommands::kNamesDatabase) {
        SendUsageEvent(MQString("Names Database"));
        MCNamesDatabaseDialog::ShowNamesDatabaseDialog();
    } else if (id == MQScriptDialogCommands::kSceneNumbers && script != nullptr) {
        RunParagraphNumbersDialog(*script);
    } else if (id == MQScriptDialogCommands::kPrintPreview) {
        RunPrintPreviewDialog(document, StringWithMQString(document.GetTitle()));
    } else if (id == MQScriptDialogCommands::kHighlightCharacters && script != nullptr) {
        // The factory is the one MCInstallDialogs sets, and the test covers the time before that.
        // It is asked for through the base class, so a replaced instance is honoured here.
        if (MQHighlightCharactersDlgFactory* factory = MQHighlightCharactersDlgFactory::GetInstance())
            factory->Run(script->GetScript());
    } else if (id == MQScriptDialogCommands::kCastList && script != nullptr) {
        MCScriptCastListDlgController::doScriptCastListDlg(script->GetScript());
    } else if (id == MQScriptDialogCommands::kReformat && script != nullptr) {
        RunReformatDialog(&script->GetScript().GetText());
    } else if (id == MQCommandIDs::kHeaderAndFooter) {
        // A document without a page layout text gets no sheet. The false marks this as the
        // document's own header and footer, not the title page's.
        if (MQMultiPageText* text = PageLayoutTextOf(document))
            RunHeaderDialog(document, *text, false);
    }
}

// Serves both the menu command above and callers that pass titlePage as true. The document comes
// as a reference, so the null test in RunHeaderSheet does not come into play on this path.
void MCDocumentDialogFactory::RunHeaderDialog(MQTelaDocument& document, MQMultiPageText& text, bool titlePage)
{
    MCHeaderSheetDialogController::RunHeaderSheet(&document, text, titlePage);
}

// Hands the shared code its desktop dialogs, as factory objects or as plain functions to run. It
// must run before the first of these dialogs is asked for. The lambdas capture nothing, so they
// hold no object that could go away before they are called.
void MCInstallDialogs()
{
    MQDocumentDialogFactory::SetInstance(std::make_unique<MCDocumentDialogFactory>());
    MQPageLayoutDialogFactory::SetInstance(std::make_unique<MCPageLayoutDialogFactory>());
    MQWatermarkDialogFactory::SetInstance(std::make_unique<MCWatermarkDialogFactory>());
    MQMoreContinuedDialogFactory::SetInstance(std::make_unique<MCMoreContinuedDialogFactory>());
    MQEditBookmarksDialogFactory::SetInstance(std::make_unique<MCEditBookmarksDialogFactory>());
    // This is the instance that RunDocumentDialog fetches for the highlight characters command.
    MQHighlightCharactersDlgFactory::SetInstance(std::make_unique<MCHighlightCharactersDlgFactory>());
    // Turns the dialog's result code and row into a PageChoice. A code of 1 with row 3 becomes
    // {true, 3}, and a code of 0 becomes false with the row passed along, so the flag has to be
    // read before the row.
    MQSPTextModelLink::SetAdjustPageDialogRunner([](const std::vector<std::string>& labels) {
        const auto [code, row] = RunRelockPageDialog(labels);
        return MQLockedPageText::PageChoice{code != 0, row};
    });
    // The selection arrives by value and is moved on, so the dialog gets a list of its own that
    // does not depend on the pane's.
    MCIndexCardPane::SetPrintCardsRunner([](QWidget* window, MQScript& script, std::vector<std::int32_t> selected) {
        MCPrintCardsDialog::Open(window, script, std::move(selected), 0);
    });
    // The start-up hook shows the window if needed, whereas the first help runner just below shows
    // it without that condition.
    MCAppDelegate::SetDefaultWhatsNewHook([] { MCMarrowquillWhatsNewDialog::showWhatsNewIfNeeded(); });
    MCMarrowquillApplication::SetHelpWindowRunners([] { MCMarrowquillWhatsNewDialog::show(); },
                                                    [] { MCAcknowledgmentsWindowController::showAcknowledgments(); });
    MQCharacterPickerDlgFactory::SetInstance(std::make_unique<MCCharacterPickerDlgFactory>());
    // Goes through the base factory's Pick rather than naming the desktop class, which keeps the
    // cast list table unaware of which picker is installed.
    MQCastListDynamicTableDelegate::SetCharacterPicker(
        [](const std::string& title) { return MQCharacterPickerDlgFactory::Pick(title); });
    MCStartWindow::SetFromTemplateRunner([] { MCNewDocDialog::RunNewFromTemplateDialog(); });
    MCStartWindow::SetPreferencesRunner([] { MCAppPreferencesDialogController::doPreferencesDialog(); });
    // Passing false offers all twelve styles and not just bold, italic and underline. The dialog
    // can live on the stack and keep a reference to desc because doFontDialog is modal and returns
    // after the user is done. Since desc is written to along the way, it may have changed even
    // when the answer is false, and the caller must go by the answer.
    MCMarrowquillCommonDialogFactory::SetFontDialogRunner([](MQFontDesc& desc) {
        MCFontDialog dialog(desc, false);
        return dialog.doFontDialog();
    });
}
