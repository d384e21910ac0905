// A script element: the named definition that gives a paragraph its font,
// its format, its shortcut, the element that follows it on Return and, by
// its name, its screenplay type.
#pragma once

#include "TelaText/Common/MQParagraphSpec.h"

#include "Common/Foundation/MQNameObject.h"
#include "Common/Framework/MQFontSpec.h"

#include <cstdint>
#include <string>

class MQElement : public MQNameObject {
public:
    // Type codes; no type has code 11.
    static constexpr std::int32_t kInvalidType = 0;
    static constexpr std::int32_t kUserDefinedType = 1;
    static constexpr std::int32_t kGeneralType = 2;
    static constexpr std::int32_t kSceneHeadingType = 3;
    static constexpr std::int32_t kActionType = 4;
    static constexpr std::int32_t kCharacterType = 5;
    static constexpr std::int32_t kParentheticalType = 6;
    static constexpr std::int32_t kDialogueType = 7;
    static constexpr std::int32_t kTransitionType = 8;
    static constexpr std::int32_t kShotType = 9;
    static constexpr std::int32_t kActType = 10;
    static constexpr std::int32_t kCastListType = 12;

    // The standard names, matched byte for byte with their case. "Scene" is
    // no standard name: an element so named is user defined.
    static constexpr const char* kGeneralName = "General";
    static constexpr const char* kSceneHeadingName = "Scene Heading";
    static constexpr const char* kActionName = "Action";
    static constexpr const char* kCharacterName = "Character";
    static constexpr const char* kParentheticalName = "Parenthetical";
    static constexpr const char* kDialogueName = "Dialogue";
    static constexpr const char* kTransitionName = "Transition";
    static constexpr const char* kShotName = "Shot";
    static constexpr const char* kActName = "Act";
    static constexpr const char* kSceneName = "Scene";
    static constexpr const char* kCastListName = "Cast List";

    // One shared, immutable object per type for the whole run; elements
    // point at them and never own them.
    class MQElementType {
    public:
        MQElementType(const MQElementType&) = delete;
        MQElementType& operator=(const MQElementType&) = delete;
        virtual ~MQElementType();

        std::int32_t GetCode() const { return mCode; }
        // The type Tab leads to from a paragraph of this type: shift when
        // Shift is down, empty when the paragraph is empty.
        virtual std::int32_t NextType(bool shift, bool empty) const;
        // The display name written to the element stream.
        virtual std::string GetTabName() const;

    protected:
        explicit MQElementType(std::int32_t code) : mCode(code) {}

    private:
        std::int32_t mCode;
    };

    class MQInvalidElement;
    class MQUserDefined;
    class MQGeneral;
    class MQSceneHeading;
    class MQAction;
    class MQCharacter;
    class MQParenthetical;
    class MQDialogue;
    class MQTransition;
    class MQShot;
    class MQAct;
    class MQCastList;

    // The shared object of a type code; the invalid one for an unknown code.
    static const MQElementType& TypeForCode(std::int32_t code);

    MQElement();
    // Copies as Assign does: the tab name is not copied.
    MQElement(const MQElement& other);
    MQElement& operator=(const MQElement& other);
    // A move keeps everything, so that a table read from a file keeps its
    // stored tab names while its vector grows.
    MQElement(MQElement&& other) noexcept;
    MQElement& operator=(MQElement&& other) noexcept;
    ~MQElement() override;

    // Copies id, name, font, format, shortcut, next element and paginate-as;
    // the tab name stays and both types are resolved again.
    void Assign(const MQElement& other);

    void SetName(const std::string& name) override;

    std::string GetNextElement() const { return mNextElement; }
    void SetNextElement(const std::string& name) { mNextElement = name; }
    std::string GetShortcut() const { return mShortcut; }
    void SetShortcut(const std::string& shortcut) { mShortcut = shortcut; }
    // The stored tab name; writing refreshes an empty or "dummy" one.
    std::string GetTabName() const { return mTabName; }
    void SetTabName(const std::string& name) { mTabName = name; }
    void SetPaginateAs(const std::string& name);

    MQFontSpec& GetFontSpec() { return mFontSpec; }
    const MQFontSpec& GetFontSpec() const { return mFontSpec; }
    MQParagraphSpec& GetParagraphSpec() { return mParagraphSpec; }
    const MQParagraphSpec& GetParagraphSpec() const { return mParagraphSpec; }

    // Never kInvalidType: a name that is no standard name is user defined.
    std::int32_t GetType() const;
    std::int32_t GetFollowingType(bool shift, bool empty) const;
    // The type whose pagination rules the element follows: its paginate-as
    // name's when that is a standard name, else its own.
    std::int32_t GetPaginateAsType() const;
    // The standard names' display texts; any other name as it is.
    std::string GetLocalizedName() const;
    std::string GetRTFStyleName() const;

    // Names ignoring case; id and tab name take no part.
    bool Equals(const MQElement& other) const;
    bool NotEquals(const MQElement& other) const { return !Equals(other); }

    // Name, font, format, next element, paginate-as, shortcut, tab name.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The one default element: what a paragraph without element answers.
    static const MQElement& DefaultElement();

private:
    const MQElementType& ResolvedType() const;

    MQFontSpec mFontSpec;
    MQParagraphSpec mParagraphSpec;
    std::string mShortcut;
    std::string mNextElement;
    // Refreshed when written, so mutable.
    mutable std::string mTabName;
    std::string mPaginateAs;
    // Caches, filled on first use.
    mutable const MQElementType* mType;
    mutable const MQElementType* mPaginateAsType;
};

// Two paragraph formats the same in every value; style sheet ids compare as
// the engine does (by the absolute paragraph style id).
bool SameParagraphSpec(const MQParagraphSpec& a, const MQParagraphSpec& b);
