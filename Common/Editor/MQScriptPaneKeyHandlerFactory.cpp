#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQScriptPaneKeyHandler.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQKey.h"

#include <cstdint>

namespace {

// Named keys compare by their codes: made once, not on every key.
const MQKey& NamedKey(std::uint32_t code)
{
    static const MQKey kEnter(MQKey::kEnter);
    static const MQKey kTab(MQKey::kTab);
    static const MQKey kLeftArrow(MQKey::kLeftArrow);
    static const MQKey kRightArrow(MQKey::kRightArrow);
    switch (code) {
    case MQKey::kEnter: return kEnter;
    case MQKey::kTab: return kTab;
    case MQKey::kLeftArrow: return kLeftArrow;
    default: return kRightArrow;
    }
}

} // namespace

MQScriptPaneKeyHandlerFactory::MQScriptPaneKeyHandlerFactory(MQSPText& text,
                                                             std::unique_ptr<MQNavigationKeyHandlerFactory> navigation)
    : MQKeyHandlerFactory(std::move(navigation)), mText(text)
{
}

bool MQScriptPaneKeyHandlerFactory::ShouldSwallowKey(const MQTextKeyEvent& event) const
{
    const std::int32_t type = event.GetElement() != nullptr ? event.GetElement()->GetType() : 0;
    const bool returnBlocked = type == MQElement::kSceneHeadingType || type == MQElement::kCharacterType
                               || type == MQElement::kParentheticalType || type == MQElement::kTransitionType;
    const MQKey key = event.GetKey();
    const bool returnCandidate = key.Equals(NamedKey(MQKey::kEnter)) && returnBlocked;
    bool tabRule = key.Equals(NamedKey(MQKey::kTab));
    if (type == MQElement::kSceneHeadingType || type == MQElement::kActionType)
        tabRule = tabRule && event.IsShiftDown();
    // Only a Return or a Tab that a rule is about can be swallowed: the
    // caret's paragraph is not looked up for the other keys (every typed
    // character passes here).
    if (!returnCandidate && !tabRule)
        return false;
    const std::int32_t caret = mText.ResolveRange(MQSelectionRangeSpec()).start;
    const MQRange paragraph = mText.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(caret)));
    std::int32_t paragraphEnd = paragraph.end;
    const bool returnRule = returnCandidate && paragraph.start < caret;
    if (paragraphEnd > 0 && type == MQElement::kParentheticalType && mText.CharAt(paragraphEnd - 1) == ')')
        --paragraphEnd;
    return (returnRule || tabRule) && !mText.IsEmptyParenthetical() && caret < paragraphEnd;
}

std::unique_ptr<MQKeyHandler> MQScriptPaneKeyHandlerFactory::CreateHandler(MQTextPane& pane, const MQKeyEvent& event)
{
    const MQKey key = event.GetKey();
    const bool space = key.IsCharacterKey() && key.GetCharacter() == ' ';
    // Only a Return or a Tab may be swallowed and only a space's handler
    // reads the element: the other keys (every typed letter) leave the
    // caret's paragraph unlooked-up.
    const bool ruled = key.Equals(NamedKey(MQKey::kEnter)) || key.Equals(NamedKey(MQKey::kTab));
    const MQTextKeyEvent textEvent(
        event, ruled || space ? mText.FindElementAt(MQSelectionRangeSpec()) : nullptr, &mText);
    // Asked only by the handlers that take the display: not a typed letter's.
    const auto display = [&pane] { return dynamic_cast<MQTextDisplay*>(&pane); };
    const auto plain = [&] { return MQKeyHandlerFactory::CreateHandler(pane, event); };
    if (ruled && ShouldSwallowKey(textEvent))
        return std::make_unique<MQNullKeyHandler>();
    const auto c = static_cast<unsigned char>(key.GetCharacter() & 0x7f);
    if ((c == '<' || c == '>') && IsModifierKeyDown(kMQShiftKeyCode) && IsModifierKeyDown(kMQControlKeyCode))
        return std::make_unique<MQScriptPaneNavAltsHandler>(event, plain(), display(), mText);
    if (key.Equals(NamedKey(MQKey::kRightArrow)))
        return std::make_unique<MQScriptPaneRightArrowKeyHandler>(event, plain(), display(), mText);
    if (key.Equals(NamedKey(MQKey::kLeftArrow)))
        return plain();
    if (key.Equals(NamedKey(MQKey::kTab)))
        return std::make_unique<MQScriptPaneTabKeyHandler>(event, display(), mText);
    if (!key.IsPageKey() && !key.IsArrowKey()) {
        if (space)
            return std::make_unique<MQScriptPaneSpaceKeyHandler>(mText, textEvent, plain());
        return plain();
    }
    return std::make_unique<MQScriptPaneNavKeyHandler>(event, plain(), display(), mText);
}
