#include "Common/Editor/MQTelaTextEdit.h"

#include "Common/Editor/MQTelaMouseListener.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaCmdHandler.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQIdleTime.h"

#include <cctype>

namespace {

struct LinkConsent {
    MQTelaTextEdit::LinkQuestion question;
    bool given = false;
};

LinkConsent& Consent()
{
    static LinkConsent consent;
    return consent;
}

bool AskToOpen(const std::string& address)
{
    const std::string message = "Open \"" + address + "\"?";
    return ShowAlert(MQString(message), MQString("Links in shared documents can lead anywhere."), kMQButtonsYesNo,
                     MQDialogType::GetConstant(0), nullptr, MQString(), MQString()) == kMQAnswerYes;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool IsPlainCharacter(unsigned char c)
{
    return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '`';
}

bool IsHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-';
}

} // namespace

MQEdit::~MQEdit() = default;

MQTelaTextEdit::MQTelaTextEdit(std::int32_t kind)
    : mKind(kind), mFont(MQFontSpec().GetName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0)
{
    BindText(std::make_shared<MQTelaText>(nullptr, nullptr));
}

MQTelaTextEdit::~MQTelaTextEdit()
{
    // The listener reaches into the text: it goes first.
    SetMouseListener(nullptr);
    mCommandHandler.reset();
    mText.reset();
}

void MQTelaTextEdit::BindText(std::shared_ptr<MQTelaText> text)
{
    // The old listener leaves the old text while that text still lives.
    SetMouseListener(nullptr);
    mCommandHandler.reset();
    mText = std::move(text);
    if (!mText)
        return;
    SetMouseListener(std::make_shared<MQTelaMouseListener>(*mText));
    mCommandHandler = std::make_unique<MQTelaCmdHandler>(mText.get());
}

bool MQTelaTextEdit::StartEditing(const MQRect& place, const MQString& text, std::uint8_t option, bool final)
{
    mOptions[1] = option;
    SetText(text);
    return LayOut(place, final);
}

bool MQTelaTextEdit::StartEditing(const MQRect& place, std::shared_ptr<MQTelaText> text, std::uint8_t option,
                                  bool final)
{
    mOptions[1] = option;
    BindText(std::move(text));
    return LayOut(place, final);
}

MQTextInterface* MQTelaTextEdit::GetTextInterface() const
{
    return mText.get();
}

MQScrollable* MQTelaTextEdit::GetScrollable() const
{
    return mText.get();
}

void MQTelaTextEdit::ScrollSelectionIntoView()
{
    if (mText)
        mText->ScrollSelectionIntoView();
}

// ---- Links

bool MQTelaTextEdit::IsOpenableLink(const std::string& address)
{
    for (unsigned char c : address) {
        if (!IsPlainCharacter(c))
            return false;
    }
    if (StartsWith(address, "mailto:")) {
        const std::string rest = address.substr(7);
        const std::size_t at = rest.find('@');
        return at != std::string::npos && at > 0 && at + 1 < rest.size() && rest.find('@', at + 1) == std::string::npos;
    }
    std::size_t hostStart = 0;
    if (StartsWith(address, "https://"))
        hostStart = 8;
    else if (StartsWith(address, "http://"))
        hostStart = 7;
    else
        return false;
    std::size_t hostEnd = hostStart;
    while (hostEnd < address.size() && IsHostCharacter(static_cast<unsigned char>(address[hostEnd])))
        ++hostEnd;
    if (hostEnd == hostStart || address[hostStart] == '.' || address[hostStart] == '-')
        return false;
    // After the host only a port, a path, a query or a fragment.
    return hostEnd == address.size() || address[hostEnd] == '/' || address[hostEnd] == ':' ||
           address[hostEnd] == '?' || address[hostEnd] == '#';
}

void MQTelaTextEdit::SetLinkQuestion(LinkQuestion question)
{
    Consent().question = std::move(question);
}

void MQTelaTextEdit::ForgetLinkConsent()
{
    Consent().given = false;
}

bool MQTelaTextEdit::LinkClickProc(const MQTelaText& text, const MQRange& link, int verb, const std::string& address)
{
    const MQRange selection = text.SelectionRange();
    if (verb != 2 || selection.start != selection.end || selection.start <= link.start || selection.start >= link.end)
        return false;
    if (GetLastInputKind() == MQInputKind::Key)
        return false;
    // Documents come from peers: nothing but a web or mail address opens,
    // and only once the user agreed.
    if (!IsOpenableLink(address))
        return false;
    LinkConsent& consent = Consent();
    if (!consent.given) {
        consent.given = consent.question ? consent.question(address) : AskToOpen(address);
        if (!consent.given)
            return false;
    }
    // The desktop launcher hands the address to the system's opener as one
    // argument, never to a shell.
    MQApplicationLauncher::GetInstance()->OpenURL(address);
    return true;
}
