/*
 * Turns a command number and its text argument into a command on the display's text. Numeric
 * arguments are converted here, while the font name and size go on as text for their commands to
 * read.
 */
#include "Common/Editor/MQTelaCommandFactory.h"

#include "Common/Editor/MQTextDisplay.h"

#include "Common/XMLFormat/MQXMLTextStateNode.h"

#include "TelaText/Common/MQTelaCommand.h"

#include "Common/Foundation/MQStringUtils.h"

MQTelaCommandFactory::~MQTelaCommandFactory() = default;

MQTelaCommandFactory& MQTelaCommandFactory::Get()
{
    // A factory installed before the first call, such as a subclass, is kept; the base is made
    // only when there is none.
    if (GetInstance() == nullptr)
        SetInstance(std::make_unique<MQTelaCommandFactory>());
    return *GetInstance();
}

std::unique_ptr<MQCommandImp> MQTelaCommandFactory::CreateCommand(MQCommandID number, MQTextDisplay& display,
                                                                  const std::string& argument)
{
    MQTextInterface* text = display.GetTextInterface();
    switch (number) {
    case MQCommandIDs::kZoomByArgument:
        // The argument is a percentage, converted first to an integer and then to a scale.
        return std::make_unique<MQScalingMenuCommand>(text, static_cast<MQDisplayPane*>(&display),
                                                      ZoomLevelToScale(StringToInt(argument)));
    case MQCommandIDs::kFontByName:
        return std::make_unique<MQFontMenuCommand>(text, argument);
    case MQCommandIDs::kFontSizeByText:
        return std::make_unique<MQFontSizeMenuCommand>(text, argument);
    case MQCommandIDs::kSpaceBeforeLines:
        return std::make_unique<MQSpaceBeforeMenuCommand>(text, StringToInt(argument));
    default:
        // An unknown number still gets an object, so callers can use the result without a null
        // test.
        return std::make_unique<MQNotHandledCommand>();
    }
}
