// Scene numbers of one script text and how they are printed. Numbers are
// texts (12, 12A, A12, 12.3): a scene put between two numbered ones gets a
// number that sorts between theirs, so nothing else is renumbered.
#pragma once

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQFontSpec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQSceneNumberText;

// A numbered paragraph found by GetParDataInfo.
struct MQParDataInfo {
    std::int32_t offset = -1;
    std::string text;
};

class MQSceneNumberMgr : public MQStreamObject {
public:
    // Per-paragraph texts.
    static constexpr std::uint32_t kNumber = 0;
    static constexpr std::uint32_t kLabel = 1;
    static constexpr std::uint32_t kBookmark = 2;
    static constexpr std::uint32_t kSummary = 3;
    // Schemes for numbers between two numbered scenes.
    static constexpr std::int32_t kSuffixScheme = 0; // 5A
    static constexpr std::int32_t kPrefixScheme = 1; // A6
    // Any element.
    static constexpr std::int32_t kAnyElement = -1;
    static constexpr std::int32_t kSceneHeadingType = 3;

    MQSceneNumberMgr(std::int32_t scheme, MQSceneNumberText* text);
    ~MQSceneNumberMgr() override;

    static std::unique_ptr<MQSceneNumberMgr> Create(std::int32_t scheme, MQSceneNumberText* text);

    // The font and the four display settings; reading puts the font's
    // substitute in. The scheme is not streamed.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    virtual std::unique_ptr<MQSceneNumberMgr> Clone() const;
    virtual std::int32_t GetNumberScheme() const { return mNumberScheme; }
    virtual void SetNumberScheme(std::int32_t scheme) { mNumberScheme = scheme; }
    // The number for the paragraph at q when p is the last numbered one.
    virtual std::string GetNumberBetween(std::int32_t p, std::int32_t q, std::int32_t elementType);
    virtual std::string NumberBetweenSuffixed(std::int32_t p, std::int32_t q, std::int32_t elementType);
    virtual std::string NumberBetweenPrefixed(std::int32_t p, std::int32_t q, std::int32_t elementType);
    // The number after the nearest numbered paragraph before q.
    virtual std::string NextNumber(std::int32_t q, std::int32_t elementType);

    void CopySettings(const MQSceneNumberMgr& other);
    // A family that is not installed becomes the screenplay font.
    void SetFontSettings(const MQFontSpec& font);
    const MQFontSpec& GetFontSpec() const { return mFont; }
    MQSceneNumberText* GetText() const { return mText; }

    std::string GetSceneNumberText(std::uint32_t kind, std::int32_t offset) const;
    void SetSceneNumber(std::uint32_t kind, const std::string& text, std::int32_t offset);
    // The nearest Scene Heading at or before the offset; -1 for none.
    std::int32_t FindSceneHeadingParagraph(std::int32_t offset) const;
    std::string GetSceneNumberOfParagraph(std::int32_t offset) const;
    // GetSceneNumberOfParagraph of each offset, given in ascending order,
    // from one walk forward over the scene headings.
    std::vector<std::string> GetSceneNumbersOfParagraphs(const std::vector<std::int32_t>& ascending) const;
    void SetSceneNumberOfParagraph(const std::string& text, std::int32_t offset);
    bool HasNumbers(std::uint32_t kind) const;
    MQParDataInfo GetParDataInfo(std::uint32_t kind, std::int32_t offset, bool forward, std::int32_t elementType) const;
    // Numbers the paragraphs of the element from the offset (from the scene
    // holding the caret when the offset is the selection start), beginning
    // with the start text; posts "Scene Numbers Changed".
    void NumberParagraphs(std::int32_t elementType, bool onlyUnnumbered, const std::string& start, std::int32_t offset);
    // Posts "Scene Numbers Changed" once.
    void RemoveNumbers(std::int32_t elementType);
    // Both sides compared without a trailing "." part: "12." finds 12.
    std::int32_t FindParagraphByNumber(std::uint32_t kind, const std::string& text) const;

    bool ShowNumbersOnLeft = true;
    bool ShowNumbersOnRight = true;
    // Points from the page's left edge.
    std::int32_t LeftLocation;
    std::int32_t RightLocation;

private:
    std::int32_t RunElement(std::int32_t index) const;
    std::string PreviousNumber(std::int32_t u, std::int32_t elementType) const;
    // The number an unnumbered paragraph at q gets among numbered ones
    // (the last of them at p): one that no other paragraph has.
    std::string NumberForUnnumbered(std::int32_t p, std::int32_t q, std::int32_t elementType);

    MQSceneNumberText* mText;
    MQFontSpec mFont;
    std::int32_t mNumberScheme;
};
