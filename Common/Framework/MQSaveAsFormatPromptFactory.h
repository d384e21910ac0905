// Makes the prompt of a save-as format, named by its display name; the
// formats subsystem installs its factory.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>

class MQSaveAsFormatPrompt;

class MQSaveAsFormatPromptFactory : public MQAbstractSingleton<MQSaveAsFormatPromptFactory> {
public:
    ~MQSaveAsFormatPromptFactory() override;

    virtual std::unique_ptr<MQSaveAsFormatPrompt> MakePrompt(const MQString& formatName) = 0;
};

// Before an export in a format: the prompt of the format runs unless the
// boolean preference "Show Export To " + name is false, and the preference
// then keeps whether it may show again. Without a factory the prompt shows
// nothing.
void ShowExportPrompt(const MQString& formatName);
