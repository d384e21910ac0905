// The elements two scripts are compared by: a paragraph (its text without
// the closing carriage return, its range with it) or a word with the blanks
// behind it, read from a range of a script's text into a sequence.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class MQScript;

class MQSequenceElement {
public:
    // Which script an element came from, and the marks of the output.
    static constexpr std::int32_t kSecond = 0;
    static constexpr std::int32_t kFirst = 1;
    static constexpr std::int32_t kCommon = 2;

    MQSequenceElement() = default;
    MQSequenceElement(const MQSequenceElement&) = default;
    MQSequenceElement& operator=(const MQSequenceElement&) = default;
    MQSequenceElement(MQSequenceElement&&) noexcept = default;
    MQSequenceElement& operator=(MQSequenceElement&&) noexcept = default;
    virtual ~MQSequenceElement();

    // Only the texts count: byte for byte, so case and blanks do, and the
    // element or format of a paragraph does not.
    friend bool operator==(const MQSequenceElement& a, const MQSequenceElement& b) { return a.mText == b.mText; }
    // Unsigned bytes over the shorter length, then the shorter first.
    friend bool operator<(const MQSequenceElement& a, const MQSequenceElement& b) { return a.mText < b.mText; }

    bool EndsText() const { return mEndsText; }
    void SetEndsText(bool ends) { mEndsText = ends; }
    MQScript* GetScript() const { return mScript; }
    std::int32_t GetSide() const { return mSide; }
    void SetSide(std::int32_t side) { mSide = side; }
    const std::string& GetText() const { return mText; }
    std::int32_t GetStart() const { return mStart; }
    std::int32_t GetEnd() const { return mEnd; }

protected:
    MQSequenceElement(MQScript* script, std::int32_t side) : mScript(script), mSide(side) {}
    // Reads the text of (start, end) from the script.
    void Take(std::int32_t start, std::int32_t end);
    void SetText(std::string text) { mText = std::move(text); }
    void SetRange(std::int32_t start, std::int32_t end)
    {
        mStart = start;
        mEnd = end;
    }

private:
    bool mEndsText = false;
    MQScript* mScript = nullptr;
    std::int32_t mSide = kSecond;
    std::string mText;
    std::int32_t mStart = std::numeric_limits<std::int32_t>::max();
    std::int32_t mEnd = 0;
};

// The paragraph holding the offset.
class MQParagraphElement : public MQSequenceElement {
public:
    MQParagraphElement() = default;
    MQParagraphElement(MQScript* script, std::int32_t offset, std::int32_t side);
    ~MQParagraphElement() override;
};

// The word at the offset with the blanks (32, not tab) behind it; what lies
// between the offset and the next word (a closing carriage return, say) is
// an element of its own. Every element ends after the offset it was made at.
class MQWordElement : public MQSequenceElement {
public:
    MQWordElement() = default;
    MQWordElement(MQScript* script, std::int32_t offset, std::int32_t side);
    ~MQWordElement() override;
};

using MQParagraphSequence = std::vector<MQParagraphElement>;
using MQWordSequence = std::vector<MQWordElement>;

// The elements of (start, end) of the script's text, in text order; empty
// when start is not below end. The last gets the ends-text flag when end is
// the end of the text.
void BuildParagraphSequence(MQScript& script, MQParagraphSequence& sequence, std::int32_t start, std::int32_t end,
                            std::int32_t side);
void BuildWordSequence(MQScript& script, MQWordSequence& sequence, std::int32_t start, std::int32_t end,
                       std::int32_t side);
