// The platform's character picker: one character of the front script's
// cast, chosen by the writer in a modal window.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <string>

class MQCharacterPickerDlgFactory : public MQAbstractSingleton<MQCharacterPickerDlgFactory> {
public:
    ~MQCharacterPickerDlgFactory() override;
    // The chosen name; empty when nothing was chosen or no script is in
    // front.
    virtual std::string PickCharacter(const std::string& title) = 0;

    // Over the installed factory; empty without one.
    static std::string Pick(const std::string& title);

protected:
    MQCharacterPickerDlgFactory() = default;
};
