// A small editable field with a text object of its own (or one it borrows,
// such as a card's summary), the in-place editor of summaries and titles
// and the base of the platform's edit fields. Links in its text open on a
// click inside them: only web and mail addresses, after the user agreed.
#pragma once

#include "Common/Editor/MQTextPane.h"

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

class MQTelaCmdHandler;
class MQTelaText;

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
    // What the field edits is the caller's business.
    explicit MQTelaTextEdit(std::int32_t kind);
    ~MQTelaTextEdit() override;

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

private:
    void BindText(std::shared_ptr<MQTelaText> text);

    std::shared_ptr<MQTelaText> mText;
    std::uint8_t mOptions[2] = {1, 1};
    std::unique_ptr<MQTelaCmdHandler> mCommandHandler;
    std::int32_t mKind;
    std::string mString;
    std::int32_t mValue = 0;
    MQFontSpec mFont;
};
