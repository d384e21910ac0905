// The key handlers that move the caret or extend the selection by word,
// paragraph, display line, page or to an end of the text. A navigator
// collapses the selection to a caret at its target; a selection extender
// keeps the anchor and moves the selection's moving end there. Every
// reference point is read from the text when the key is handled.
#pragma once

#include "Common/Editor/MQKeyHandler.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>

class MQRangeSpec;
class MQTextInterface;

class MQTextNavigatorImp : public MQKeyHandler {
public:
    // The pane may be null: the key then changes nothing.
    explicit MQTextNavigatorImp(MQTextPane* pane) : mPane(pane) {}

protected:
    MQTextPane* GetPane() const { return mPane; }
    MQTextInterface* GetText() const;

    // Byte classes from the Mac Roman tables: quotes that belong to words
    // (' and the curly single quotes) are never punctuation, the curly
    // double quotes always are; a carriage return is never a space.
    bool IsPunctuationAt(std::int32_t offset) const;
    bool IsSpaceAt(std::int32_t offset) const;
    bool IsAtDocumentStart(std::int32_t offset) const;
    bool IsAtDocumentEnd(std::int32_t offset) const;
    bool IsAtParagraphStart(std::int32_t offset) const;
    // At the paragraph's carriage return, or the end of the last paragraph.
    bool IsAtParagraphEnd(std::int32_t offset) const;

    std::int32_t DocumentStart() const;
    std::int32_t DocumentEnd() const;
    std::int32_t SelectionStart() const;
    std::int32_t MovingEnd() const;
    // The paragraph that holds the offset, without its carriage return.
    MQRange ParagraphAt(std::int32_t offset) const;
    MQRange Resolve(const MQRangeSpec& range) const;

    void SelectAndShow(const MQRangeSpec& range);
    void CaretTo(std::int32_t offset);
    void ExtendBy(std::int32_t delta);
    void ExtendTo(std::int32_t offset);

private:
    MQTextPane* mPane;
};

class MQNullNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override { return false; }
};

// ---- Words.

class MQNextWordNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    // Where a forward word step from the offset ends: over a carriage
    // return, else past the word (or one run of punctuation) and the spaces
    // after it, stopping at a paragraph end.
    virtual std::int32_t NextStop(std::int32_t offset) const;

protected:
    std::int32_t WordEndAt(std::int32_t offset) const;
};

class MQNextWordStartNavigator : public MQNextWordNavigator {
public:
    using MQNextWordNavigator::MQNextWordNavigator;
    bool Handle() override;
};

class MQNextWordEndNavigator : public MQNextWordNavigator {
public:
    using MQNextWordNavigator::MQNextWordNavigator;
    bool Handle() override;
    // Also steps over the carriage return where the base step stops.
    std::int32_t NextStop(std::int32_t offset) const override;

protected:
    std::int32_t NextWordEnd() const;
};

class MQNextWordStartSelectionExtender : public MQNextWordNavigator {
public:
    using MQNextWordNavigator::MQNextWordNavigator;
    bool Handle() override;
};

class MQNextWordEndSelectionExtender : public MQNextWordEndNavigator {
public:
    using MQNextWordEndNavigator::MQNextWordEndNavigator;
    bool Handle() override;
};

class MQPreviousWordNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;

protected:
    std::int32_t WordStartAt(std::int32_t offset) const;
    // Never crosses a paragraph start while skipping spaces; at a paragraph
    // start it goes back one character, to the previous paragraph's end.
    std::int32_t PreviousWordStart() const;
};

class MQPreviousWordSelectionExtender : public MQPreviousWordNavigator {
public:
    using MQPreviousWordNavigator::MQPreviousWordNavigator;
    bool Handle() override;
};

// ---- Paragraphs.

class MQPreviousParagraphNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQPreviousParagraphSelectionExtender : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQNextParagraphNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQNextParagraphSelectionExtender : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQNextParagraphEndNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQNextParagraphEndSelectionExtender : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

// ---- Display lines.

class MQLineStartNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQLineEndNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

// The two line extenders keep the key event that made them.
class MQStartOfLineSelectionExtender : public MQTextNavigatorImp {
public:
    MQStartOfLineSelectionExtender(MQTextPane* pane, const MQKeyEvent& event) : MQTextNavigatorImp(pane), mEvent(event)
    {
    }
    bool Handle() override;

private:
    MQKeyEvent mEvent;
};

class MQEndOfLineSelectionExtender : public MQTextNavigatorImp {
public:
    MQEndOfLineSelectionExtender(MQTextPane* pane, const MQKeyEvent& event) : MQTextNavigatorImp(pane), mEvent(event)
    {
    }
    bool Handle() override;

private:
    MQKeyEvent mEvent;
};

// ---- The ends of the text.

class MQDocStartNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQDocEndNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQDocStartSelectionExtender : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

class MQDocEndSelectionExtender : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;
    bool Handle() override;
};

// ---- Pages.

// Scrolls a view's height, then keeps the caret where it was on the screen
// when the scroll took it out of the view.
class MQPageUpDownNavigator : public MQTextNavigatorImp {
public:
    using MQTextNavigatorImp::MQTextNavigatorImp;

protected:
    virtual void ScrollPage() = 0;
    virtual void MoveCaretTo(std::int32_t offset) = 0;
    void Navigate();
    bool PageUp();
    bool PageDown();
};

class MQPreviousPageNavigator : public MQPageUpDownNavigator {
public:
    using MQPageUpDownNavigator::MQPageUpDownNavigator;
    bool Handle() override { return PageUp(); }

protected:
    void ScrollPage() override;
    // The view has scrolled already: the caret is not scrolled to again.
    void MoveCaretTo(std::int32_t offset) override;
};

class MQNextPageNavigator : public MQPageUpDownNavigator {
public:
    using MQPageUpDownNavigator::MQPageUpDownNavigator;
    bool Handle() override { return PageDown(); }

protected:
    void ScrollPage() override;
    void MoveCaretTo(std::int32_t offset) override;
};

class MQPreviousPageSelectionExtender : public MQPageUpDownNavigator {
public:
    using MQPageUpDownNavigator::MQPageUpDownNavigator;
    bool Handle() override { return PageUp(); }

protected:
    void ScrollPage() override;
    void MoveCaretTo(std::int32_t offset) override { ExtendTo(offset); }
};

class MQNextPageSelectionExtender : public MQPageUpDownNavigator {
public:
    using MQPageUpDownNavigator::MQPageUpDownNavigator;
    bool Handle() override { return PageDown(); }

protected:
    void ScrollPage() override;
    void MoveCaretTo(std::int32_t offset) override { ExtendTo(offset); }
};
