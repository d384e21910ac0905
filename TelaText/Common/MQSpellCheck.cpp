/*
 * Answers the questions of a spelling walk by passing them on to the text object, and announces
 * ranges to check again through the shared notification centre. The base keeps the spelling data,
 * the policy and a centre of its own. The text pointer is tested on each request, so a manager
 * without a text gives empty results.
 */
#include "TelaText/Common/MQSpellCheck.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

MQIgnoreUncapPolicy::~MQIgnoreUncapPolicy() = default;

bool MQIgnoreUncapPolicy::ShouldIgnore(std::int32_t) const
{
    return IgnoresUncapitalized();
}

MQSpellCheck::MQSpellCheck(MQSpellCheckDocData* data, std::shared_ptr<MQIgnoreUncapPolicy> policy)
    : mData(data), mPolicy(std::move(policy))
{
}

MQSpellCheck::~MQSpellCheck() = default;

MQNotificationCenter& MQSpellCheck::GetNotifications()
{
    if (!mNotifications)
        mNotifications = std::make_unique<MQNotificationCenter>();
    return *mNotifications;
}

MQTelaTextSpellMgr::MQTelaTextSpellMgr(MQTelaText* text, std::shared_ptr<MQIgnoreUncapPolicy> policy)
    : MQSpellCheck(text ? &text->GetSpellCheckDocData() : nullptr, std::move(policy)), mText(text)
{
}

MQTelaTextSpellMgr::~MQTelaTextSpellMgr() = default;

void MQTelaTextSpellMgr::InvalidateRange(const MQRangeSpec& range, bool flag)
{
    if (mText == nullptr)
        return;
    const MQSpellingInvalidateRangeMessage message(mText->ResolveRange(range), flag, this);
    // The message lives on this stack frame, so it has to be delivered before the call returns; a
    // queued notification would keep a dangling pointer.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, static_cast<MQTextInterface*>(mText)));
}

MQWordBreaker::Word MQTelaTextSpellMgr::NextWord(std::int32_t offset) const
{
    if (mText == nullptr)
        return MQWordBreaker::Word{};
    return MQWordBreaker(mText).NextWord(offset);
}

MQRange MQTelaTextSpellMgr::ResolveRange(const MQRangeSpec& range) const
{
    return mText ? mText->ResolveRange(range) : kUnsetRange;
}

MQString MQTelaTextSpellMgr::GetSentence(std::int32_t offset, MQRange& sentenceRange) const
{
    if (mText == nullptr) {
        sentenceRange = kUnsetRange;
        return MQString();
    }
    // The resolved range is also the one the text is read from, so string and range agree.
    sentenceRange = mText->ResolveRange(MQSentenceRangeSpec(MQRangeSpec(offset)));
    return mText->GetText(MQRangeSpec(sentenceRange), false, false);
}
