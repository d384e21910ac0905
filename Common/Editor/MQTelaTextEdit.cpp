/*
 * Ties a text object, its mouse listener and its command handler together as one edit field, and
 * decides which links may open. StartEditing stores the option, fills or swaps the text, then lays
 * out the page, which depends on both. The listener and the handler belong to the bound text, so
 * they are replaced whenever it is. A null text is allowed, and the methods then skip the text's
 * part. SetText records links through FindLinks; a click arrives separately in LinkClickProc,
 * which checks the address, asks for consent if needed and calls the launcher.
 */
#include "Common/Editor/MQTelaTextEdit.h"

#include "Common/Editor/MQTelaMouseListener.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaCmdHandler.h"
#include "TelaText/Common/MQTelaDeactivator.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"

#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <algorithm>
#include <cctype>

namespace {

// An empty question means the built-in alert is used.
struct LinkConsent {
    MQTelaTextEdit::LinkQuestion question;
    bool given = false;
};

LinkConsent& Consent()
{
    // Made on the first call and shared by all fields, so one Yes counts for each of them.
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
    // Searching backwards from position 0 can match only at the start. The comparison is
    // case-sensitive.
    return text.rfind(prefix, 0) == 0;
}

bool IsPlainCharacter(unsigned char c)
{
    // Accepts 0x21 to 0x7E less the listed marks. The parameter is unsigned so that bytes from
    // 0x80 up compare as large values and fail.
    return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '`';
}

bool IsHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-';
}

bool IsLinkEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\n' || c == '\r';
}

// local@domain, both parts plain, the domain a host name.
bool IsMailAddress(const std::string& address)
{
    const std::size_t at = address.find('@');
    // Exactly one @ with something on both sides. The part before it is not examined further here;
    // IsOpenableLink has already tested its characters.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    for (std::size_t i = at + 1; i < address.size(); ++i) {
        if (!IsHostCharacter(static_cast<unsigned char>(address[i])))
            return false;
    }
    return address[at + 1] != '.' && address[at + 1] != '-';
}

// to, cc, bcc, subject and body, each name=value; the address fields hold
// addresses separated by commas.
bool IsMailQuery(const std::string& query)
{
    std::size_t start = 0;
    // The test is <= so that an empty last field is still looked at: "subject=x&" has size 10,
    // start becomes 10, and the empty field fails for want of an equals sign. An empty query fails
    // the same way. After a real last field start is size + 1 and the loop ends.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string field = query.substr(start, end - start);
        // Only the first equals sign separates, so a value may contain more of them.
        const std::size_t equals = field.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string name = field.substr(0, equals);
        const std::string value = field.substr(equals + 1);
        if (name == "to" || name == "cc" || name == "bcc") {
            std::size_t from = 0;
            while (true) {
                const std::size_t comma = value.find(',', from);
                // An empty item is no address, so a leading, trailing or doubled comma refuses the
                // whole query.
                if (!IsMailAddress(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from)))
                    return false;
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
        } else if (name != "subject" && name != "body") {
            return false;
        }
        start = end + 1;
    }
    return true;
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
    // The listener reaches into the text: it goes first. A borrowed text
    // forgets the field.
    SetMouseListener(nullptr);
    // The text may be shared, so its display is cleared only while it is still this field.
    if (mText && mText->GetDisplay() == this)
        mText->SetDisplay(nullptr);
    mCommandHandler.reset();
    mText.reset();
}

void MQTelaTextEdit::BindText(std::shared_ptr<MQTelaText> text)
{
    // The old listener leaves the old text while that text still lives.
    SetMouseListener(nullptr);
    if (mText && mText->GetDisplay() == this)
        mText->SetDisplay(nullptr);
    // The handler was given a raw pointer to the old text, so it goes before the assignment that
    // may destroy that text.
    mCommandHandler.reset();
    mText = std::move(text);
    if (!mText)
        return;
    SetMouseListener(std::make_shared<MQTelaMouseListener>(*mText));
    mCommandHandler = std::make_unique<MQTelaCmdHandler>(mText.get());
}

