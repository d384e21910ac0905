/*
 * Turns a navigation key and its modifiers into one newly made handler for the given pane. Each
 * Create method settles which of the two layouts applies and tests the modifiers from the most to
 * the least specific combination, so the first match wins. Arrow keys that match no combination go
 * to Engine, while the Home, End and page methods end in a handler of their own. The caller owns
 * the handler, and nothing is kept here between keys.
 */
#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

#include "Common/Editor/MQTextPane.h"

#include "Common/Framework/MQFrameworkPrefKeys.h"

#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQPreference.h"

namespace {

// These codes pass unchanged through MCDocScroller into the pane's Scroll, so they must stay the
// values that Scroll expects.
constexpr std::int32_t kScrollViewDown = 3;
constexpr std::int32_t kScrollViewUp = 4;
constexpr std::int32_t kScrollToTop = 5;
constexpr std::int32_t kScrollToEnd = 6;

// Returning the base type lets CreateDownArrowHandler choose between two handler classes in one
// conditional expression; pointers to two sibling classes would have no common type there.
template <class Handler>
std::unique_ptr<MQKeyHandler> Make(MQTextPane& pane)
{
    return std::make_unique<Handler>(&pane);
}

// Chosen by the extra argument, for handlers that are built from the key event too: the two line
// selection extenders.
template <class Handler>
std::unique_ptr<MQKeyHandler> Make(MQTextPane& pane, const MQKeyEvent& event)
{
    return std::make_unique<Handler>(&pane, event);
}

} // namespace

bool MCNavigationKeysMimicWord()
{
    // The starting value is the answer when nothing is stored, because GetBool's outcome is not
    // checked.
    bool mimics = true;
    MQPreference().GetBool(MQString(MQFrameworkPrefKeys::kNavigationKeysMimicWord), mimics);
    return mimics;
}

