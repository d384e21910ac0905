/*
 * Sorts a key event to the handler that will perform it. The outer factory makes the character
 * handler itself and passes arrow and page keys to the navigation factory it owns. That one
 * switches on the key code and calls a separate virtual creator for each key, so a subclass can
 * change how one key moves without touching the switch.
 */
#include "Common/Editor/MQKeyHandlerFactory.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQTextNavigatorImp.h"
#include "Common/Editor/MQTextPane.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKeyEvent.h"

MQNavigationKeyHandlerFactory::~MQNavigationKeyHandlerFactory() = default;

std::unique_ptr<MQKeyHandler> MQNavigationKeyHandlerFactory::CreateHandler(MQTextPane& pane, const MQKeyEvent& event)
{
    switch (event.GetKey().GetCode()) {
    case MQKey::kRightArrow:
        return CreateRightArrowHandler(event, pane);
    case MQKey::kLeftArrow:
        return CreateLeftArrowHandler(event, pane);
    case MQKey::kUpArrow:
        return CreateUpArrowHandler(event, pane);
    case MQKey::kDownArrow:
        return CreateDownArrowHandler(event, pane);
    case MQKey::kPageUp:
        return CreatePageUpHandler(event, pane);
    case MQKey::kPageDown:
        return CreatePageDownHandler(event, pane);
    case MQKey::kHome:
        return CreateHomeHandler(event, pane);
    case MQKey::kEnd:
        return CreateEndHandler(event, pane);
    default:
        return std::make_unique<MQNullNavigator>(&pane);
    }
}

std::unique_ptr<MQKeyHandler> MQNavigationKeyHandlerFactory::Engine(const MQKeyEvent& event, MQTextPane& pane)
{
    // The cast gives null for a pane with no text and for a text that is no MQTelaText. The
    // handler accepts null and its Handle then returns false.
    return std::make_unique<MQTelaKeyHandler>(dynamic_cast<MQTelaText*>(pane.GetTextInterface()), event);
}

MQKeyHandlerFactory::MQKeyHandlerFactory(std::unique_ptr<MQNavigationKeyHandlerFactory> navigation)
    : mNavigation(std::move(navigation))
{
    // Tests the member, since the parameter has already been moved from. CreateHandler and
    // GetNavigationFactory dereference it without a test.
    if (mNavigation == nullptr)
        throw MQException("A key handler factory needs a navigation factory.");
}

MQKeyHandlerFactory::~MQKeyHandlerFactory() = default;

std::unique_ptr<MQKeyHandler> MQKeyHandlerFactory::CreateHandler(MQTextPane& pane, const MQKeyEvent& event)
{
    const MQKey key = event.GetKey();
    if (!key.IsPageKey() && !key.IsArrowKey())
        return std::make_unique<MQTextCharacterKeyHandler>(event, pane);
    return mNavigation->CreateHandler(pane, event);
}