bool MQTelaTextEdit::StartEditing(const MQRect& place, const MQString& text, std::uint8_t option, bool final)
{
    // LayOut reads this through IsMultiLine to choose the page width, so it is set first.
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

// ---- Text, layout and keys

std::vector<MQTextLink> MQTelaTextEdit::FindLinks(std::string& s)
{
    std::vector<MQTextLink> found;
    for (const char* prefix : {"http:", "https:", "www.", "mailto:"}) {
        std::size_t k = 0;
        while (k < s.size()) {
            const std::size_t p = s.find(prefix, k);
            if (p == std::string::npos)
                break;
            std::size_t end = p;
            while (end < s.size() && !IsLinkEnd(s[end]))
                ++end;
            MQTextLink link;
            link.text = s.substr(p, end - p);
            link.offset = static_cast<std::int32_t>(p);
            link.target = link.text[0] == 'w' ? "http://" + link.text : link.text;
            found.push_back(link);
            s.erase(p, end - p);
            // After the erase, position p holds the blank that ended the link, or the string ends
            // there, so the search can go on one further.
            k = p + 1;
        }
    }
    // Put back in reverse order of finding; a link put back moves those
    // already back at or after its place.
    std::vector<MQTextLink> placed;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const auto length = static_cast<std::int32_t>(it->text.size());
        for (MQTextLink& earlier : placed) {
            if (earlier.offset >= it->offset)
                earlier.offset += length;
        }
        s.insert(static_cast<std::size_t>(it->offset), it->text);
        placed.push_back(*it);
    }
    // The links were found prefix by prefix, so they are sorted into text order at the end.
    std::sort(placed.begin(), placed.end(),
              [](const MQTextLink& a, const MQTextLink& b) { return a.offset < b.offset; });
    return placed;
}

void MQTelaTextEdit::SetText(const MQString& text)
{
    std::string s = text.str();
    // FindLinks needs a string it can change, but leaves it as it was, so the full text is
    // inserted below. The links are recorded even when there is no text object.
    mLinks = FindLinks(s);
    if (!mText)
        return;
    mText->DeleteRanges(MQDocumentRangeSpec());
    mText->InsertText(MQString(s), MQRangeSpec(0));
    mText->SetSelection(MQRangeSpec(0), 0);
}

std::int32_t MQTelaTextEdit::MeasureWholeText() const
{
    // Without a platform nothing is measured: the page keeps its least width.
    if (!mText || MQGraphicsFactory::GetInstance() == nullptr)
        return 0;
    // The whole string is measured in a single font, which fits because TypeKey and SetFont keep
    // the text in one font.
    const MQFontDesc desc = mText->GetFontDesc(MQDocumentRangeSpec());
    const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics();
    if (!graphics)
        return 0;
    return graphics->MeasureText(mText->GetText(MQDocumentRangeSpec(), false, false).str(), desc).width;
}

bool MQTelaTextEdit::LayOut(const MQRect& place, bool /*final*/)
{
    mActive = true;
    mBounds = place;
    if (!mText)
        return true;
    const MQRect margins = GetMargins();
    // The margin's origin counts on both sides. With margins of 3, a place at (10, 10) sized 200
    // by 20 gives a page at (13, 13) sized 194 by 14.
    MQRect page(place.origin.x + margins.origin.x, place.origin.y + margins.origin.y,
                place.size.width - 2 * margins.origin.x - margins.size.width,
                place.size.height - 2 * margins.origin.y - margins.size.height);
    if (!IsMultiLine())
        page.size.width = std::max(MeasureWholeText(), kSingleLinePageWidth);
    mText->SetPageRect(page);
    // Posted after the page is set, so observers that read the text's page see the new one.
    MQNotificationCenter::GetInstance().PostNotification(kCheckMaxScroll, mText.get());
    return true;
}

void MQTelaTextEdit::EndEditing()
{
    // Only the flag changes; the text, listener and handler stay bound.
    mActive = false;
}

