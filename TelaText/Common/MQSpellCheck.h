// The spelling walker's side of a text: the spelling engine of the writing
// tools walks a text word by word through these operations, which a text's
// spelling manager answers (MQTelaTextSpellMgr for text objects). The
// check-as-you-type checker hears of ranges to check again through
// MQSpellingInvalidateRangeMessage.
#pragma once

#include "TelaText/Common/MQWordBreaker.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>

class MQNotificationCenter;
class MQRangeSpec;
class MQSpellCheck;
class MQSpellCheckDocData;
class MQTelaText;

// Whether words without capitals are passed over; one policy is shared by
// the managers of a checking session.
class MQIgnoreUncapPolicy {
public:
    virtual ~MQIgnoreUncapPolicy();
    virtual bool IgnoresUncapitalized() const { return mIgnore; }
    void SetIgnoresUncapitalized(bool ignore) { mIgnore = ignore; }
    // Whether an uncapitalised word starting at this offset of the checked
    // text is let through where a capital is expected.
    virtual bool ShouldIgnore(std::int32_t offset) const;

private:
    bool mIgnore = false;
};

// A range of a text the checker must check again.
class MQSpellingInvalidateRangeMessage : public MQMessage {
public:
    static constexpr const char* kName = "Spelling Invalidate Range";
    MQSpellingInvalidateRangeMessage(const MQRange& range, bool flag, MQSpellCheck* manager)
        : mRange(range), mFlag(flag), mManager(manager)
    {
    }
    const MQString& GetName() const override
    {
        static const MQString name(kName);
        return name;
    }
    MQString GetParameter() const override { return MQString(); }
    const MQRange& GetRange() const { return mRange; }
    bool GetFlag() const { return mFlag; }
    MQSpellCheck* GetManager() const { return mManager; }

private:
    MQRange mRange;
    bool mFlag;
    MQSpellCheck* mManager;
};

class MQSpellCheck {
public:
    // The text's spelling data (its ignored ranges) may be null.
    MQSpellCheck(MQSpellCheckDocData* data, std::shared_ptr<MQIgnoreUncapPolicy> policy);
    MQSpellCheck(const MQSpellCheck&) = delete;
    MQSpellCheck& operator=(const MQSpellCheck&) = delete;
    virtual ~MQSpellCheck();

    virtual void InvalidateRange(const MQRangeSpec& range, bool flag) = 0;
    virtual MQWordBreaker::Word NextWord(std::int32_t offset) const = 0;
    virtual MQRange ResolveRange(const MQRangeSpec& range) const = 0;
    // The sentence around the offset; its range goes to sentenceRange.
    virtual MQString GetSentence(std::int32_t offset, MQRange& sentenceRange) const = 0;
    virtual MQTelaText* GetText() const = 0;

    MQSpellCheckDocData* GetDocData() const { return mData; }
    void SetDocData(MQSpellCheckDocData* data) { mData = data; }
    const std::shared_ptr<MQIgnoreUncapPolicy>& GetPolicy() const { return mPolicy; }

    // A centre of the walker's own, for "Update Spelling Cache": only the
    // checkers of this walker hear it. Made on first use.
    MQNotificationCenter& GetNotifications();
    // -1 until a check-as-you-type checker adopts the walker, then 0: an
    // adopted walker's re-check requests reach only its own checker.
    int GetAdopted() const { return mAdopted; }
    void SetAdopted(int adopted) { mAdopted = adopted; }

private:
    MQSpellCheckDocData* mData;
    std::shared_ptr<MQIgnoreUncapPolicy> mPolicy;
    std::unique_ptr<MQNotificationCenter> mNotifications;
    int mAdopted = -1;
};

// The spelling manager of a text object; a text may be null.
class MQTelaTextSpellMgr : public MQSpellCheck {
public:
    MQTelaTextSpellMgr(MQTelaText* text, std::shared_ptr<MQIgnoreUncapPolicy> policy);
    ~MQTelaTextSpellMgr() override;

    // Delivered at once, with the text as subject: one message a call.
    void InvalidateRange(const MQRangeSpec& range, bool flag) override;
    // An empty word without a text.
    MQWordBreaker::Word NextWord(std::int32_t offset) const override;
    // The unset range without a text.
    MQRange ResolveRange(const MQRangeSpec& range) const override;
    MQString GetSentence(std::int32_t offset, MQRange& sentenceRange) const override;
    MQTelaText* GetText() const override { return mText; }

private:
    MQTelaText* mText;
};
