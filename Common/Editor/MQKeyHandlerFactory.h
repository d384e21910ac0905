// The factories that turn one key event into one key handler: the plain
// factory of every text pane, and the navigation factory it asks for the
// arrow, Home, End and page keys. Handlers are new objects the caller
// deletes; a factory never answers null.
#pragma once

#include <memory>

class MQKeyEvent;
class MQKeyHandler;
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
    virtual std::unique_ptr<MQKeyHandler> CreateRightArrowHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreateLeftArrowHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreateUpArrowHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreateDownArrowHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreateHomeHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreateEndHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreatePageUpHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
    virtual std::unique_ptr<MQKeyHandler> CreatePageDownHandler(const MQKeyEvent& event, MQTextPane& pane) = 0;
};

// Every navigation key as the text engine moves by itself: by a character
// or a line, extending with Shift. For panes that keep no layout of their
// own for the navigation keys.
class MQEngineNavigationKeyHandlerFactory : public MQNavigationKeyHandlerFactory {
protected:
    std::unique_ptr<MQKeyHandler> CreateRightArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateLeftArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateUpArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateDownArrowHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateHomeHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreateEndHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreatePageUpHandler(const MQKeyEvent& event, MQTextPane& pane) override;
    std::unique_ptr<MQKeyHandler> CreatePageDownHandler(const MQKeyEvent& event, MQTextPane& pane) override;

private:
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