std::string MQTelaTextEdit::GetString() const
{
    return mText ? mText->GetText(MQDocumentRangeSpec(), false, false).str() : std::string();
}

void MQTelaTextEdit::SetFont(const MQFontSpec& font)
{
    mFont = font;
    if (mText)
        mText->ApplyFontDescWithoutNotices(MQFontDesc(font), MQDocumentRangeSpec());
}

void MQTelaTextEdit::MoveTo(const MQRect& place)
{
    // Goes through the full layout, so it also marks the field active and posts the scroll notice.
    LayOut(place, true);
}

void MQTelaTextEdit::SetSelectionFromPoint(const MQPoint& point)
{
    if (mText)
        mText->SetSelection(MQRangeSpec(mText->OffsetAtPoint(point)), 0);
}

void MQTelaTextEdit::TypeKey(const MQKeyEvent& event)
{
    if (!mText)
        return;
    // Leaves before anything is sent, so a dropped Return does not count as a modification.
    if (event.GetKey().GetCode() == MQKey::kEnter && !IsMultiLine())
        return;
    // Taken before the key is handled and applied to the whole text afterwards, so the typed
    // characters get the field's font too.
    const MQFontDesc desc = mText->GetFontDesc(MQDocumentRangeSpec());
    MQKeyEvent key(event);
    mText->KeyDown(key);
    mText->ApplyFontDescWithoutNotices(desc, MQDocumentRangeSpec());
    if (!IsMultiLine()) {
        MQRect page = mText->GetPageRect();
        // Typing only widens the page: at 1000, a text measuring 1040 makes it 1040, and deleting
        // does not narrow it. The next LayOut works the width out afresh.
        if (const std::int32_t width = MeasureWholeText(); width > page.size.width) {
            page.size.width = width;
            mText->SetPageRect(page);
        }
    }
    // Sent for each key that got this far, whether or not it changed the text.
    DispatchMessage(MQGenericMessage(MQString(kEditModified)));
}

void MQTelaTextEdit::Escape()
{
    DispatchMessage(MQGenericMessage(MQString(kEditEscapeKeyPressed)));
}

void MQTelaTextEdit::SendTabKey(bool shift)
{
    DispatchMessage(MQTabKeyMessage(shift));
}

void MQTelaTextEdit::Paste()
{
    if (!mCommandHandler || !mText)
        return;
    mCommandHandler->Paste();
    mText->ScrollSelectionIntoView();
}

void MQTelaTextEdit::Copy()
{
    if (mCommandHandler)
        mCommandHandler->Copy();
}

void MQTelaTextEdit::Cut()
{
    if (mCommandHandler)
        mCommandHandler->Cut();
}

bool MQTelaTextEdit::DoCommand(MQCommandID id)
{
    if (!mCommandHandler || !mText)
        return false;
    // True means the command was recognised, not that the text changed; only Clear passes on the
    // handler's own answer.
    switch (id) {
    case MQCommandIDs::kPaste: Paste(); return true;
    case MQCommandIDs::kCopy: Copy(); return true;
    case MQCommandIDs::kCut: Cut(); return true;
    case MQCommandIDs::kClear: return mCommandHandler->Clear(MQSelectionRangeSpec());
    case MQCommandIDs::kSelectAll: mText->SetSelection(MQDocumentRangeSpec(), 0); return true;
    default: return false;
    }
}

bool MQTelaTextEdit::ValidateCommand(const MQCommandUIObject& item)
{
    if (!mCommandHandler || !mText)
        return false;
    switch (item.GetTag()) {
    case MQCommandIDs::kUndo:
    // Returns true although the item is off: the field has settled its state. False is for items
    // it does not know.
    case MQCommandIDs::kRedo: item.SetEnabled(false); return true;
    case MQCommandIDs::kCut:
    case MQCommandIDs::kCopy:
    case MQCommandIDs::kClear: mCommandHandler->EnableOnRange(item); return true;
    case MQCommandIDs::kPaste:
        // Either kind of data is enough to enable Paste.
        item.SetEnabled(MQClipboard::HasData(MQClipboard::TextDataType(), MQClipboardImp::kGeneralPasteboard) ||
                        MQClipboard::HasData(MQClipboard::EngineScrapDataType(), MQClipboardImp::kGeneralPasteboard));
        return true;
    case MQCommandIDs::kSelectAll: item.SetEnabled(mText->GetTextLength() > 0); return true;
    default: return false;
    }
}

