// The desktop's common dialogs: the font dialog as a Qt font dialog run
// through the modal stack.
#pragma once

#include "Common/Framework/MQCommonDialogFactory.h"

#include <functional>

class MCMarrowquillCommonDialogFactory : public MQCommonDialogFactory {
public:
    MCMarrowquillCommonDialogFactory();
    ~MCMarrowquillCommonDialogFactory() override;

    // Installs a new factory as the process factory.
    static void Install();

    // The save-as dialog over the shared save panel, a filter per format;
    // the documents' own Save As runs it too.
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument& document, const std::vector<MQString>& names,
                                                     const std::vector<MQString>& extensions,
                                                     const MQString& panelTitle,
                                                     const MQString& proposedName) override;
    // Runs a modal loop. The dialog starts on the description's font; on
    // confirmation the family, the size and the bold and italic bits become
    // the chosen ones and valid, the description's other parts staying as
    // they were. Every style is offered whatever the flag.
    bool RunFontDialog(MQFontDesc& desc, bool flag) override;
    // The maker's dialog for the documents it knows (scripts, once the
    // shell has set one), else the generic print dialog.
    std::unique_ptr<MQPrintDialog> MakePrintDialog(MQDocument* document) override;
    // The application's own font dialog, run modally on a copy (true on
    // OK); without one the Qt font dialog runs.
    using FontDialogRunner = std::function<bool(MQFontDesc& desc)>;
    static void SetFontDialogRunner(FontDialogRunner runner);
    using PrintDialogMaker = std::function<std::unique_ptr<MQPrintDialog>(MQDocument& document)>;
    static void SetPrintDialogMaker(PrintDialogMaker maker);
};
