// The product's factory of common dialogs; the platform installs it at
// start-up. Callers own what it makes.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontDesc.h"

#include <memory>
#include <optional>
#include <vector>

class MQDocument;
class MQPrintDialog;
class MQSaveAsDialog;

class MQCommonDialogFactory : public MQAbstractSingleton<MQCommonDialogFactory> {
public:
    ~MQCommonDialogFactory() override;

    // The panel title becomes the panel's; an empty proposed name is
    // replaced by the document's name.
    virtual std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument& document, const std::vector<MQString>& names,
                                                             const std::vector<MQString>& extensions,
                                                             const MQString& panelTitle,
                                                             const MQString& proposedName) = 0;
    // Runs the font dialog modally over the description; true when the user
    // confirmed, the description then holding the choice. The flag is the
    // caller's, handed on for dialogs that use it. Without a platform font
    // dialog nothing is confirmed.
    virtual bool RunFontDialog(MQFontDesc& desc, bool flag);
    // The print dialog for the document (null: anything that is no
    // document); none where the platform has no print panel.
    virtual std::unique_ptr<MQPrintDialog> MakePrintDialog(MQDocument* document);
};

// Runs the installed factory's font dialog modally over a copy of the
// description: the choice when confirmed, nothing when cancelled or when
// no factory is installed.
std::optional<MQFontDesc> RunFontDialog(const MQFontDesc& desc, bool flag);