void MQTelaTextEdit::Activate()
{
    if (!mText)
        return;
    mText->SetActive(true);
    mText->SetDisplay(this);
}

void MQTelaTextEdit::Deactivate()
{
    if (!mText)
        return;
    mText->SetSelection(MQRangeSpec(0), 0);
    // Another field that borrowed the same text may have become its display in the meantime; that
    // one is left in place.
    if (mText->GetDisplay() == this)
        mText->SetDisplay(nullptr);
    mText->SetActive(false);
}

void MQTelaTextEdit::SelectWordAtPoint(const MQPoint& point)
{
    if (mText)
        mText->SetSelection(MQRangeSpec(mText->WordRangeAt(mText->OffsetAtPoint(point))), 0);
}

void MQTelaTextEdit::SetPlaceholder(const std::string& placeholder)
{
    mPlaceholder = placeholder;
    // The font is taken now, at the selection, so a later SetFont does not alter the placeholder
    // until it is set again.
    if (mText)
        mPlaceholderFont = mText->GetFontDesc(MQRangeSpec(mText->SelectionRange()));
}

void MQTelaTextEdit::Draw(MQGraphics& graphics, bool content)
{
    if (!content)
        return;
    graphics.FillRect(mBounds, MQColor::kWhite);
    if (mText) {
        // Lives only for this block, so it covers the drawing of the text and has ended before the
        // placeholder is drawn.
        const MQTelaDeactivator inactive(*mText);
        DrawTextContent(graphics);
    }
    // Drawn in the page rectangle rather than the bounds, so it stands inside the margins where
    // typed text will start.
    if (mText && mText->GetTextLength() == 0 && !mPlaceholder.empty())
        graphics.DrawTextInRect(mPlaceholder, mText->GetPageRect(), kAlignLeft, mPlaceholderFont, false);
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
    // Runs over the whole address first, so the later checks deal only with structure. An empty
    // address passes the loop but fails at the prefixes.
    for (unsigned char c : address) {
        if (!IsPlainCharacter(c))
            return false;
    }
    if (StartsWith(address, "mailto:")) {
        const std::string rest = address.substr(7);
        const std::size_t query = rest.find('?');
        if (!IsMailAddress(rest.substr(0, query)))
            return false;
        return query == std::string::npos || IsMailQuery(rest.substr(query + 1));
    }
    // FindLinks is looser: it records "http:c" as a link, but without the two slashes it does not
    // open.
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
    // A Yes already given still holds, so a new question is asked only after ForgetLinkConsent. An
    // empty function brings the alert back.
    Consent().question = std::move(question);
}

void MQTelaTextEdit::ForgetLinkConsent()
{
    Consent().given = false;
}

bool MQTelaTextEdit::LinkClickProc(const MQTelaText& text, const MQRange& link, int verb, const std::string& address)
{
    const MQRange selection = text.SelectionRange();
    // For a link from 4 to 9 a caret at 5 to 8 counts, while 4 and 9, its edges, do not. A
    // selected range does not open the link either.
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
        // A No is not remembered, so the next click asks again. A Yes covers every later address,
        // not just the one shown, but each must still pass IsOpenableLink.
        consent.given = consent.question ? consent.question(address) : AskToOpen(address);
        if (!consent.given)
            return false;
    }
    // The desktop launcher hands the address to the system's opener as one
    // argument, never to a shell.
    MQApplicationLauncher::GetInstance()->OpenURL(address);
    return true;
}
