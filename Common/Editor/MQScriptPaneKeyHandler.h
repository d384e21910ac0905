// The key handlers of script panes: the navigation keys, Right Arrow and
// Space cooperate with SmartType, Tab moves to the next element, and
// Control-Shift "<" and ">" step through a paragraph's alternates.
#pragma once

#include "Common/Editor/MQKeyHandler.h"

#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include <functional>
#include <memory>

class MQSPParagraphRun;
class MQSPText;
class MQTextDisplay;

class MQScriptPaneKeyHandler : public MQKeyHandler {
public:
    // fallback may be null; display is null when the pane is not a text
    // display.
    MQScriptPaneKeyHandler(const MQKeyEvent& event, std::unique_ptr<MQKeyHandler> fallback, MQTextDisplay* display,
                           MQSPText& text);

protected:
    // The event with the element at the selection and the text.
    MQTextKeyEvent MakeTextKeyEvent() const;
    bool HandleFallback() { return mFallback != nullptr && mFallback->Handle(); }

    MQKeyEvent mEvent;
    std::unique_ptr<MQKeyHandler> mFallback;
    MQTextDisplay* mDisplay;
    MQSPText& mText;
};

// Up, Down, Home, End and the page keys move SmartType's list while a
// session runs; otherwise SmartType may take them before the text does.
class MQScriptPaneNavKeyHandler : public MQScriptPaneKeyHandler {
public:
    using MQScriptPaneKeyHandler::MQScriptPaneKeyHandler;
    bool Handle() override;

protected:
    virtual bool HandleInSmartTypeSession();
    virtual bool HandleNormally();
};

// Right Arrow in a session takes the highlighted completion.
class MQScriptPaneRightArrowKeyHandler : public MQScriptPaneNavKeyHandler {
public:
    using MQScriptPaneNavKeyHandler::MQScriptPaneNavKeyHandler;

protected:
    bool HandleInSmartTypeSession() override;
};

// Tab at a paragraph's end (or in an empty paragraph or parenthetical)
// moves on to the element that follows on Tab, as one undo step.
class MQScriptPaneTabKeyHandler : public MQScriptPaneKeyHandler {
public:
    MQScriptPaneTabKeyHandler(const MQKeyEvent& event, MQTextDisplay* display, MQSPText& text)
        : MQScriptPaneKeyHandler(event, nullptr, display, text)
    {
    }
    bool Handle() override;

    // The undo step of a Tab.
    static constexpr std::int32_t kUndoType = 1008;

private:
    // At the end of the paragraph's text, or just before the ")" that
    // closes a parenthetical.
    bool IsAtParagraphEnd() const;
    void ApplyTabRule();
    void SetSelection(std::int32_t offset);

    bool mCreatedParagraph = false;
};

// Control-Shift "<" and ">": the previous or next alternate of the
// paragraph at the selection. The fallback never runs.
class MQScriptPaneNavAltsHandler : public MQScriptPaneKeyHandler {
public:
    using MQScriptPaneKeyHandler::MQScriptPaneKeyHandler;
    bool Handle() override;

    // Shows another alternate of the run (next when forward). The
    // alternates commands install it; until then the step does nothing.
    using AlternateStepper = std::function<void(MQSPText&, MQSPParagraphRun&, bool forward)>;
    static void SetAlternateStepper(AlternateStepper stepper);
};

// Space in an empty paragraph or parenthetical goes to SmartType; anywhere
// else it is typed.
class MQScriptPaneSpaceKeyHandler : public MQKeyHandler {
public:
    MQScriptPaneSpaceKeyHandler(MQSPText& text, const MQTextKeyEvent& event, std::unique_ptr<MQKeyHandler> fallback)
        : mText(text), mEvent(event), mFallback(std::move(fallback))
    {
    }
    bool Handle() override;

private:
    MQSPText& mText;
    MQTextKeyEvent mEvent;
    std::unique_ptr<MQKeyHandler> mFallback;
};
