// The character picker's factory.
#include "Common/Dialogs/MQCharacterPickerDlgFactory.h"

// Looks up the installed picker on each call, so callers of Pick need no null check of their own.
MQCharacterPickerDlgFactory::~MQCharacterPickerDlgFactory() = default;

std::string MQCharacterPickerDlgFactory::Pick(const std::string& title)
{
    MQCharacterPickerDlgFactory* factory = GetInstance();
    return factory != nullptr ? factory->PickCharacter(title) : std::string();
}
