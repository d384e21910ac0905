// The product's factory of common dialogs; the platform installs it at
// start-up. Callers own what it makes.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>
#include <vector>

class MQDocument;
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
};
