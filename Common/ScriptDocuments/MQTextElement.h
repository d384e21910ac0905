// What the user typed into one paragraph, split into parts for SmartType,
// reports and scene handles. The base answers plain text; its subclasses
// read scene headings, character cues and transitions. A parser keeps a
// copy of the text and never changes the script.
#pragma once

#include <cstdint>
#include <string>

class MQSPText;

class MQTextElement {
public:
    // Part codes.
    static constexpr int kCharacterName = 0;
    static constexpr int kCharacterExtension = 1;
    static constexpr int kSceneIntro = 2;
    static constexpr int kLocation = 3;
    static constexpr int kTimeOfDay = 4;
    static constexpr int kTransition = 5;
    static constexpr int kPlainText = 6;

    // The paragraph at the text's selection, without its return, quotes
    // straightened.
    explicit MQTextElement(const MQSPText& text);
    explicit MQTextElement(std::string text);
    virtual ~MQTextElement();

    virtual bool IsAtNextPartStart(std::int32_t position) const;
    virtual int GetPartAt(std::int32_t position) const;
    virtual std::int32_t GetPartEnd(std::int32_t position, bool keepSpaces) const;
    virtual int GetCompletionKind(std::int32_t position) const;

    bool IsEmpty() const { return mText.empty(); }
    const std::string& GetText() const { return mText; }

    // The paragraph holding the selection, as the constructors read it.
    static std::string ParagraphAtSelection(const MQSPText& text);

protected:
    std::int32_t Length() const { return static_cast<std::int32_t>(mText.size()); }
    // A part's end with trailing blanks left out unless keepSpaces.
    std::int32_t StepBackOverSpaces(std::int32_t end, bool keepSpaces) const;
    // [start, end) of the text, clamped; empty when end <= start.
    std::string Slice(std::int32_t start, std::int32_t end) const;

    std::string mText;
};

// True when the search occurs inside the name ignoring case; an empty
// search is inside every non-empty name.
bool ContainedIgnoringCase(const std::string& search, const std::string& name);
// True when the search occurs inside the text exactly; an empty search
// always does.
bool ContainedExactly(const std::string& search, const std::string& text);