// The Create methods ask this virtual method and not the free function, so a subclass can settle
// the layout without the preference.
bool MCNavigationKeyHandlerFactory::MimicsWord() const
{
    return MCNavigationKeysMimicWord();
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateRightArrowHandler(const MQKeyEvent& e,
                                                                                      MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), opt = e.IsOptionDown(), shift = e.IsShiftDown();
    if (MimicsWord()) {
        // Shift has to be tested first: Shift+Option also meets the next condition, which would
        // give a navigator in place of a selection extender.
        if (shift && (cmd || opt))
            return Make<MQNextWordStartSelectionExtender>(pane);
        if (cmd || opt)
            return Make<MQNextWordStartNavigator>(pane);
        return Engine(e, pane);
    }
    // Command is tested before Option, so Shift+Command+Option takes the line extender and not the
    // word one.
    if (shift && cmd)
        return Make<MQEndOfLineSelectionExtender>(pane, e);
    if (shift && opt)
        return Make<MQNextWordEndSelectionExtender>(pane);
    if (cmd)
        return Make<MQLineEndNavigator>(pane);
    if (opt)
        return Make<MQNextWordEndNavigator>(pane);
    return Engine(e, pane);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateLeftArrowHandler(const MQKeyEvent& e,
                                                                                     MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), opt = e.IsOptionDown(), shift = e.IsShiftDown();
    // Option gets the same word handlers in both layouts; only Command differs, going by word here
    // and to the start of the line below.
    if (MimicsWord()) {
        if (shift && (cmd || opt))
            return Make<MQPreviousWordSelectionExtender>(pane);
        if (cmd || opt)
            return Make<MQPreviousWordNavigator>(pane);
        return Engine(e, pane);
    }
    if (shift && cmd)
        return Make<MQStartOfLineSelectionExtender>(pane, e);
    if (shift && opt)
        return Make<MQPreviousWordSelectionExtender>(pane);
    if (cmd)
        return Make<MQLineStartNavigator>(pane);
    if (opt)
        return Make<MQPreviousWordNavigator>(pane);
    return Engine(e, pane);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateUpArrowHandler(const MQKeyEvent& e, MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), opt = e.IsOptionDown(), shift = e.IsShiftDown();
    if (MimicsWord()) {
        if (shift && (cmd || opt))
            return Make<MQPreviousParagraphSelectionExtender>(pane);
        if (cmd || opt)
            return Make<MQPreviousParagraphNavigator>(pane);
        return Engine(e, pane);
    }
    if (shift && cmd)
        return Make<MQDocStartSelectionExtender>(pane);
    if (shift && opt)
        return Make<MQPreviousParagraphSelectionExtender>(pane);
    if (cmd)
        return Make<MQDocStartNavigator>(pane);
    if (opt)
        return Make<MQPreviousParagraphNavigator>(pane);
    return Engine(e, pane);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateDownArrowHandler(const MQKeyEvent& e,
                                                                                     MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), opt = e.IsOptionDown(), shift = e.IsShiftDown();
    // Only the Command choices depend on the layout. Option gets the paragraph end handlers in
    // both, so in the Word layout Command and Option differ for this key, while they are
    // interchangeable for the other arrows.
    const bool mimics = MimicsWord();
    if (shift && cmd)
        return mimics ? Make<MQNextParagraphSelectionExtender>(pane) : Make<MQDocEndSelectionExtender>(pane);
    if (shift && opt)
        return Make<MQNextParagraphEndSelectionExtender>(pane);
    if (cmd)
        return mimics ? Make<MQNextParagraphNavigator>(pane) : Make<MQDocEndNavigator>(pane);
    if (opt)
        return Make<MQNextParagraphEndNavigator>(pane);
    return Engine(e, pane);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateHomeHandler(const MQKeyEvent& e, MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), shift = e.IsShiftDown();
    if (MimicsWord()) {
        if (shift && cmd)
            return Make<MQDocStartSelectionExtender>(pane);
        if (shift)
            return Make<MQStartOfLineSelectionExtender>(pane, e);
        if (cmd)
            return Make<MQDocStartNavigator>(pane);
        return Make<MQLineStartNavigator>(pane);
    }
    // Command is tested before Shift, so Shift+Command+Home also ends in MQNullNavigator and not
    // in the extender. Option is not read for this key in either layout.
    if (cmd)
        return Make<MQNullNavigator>(pane);
    if (shift)
        return Make<MQDocStartSelectionExtender>(pane);
    return std::make_unique<MCDocScroller>(&pane, kScrollToTop);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreateEndHandler(const MQKeyEvent& e, MQTextPane& pane)
{
    const bool cmd = e.IsCommandDown(), shift = e.IsShiftDown();
    if (MimicsWord()) {
        if (shift && cmd)
            return Make<MQDocEndSelectionExtender>(pane);
        if (shift)
            return Make<MQEndOfLineSelectionExtender>(pane, e);
        if (cmd)
            return Make<MQDocEndNavigator>(pane);
        return Make<MQLineEndNavigator>(pane);
    }
    // The same order as for Home: with Command down, Shift makes no difference in this layout.
    if (cmd)
        return Make<MQNullNavigator>(pane);
    if (shift)
        return Make<MQDocEndSelectionExtender>(pane);
    return std::make_unique<MCDocScroller>(&pane, kScrollToEnd);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreatePageUpHandler(const MQKeyEvent& e, MQTextPane& pane)
{
    // Outside the Word layout no modifier is looked at, so Shift+Page Up scrolls just as Page Up
    // does and selects nothing.
    if (!MimicsWord())
        return std::make_unique<MCDocScroller>(&pane, kScrollViewUp);
    if (e.IsShiftDown())
        return Make<MQPreviousPageSelectionExtender>(pane);
    return Make<MQPreviousPageNavigator>(pane);
}

std::unique_ptr<MQKeyHandler> MCNavigationKeyHandlerFactory::CreatePageDownHandler(const MQKeyEvent& e,
                                                                                    MQTextPane& pane)
{
    if (!MimicsWord())
        return std::make_unique<MCDocScroller>(&pane, kScrollViewDown);
    if (e.IsShiftDown())
        return Make<MQNextPageSelectionExtender>(pane);
    return Make<MQNextPageNavigator>(pane);
}

bool MCDocScroller::Handle()
{
    // False tells the caller that the key was not handled; with a pane the answer is true,
    // whatever the scroll achieved.
    if (GetPane() == nullptr)
        return false;
    GetPane()->Scroll(0, mScrollCode);
    return true;
}
