// A small editable field with a text object of its own (or one it borrows,
// such as a card's summary), the in-place editor of summaries and titles
// and the base of the platform's edit fields. Links in its text open on a
// click inside them: only web and mail addresses, after the user agreed.
#pragma once

#include "Common/Editor/MQTextPane.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDrawPrepMgr.h"
#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQMessageDispatcher.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQCommandUIObject;
class MQGraphics;
class MQKeyEvent;
class MQTelaCmdHandler;
class MQTelaText;

// A link the field found in the text it was given: where it stands in the
// field's text, what it shows and where it leads.
struct MQTextLink {
    std::string text;
    std::int32_t offset = 0;
    std::string target;
    friend bool operator==(const MQTextLink&, const MQTextLink&) = default;
};

// An edit field as platform-independent code sees it; the subclasses edit,
// draw and lay it out.
class MQEdit : public MQMessageDispatcher {
public:
    ~MQEdit() override;
    virtual void SetText(const MQString& text) = 0;
    // Places the field; true when it was shown.
    virtual bool LayOut(const MQRect& place, bool final) = 0;
};

class MQTelaTextEdit : public MQEdit, public MQDrawPrepMgr, public MQTextPane {
public:
    // Messages to the field's handlers (the Tab key sends MQTabKeyMessage).
    static constexpr const char* kEditModified = "Edit Modified";
    static constexpr const char* kEditEscapeKeyPressed = "Edit Escape Key Pressed";
    // Sent by the platform half when the field loses focus.
    static constexpr const char* kEditLoseFocus = "Edit Lose Focus";
    // Posted with the text as subject after the field was laid out.
    static constexpr const char* kCheckMaxScroll = "Check to see if max scroll changed";
    // A single-line field's page is at least this wide, so it never wraps.
    static constexpr std::int32_t kSingleLinePageWidth = 1000;

    // What the field edits is the caller's business.
    explicit MQTelaTextEdit(std::int32_t kind);
    ~MQTelaTextEdit() override;

    // The whole text becomes the string with its web and mail addresses
    // kept as links (GetLinks); the caret goes to the start.
    void SetText(const MQString& text) override;
    // The page is the place inside the margins; a single-line field's page
    // is as wide as its text, and at least kSingleLinePageWidth.
    bool LayOut(const MQRect& place, bool final) override;
    // Takes the links out of s, in the order http:, https:, www., mailto:;
    // each runs to the next blank or line end. Offsets are those at which
    // the links stand once put back in reverse order of finding.
    static std::vector<MQTextLink> FindLinks(std::string& s);
    const std::vector<MQTextLink>& GetLinks() const { return mLinks; }

    // Editing as the scene panes' areas drive it.
    bool IsActive() const { return mActive; }
    void EndEditing();
    std::string GetString() const;
    // The whole text takes the font.
    void SetFont(const MQFontSpec& font);
    void MoveTo(const MQRect& place);
    void SetSelectionFromPoint(const MQPoint& point);
    const MQRect& GetBounds() const { return mBounds; }
    // Set by the edit flag: a multi-line field takes Return into its text.
    bool IsMultiLine() const { return mOptions[1] != 0; }

    // A typed key: Return is dropped by a single-line field; the text keeps
    // one font, and the handlers hear "Edit Modified".
    void TypeKey(const MQKeyEvent& event);
    void Escape();
    void SendTabKey(bool shift);
    // The field's edit commands: cut, copy, paste (then the selection is
    // scrolled to), clear and select all; Undo and Redo are never enabled
    // here, the window's undo runs them.
    bool DoCommand(MQCommandID id);
    bool ValidateCommand(const MQCommandUIObject& item);
    void Paste();
    void Copy();
    void Cut();
    // While the view has focus the text's highlight is active and the field
    // prepares its drawing; leaving puts the caret at the start.
    void Activate();
    void Deactivate();
    // A double click: the word around the point is selected.
    void SelectWordAtPoint(const MQPoint& point);
    void SetPlaceholder(const std::string& placeholder);
    const std::string& GetPlaceholder() const { return mPlaceholder; }
    // White, the text (DrawTextContent), and the placeholder while the text
    // is empty; nothing of the text without the content flag.
    void Draw(MQGraphics& graphics, bool content);

    // The field's own text gets the string.
    bool StartEditing(const MQRect& place, const MQString& text, std::uint8_t option, bool final);
    // The field edits that text (someone else's); the one before is let go.
    bool StartEditing(const MQRect& place, std::shared_ptr<MQTelaText> text, std::uint8_t option, bool final);

    // The click procedure of the text's link runs: a click (verb 2) that
    // leaves a caret strictly inside the link opens it, unless the last
    // input was a key. True when the link was handed to the launcher.
    static bool LinkClickProc(const MQTelaText& text, const MQRange& link, int verb, const std::string& address);
    // An http or https address with a host, or a mailto address, in plain
    // printable ASCII without blanks, quotes or angle brackets.
    static bool IsOpenableLink(const std::string& address);
    // The question asked before the first link opens (a Yes/No alert
    // unless a test sets its own); a Yes holds for the rest of the run.
    using LinkQuestion = std::function<bool(const std::string& address)>;
    static void SetLinkQuestion(LinkQuestion question);
    static void ForgetLinkConsent();

    const std::shared_ptr<MQTelaText>& GetText() const { return mText; }
    MQTelaCmdHandler* GetCommandHandler() const { return mCommandHandler.get(); }
    std::int32_t GetKind() const { return mKind; }
    std::uint8_t GetOption() const { return mOptions[1]; }
    MQRect GetMargins() const { return MQRect(3, 3, 0, 0); }
    const MQFontSpec& GetFont() const { return mFont; }

    // MQTextPane
    MQTextInterface* GetTextInterface() const override;
    MQScrollable* GetScrollable() const override;
    void ScrollSelectionIntoView() override;
    // MQDrawPrepMgr: nothing to prepare.
    void PrepareForDrawing() override {}
    void FinishDrawing() override {}

protected:
    // The platform half draws the text object itself.
    virtual void DrawTextContent(MQGraphics& /*graphics*/) {}

private:
    void BindText(std::shared_ptr<MQTelaText> text);
    std::int32_t MeasureWholeText() const;

    std::shared_ptr<MQTelaText> mText;
    std::uint8_t mOptions[2] = {1, 1};
    std::unique_ptr<MQTelaCmdHandler> mCommandHandler;
    std::int32_t mKind;
    std::string mString;
    std::int32_t mValue = 0;
    MQFontSpec mFont;
    std::vector<MQTextLink> mLinks;
    bool mActive = false;
    MQRect mBounds;
    std::string mPlaceholder;
    MQFontSpec mPlaceholderFont;
};
