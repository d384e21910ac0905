// The factories that turn one key event into one key handler: the plain
// factory of every text pane, and the navigation factory it asks for the
// arrow, Home, End and page keys. Handlers are new objects the caller
// deletes; a factory never answers null.
#pragma once

#include "Common/Editor/MQKeyHandler.h"

#include <memory>

class MQKeyEvent;
class MQTextPane;

class MQNavigationKeyHandlerFactory {
public:
    MQNavigationKeyHandlerFactory() = default;
    MQNavigationKeyHandlerFactory(const MQNavigationKeyHandlerFactory&) = delete;
    MQNavigationKeyHandlerFactory& operator=(const MQNavigationKeyHandlerFactory&) = delete;
    virtual ~MQNavigationKeyHandlerFactory();

    // One virtual per navigation key; any other key gets a navigator that
    // does nothing.
    virtual std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane& pane, const MQKeyEvent& event);

protected:
    using Handler = std::unique_ptr<MQKeyHandler>;
    // By default each key moves as the text engine moves by itself: by a
    // character or a line, extending with Shift.
    virtual Handler CreateRightArrowHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreateLeftArrowHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreateUpArrowHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreateDownArrowHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreateHomeHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreateEndHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreatePageUpHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }
    virtual Handler CreatePageDownHandler(const MQKeyEvent& e, MQTextPane& p) { return Engine(e, p); }

    // The text engine's own handling of the key.
    static std::unique_ptr<MQKeyHandler> Engine(const MQKeyEvent& event, MQTextPane& pane);
};

class MQKeyHandlerFactory {
public:
    // The navigation factory must not be null.
    explicit MQKeyHandlerFactory(std::unique_ptr<MQNavigationKeyHandlerFactory> navigation);
    MQKeyHandlerFactory(const MQKeyHandlerFactory&) = delete;
    MQKeyHandlerFactory& operator=(const MQKeyHandlerFactory&) = delete;
    virtual ~MQKeyHandlerFactory();

    // Navigation keys go to the navigation factory; every other key to the
    // pane's own key handling.
    virtual std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane& pane, const MQKeyEvent& event);

protected:
    MQNavigationKeyHandlerFactory& GetNavigationFactory() const { return *mNavigation; }

private:
    std::unique_ptr<MQNavigationKeyHandlerFactory> mNavigation;
};
