// The text formatting commands of one action of a text pane: the text
// command handler over the pane's text that also knows the pane's display.
// Each action and each validation builds one for its own duration. The
// text view's Format and Edit items reach it by their command number.
#pragma once

#include "TelaText/Common/MQTelaCmdHandler.h"

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQCommandID.h"

#include <cstdint>
#include <string>

class MQTextDisplay;
class MQTextInterface;

// The text view's item numbers beside the core and pane command ids.
namespace MQCommandIDs {
inline constexpr MQCommandID kPlainStyle = 401;
inline constexpr MQCommandID kBold = 402;
inline constexpr MQCommandID kItalic = 403;
inline constexpr MQCommandID kUnderline = 404;
inline constexpr MQCommandID kShowInvisibles = 1102;
inline constexpr MQCommandID kFindNextCommand = 1401;
inline constexpr MQCommandID kFindSelection = 1405;
inline constexpr MQCommandID kPageBreak = 1413;
inline constexpr MQCommandID kToggleCase = 1416;
inline constexpr MQCommandID kFontSizeItem = 1800;
inline constexpr MQCommandID kOtherFontSize = 1801;
inline constexpr MQCommandID kFirstFurtherStyle = 1900;
inline constexpr MQCommandID kLastFurtherStyle = 1908;
inline constexpr MQCommandID kSingleSpace = 2000;
inline constexpr MQCommandID kDoubleSpace = 2001;
inline constexpr MQCommandID kOneAndHalfSpace = 2003;
inline constexpr MQCommandID kOtherSpaceBefore = 2101;
inline constexpr MQCommandID kLeadingVeryTight = 2615;
inline constexpr MQCommandID kLeadingTight = 2616;
inline constexpr MQCommandID kLeadingRegular = 2617;
inline constexpr MQCommandID kLeadingLoose = 2618;
// The Format menu's submenus; the beat board answers their actions.
inline constexpr MQCommandID kFontMenu = 5000;
inline constexpr MQCommandID kSizeMenu = 5001;
inline constexpr MQCommandID kStyleMenu = 5002;
inline constexpr MQCommandID kSpacingMenu = 5004;
inline constexpr MQCommandID kSpaceBeforeMenu = 5005;
inline constexpr MQCommandID kTextColorMenu = 5006;
inline constexpr MQCommandID kFontDialog = 5007;
inline constexpr MQCommandID kHighlightMenu = 5010;
inline constexpr MQCommandID kLeadingMenu = 5011;
inline constexpr MQCommandID kTextColorByName = 50061;
inline constexpr MQCommandID kOtherTextColor = 50062;
inline constexpr MQCommandID kHighlightByName = 50101;
inline constexpr MQCommandID kOtherHighlight = 50103;
} // namespace MQCommandIDs

class MQTextPaneCommandHandler : public MQTelaCmdHandler {
public:
    // Neither is owned; both must outlive the handler. Either may be null.
    MQTextPaneCommandHandler(MQTextDisplay* display, MQTextInterface* text)
        : MQTelaCmdHandler(text), mDisplay(display)
    {
    }
    ~MQTextPaneCommandHandler() override;

    MQTextDisplay* GetDisplay() const { return mDisplay; }

    // The item's enabled, checked and title state for its number; the
    // pane's command factory answers the numbers this does not know. False
    // when neither did (the item keeps its state).
    bool UpdateCommand(const MQCommandUIObject& item);
    // Runs the item's action; title is the item's title, which the size,
    // space-before, font and colour-name items are read from. False for a
    // number this does not run, or when the text refused.
    bool PerformCommand(MQCommandID tag, const std::string& title);
    // Whether the number is one of this handler's own actions.
    static bool IsOwnCommand(MQCommandID tag);
    // Whether UpdateCommand answers the number by its own rules, not the
    // factory's.
    static bool HasOwnRule(MQCommandID tag);

    // Style bits from the tag (plain for 401 and any other tag); the
    // display's typing font follows when the selection is a caret.
    bool SetStyle(MQCommandID tag);
    // Font name only, as one undo step of kind 5 closed also on a failure.
    bool PerformSetFont(const std::string& name);
    bool SetTextColor(const MQColor& color);
    // The colour becomes the current highlight colour ("Highlighter Color
    // Changed" posted) and the selection's background.
    bool SetHighlightColor(const MQColor& color);
    // The colour of the menu id; the default id applies the current colour.
    bool HighlightText(MQCommandID id);
    // The colour panel from the selection's colour; false when cancelled.
    bool SetCustomTextColor();
    bool SetCustomHighlightColor();
    // The selection's text, for Find Selection.
    std::string GetSelectedText() const;

private:
    void UpdateDualDialogue(const MQCommandUIObject& item) const;
    void UpdateStyleItem(const MQCommandUIObject& item, MQCommandID tag);
    MQFontDesc FontAtSelection() const;

    MQTextDisplay* mDisplay;
};
