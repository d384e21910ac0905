// Script elements: type resolution by name, the Tab successors, display
// names and the element's stream form.
#include "Common/ScriptDocuments/MQElement.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"

#include <array>
#include <utility>

namespace {

// Display texts of the standard names, entries 22 to 28.
constexpr std::int32_t kGeneralEntry = 22;
constexpr std::int32_t kSceneHeadingEntry = 23;
constexpr std::int32_t kActionEntry = 24;
constexpr std::int32_t kCharacterEntry = 25;
constexpr std::int32_t kParentheticalEntry = 26;
constexpr std::int32_t kDialogueEntry = 27;
constexpr std::int32_t kTransitionEntry = 28;
// RTF style names of types 3 to 8, entries 33 to 38.
constexpr std::int32_t kFirstRTFStyleEntry = 33;

} // namespace

// ---- The type objects.

MQElement::MQElementType::~MQElementType() = default;

// The default keeps the paragraph's type whichever flags are set; types with a Tab successor
// override it.
std::int32_t MQElement::MQElementType::NextType(bool, bool) const
{
    return mCode;
}

// Falls back to the General text, which serves the invalid and the general type.
std::string MQElement::MQElementType::GetTabName() const
{
    return AdditionalString(kGeneralEntry);
}

// A type with its Tab successors (not shift / shift, for a paragraph with
// text and an empty one) and the entry of its tab name.
class MQElement::MQSceneHeading final : public MQElement::MQElementType {
public:
    MQSceneHeading() : MQElementType(kSceneHeadingType) {}
    // Emptiness plays no part here: Tab gives Action (4) and Shift+Tab gives Transition (8), with
    // or without text.
    std::int32_t NextType(bool shift, bool) const override { return shift ? kTransitionType : kActionType; }
    // In the six types that override NextType, the tab name is the text of the type plain Tab
    // gives in an empty paragraph, so the two overrides must be changed together.
    std::string GetTabName() const override { return AdditionalString(kActionEntry); }
};

class MQElement::MQAction final : public MQElement::MQElementType {
public:
    MQAction() : MQElementType(kActionType) {}
    std::int32_t NextType(bool shift, bool empty) const override
    {
        // An Action paragraph with text stays Action, with Shift or without; only an empty one
        // moves on.
        if (!empty)
            return kActionType;
        return shift ? kSceneHeadingType : kCharacterType;
    }
    std::string GetTabName() const override { return AdditionalString(kCharacterEntry); }
};

class MQElement::MQCharacter final : public MQElement::MQElementType {
public:
    MQCharacter() : MQElementType(kCharacterType) {}
    std::int32_t NextType(bool shift, bool empty) const override
    {
        // After a name has been typed, Tab leads to Parenthetical even with Shift down; the flag
        // counts only in an empty paragraph.
        if (!empty)
            return kParentheticalType;
        return shift ? kActionType : kTransitionType;
    }
    std::string GetTabName() const override { return AdditionalString(kTransitionEntry); }
};

class MQElement::MQParenthetical final : public MQElement::MQElementType {
public:
    MQParenthetical() : MQElementType(kParentheticalType) {}
    // Parenthetical and Dialogue lead to each other, so repeated Tabs alternate between 6 and 7
    // whatever the flags.
    std::int32_t NextType(bool, bool) const override { return kDialogueType; }
    std::string GetTabName() const override { return AdditionalString(kDialogueEntry); }
};

class MQElement::MQDialogue final : public MQElement::MQElementType {
public:
    MQDialogue() : MQElementType(kDialogueType) {}
    std::int32_t NextType(bool, bool) const override { return kParentheticalType; }
    std::string GetTabName() const override { return AdditionalString(kParentheticalEntry); }
};

class MQElement::MQTransition final : public MQElement::MQElementType {
public:
    MQTransition() : MQElementType(kTransitionType) {}
    // The reverse of MQSceneHeading for Shift: Scene Heading goes back to Transition, and
    // Transition goes forward to Scene Heading.
    std::int32_t NextType(bool shift, bool) const override { return shift ? kCharacterType : kSceneHeadingType; }
    std::string GetTabName() const override { return AdditionalString(kSceneHeadingEntry); }
};

// The types that stay themselves on Tab.
class MQElement::MQInvalidElement final : public MQElement::MQElementType {
public:
    MQInvalidElement() : MQElementType(kInvalidType) {}
};

class MQElement::MQGeneral final : public MQElement::MQElementType {
public:
    MQGeneral() : MQElementType(kGeneralType) {}
};

class MQElement::MQUserDefined final : public MQElement::MQElementType {
public:
    MQUserDefined() : MQElementType(kUserDefinedType) {}
    // The tab name is chosen apart from NextType, which is inherited here: Tab keeps code 1 while
    // the stream gets the Action text. Shot, Act and Cast List do the same with their own codes.
    std::string GetTabName() const override { return AdditionalString(kActionEntry); }
};

class MQElement::MQShot final : public MQElement::MQElementType {
public:
    MQShot() : MQElementType(kShotType) {}
    std::string GetTabName() const override { return AdditionalString(kActionEntry); }
};

class MQElement::MQAct final : public MQElement::MQElementType {
public:
    MQAct() : MQElementType(kActType) {}
    std::string GetTabName() const override { return AdditionalString(kActionEntry); }
};

class MQElement::MQCastList final : public MQElement::MQElementType {
public:
    MQCastList() : MQElementType(kCastListType) {}
    std::string GetTabName() const override { return AdditionalString(kActionEntry); }
};

namespace {

// Built on first use and read-only afterwards.
struct TypeObjects {
    MQElement::MQInvalidElement invalid;
    MQElement::MQUserDefined userDefined;
    MQElement::MQGeneral general;
    MQElement::MQSceneHeading sceneHeading;
    MQElement::MQAction action;
    MQElement::MQCharacter character;
    MQElement::MQParenthetical parenthetical;
    MQElement::MQDialogue dialogue;
    MQElement::MQTransition transition;
    MQElement::MQShot shot;
    MQElement::MQAct act;
    MQElement::MQCastList castList;
};

const TypeObjects& Types()
{
    // Being local to the function, the objects are built before the first element that needs them,
    // even one constructed during static initialization. There must be a single instance, because
    // elements hold raw pointers to its members and compare them by address.
    static const TypeObjects types;
    return types;
}

// Doubles as the "not resolved yet" mark in both type caches of an element.
const MQElement::MQElementType& InvalidType()
{
    return Types().invalid;
}

// The order in which names are tried.
const MQElement::MQElementType* StandardTypeNamed(const std::string& name)
{
    const TypeObjects& t = Types();
    // The pairs are tried from the top and compared by content. The names differ from one another,
    // so the order cannot change the result, only how soon it is found.
    const std::array<std::pair<const char*, const MQElement::MQElementType*>, 10> names{{
        {MQElement::kGeneralName, &t.general},
        {MQElement::kSceneHeadingName, &t.sceneHeading},
        {MQElement::kActionName, &t.action},
        {MQElement::kCharacterName, &t.character},
        {MQElement::kParentheticalName, &t.parenthetical},
        {MQElement::kDialogueName, &t.dialogue},
        {MQElement::kTransitionName, &t.transition},
        {MQElement::kCastListName, &t.castList},
        {MQElement::kActName, &t.act},
        {MQElement::kShotName, &t.shot},
    }};
    for (const auto& [standard, type] : names) {
        if (name == standard)
            return type;
    }
    // Null rather than a fallback type, because the callers differ: ResolvedType then takes user
    // defined, GetPaginateAsType the element's own type.
    return nullptr;
}

} // namespace

const MQElement::MQElementType& MQElement::TypeForCode(std::int32_t code)
{
    const TypeObjects& t = Types();
    switch (code) {
    case kUserDefinedType: return t.userDefined;
    case kGeneralType: return t.general;
    case kSceneHeadingType: return t.sceneHeading;
    case kActionType: return t.action;
    case kCharacterType: return t.character;
    case kParentheticalType: return t.parenthetical;
    case kDialogueType: return t.dialogue;
    case kTransitionType: return t.transition;
    case kShotType: return t.shot;
    case kActType: return t.act;
    case kCastListType: return t.castList;
    // Takes in 0, the unused 11, negative codes and anything above 12.
    default: return t.invalid;
    }
}

// ---- The element.

MQElement::MQElement() : mType(&InvalidType()), mPaginateAsType(&InvalidType()) {}

// Delegating first gives Assign an element with an empty tab name and unresolved types. Assign
// leaves the tab name alone, so a copy has none until Write fills it in.
MQElement::MQElement(const MQElement& other) : MQElement()
{
    Assign(other);
}

MQElement& MQElement::operator=(const MQElement& other)
{
    Assign(other);
    return *this;
}

// The cast in the base initializer hands over only the name object part, so the members read after
// it are still intact. The cached types can be taken along because the names they came from move
// too. noexcept matters: a growing std::vector copies elements whose move might throw, and a copy
// would lose the tab name.
MQElement::MQElement(MQElement&& other) noexcept
    : MQNameObject(std::move(other)), mFontSpec(std::move(other.mFontSpec)),
      mParagraphSpec(std::move(other.mParagraphSpec)), mShortcut(std::move(other.mShortcut)),
      mNextElement(std::move(other.mNextElement)), mTabName(std::move(other.mTabName)),
      mPaginateAs(std::move(other.mPaginateAs)), mType(other.mType), mPaginateAsType(other.mPaginateAsType)
{
}

MQElement& MQElement::operator=(MQElement&& other) noexcept
{
    // Moving a string onto itself leaves its content unspecified, so self-assignment must do
    // nothing.
    if (this != &other) {
        MQNameObject::operator=(std::move(other));
        mFontSpec = std::move(other.mFontSpec);
        mParagraphSpec = std::move(other.mParagraphSpec);
        mShortcut = std::move(other.mShortcut);
        mNextElement = std::move(other.mNextElement);
        mTabName = std::move(other.mTabName);
        mPaginateAs = std::move(other.mPaginateAs);
        mType = other.mType;
        mPaginateAsType = other.mPaginateAsType;
    }
    return *this;
}

MQElement::~MQElement() = default;

void MQElement::Assign(const MQElement& other)
{
    if (this == &other)
        return;
    SetStreamID(other.GetStreamID());
    // The base version is enough, since both cached types are reset below.
    MQNameObject::SetName(other.GetName());
    mFontSpec = other.mFontSpec;
    mParagraphSpec = other.mParagraphSpec;
    mShortcut = other.mShortcut;
    mNextElement = other.mNextElement;
    mPaginateAs = other.mPaginateAs;
    // The source's cached types are not taken over; the next query resolves them from the copied
    // names.
    mType = &InvalidType();
    mPaginateAsType = &InvalidType();
}

void MQElement::SetName(const std::string& name)
{
    MQNameObject::SetName(name);
    // The type follows from the name, so the old answer must go: after renaming "Action" to
    // "Shot", GetType changes from 4 to 9.
    mType = &InvalidType();
}

void MQElement::SetPaginateAs(const std::string& name)
{
    mPaginateAs = name;
    // Without this reset GetPaginateAsType would go on answering for the previous name.
    mPaginateAsType = &InvalidType();
}

const MQElement::MQElementType& MQElement::ResolvedType() const
{
    // The look-up yields either a standard type or user defined, never the invalid object, so one
    // pass fills the cache until the next reset. Going through this method is what keeps the
    // public queries from seeing kInvalidType.
    if (mType == &InvalidType()) {
        const MQElementType* standard = StandardTypeNamed(GetName());
        mType = standard ? standard : &Types().userDefined;
    }
    return *mType;
}

std::int32_t MQElement::GetType() const
{
    return ResolvedType().GetCode();
}

std::int32_t MQElement::GetFollowingType(bool shift, bool empty) const
{
    return ResolvedType().NextType(shift, empty);
}

std::int32_t MQElement::GetPaginateAsType() const
{
    if (mPaginateAsType == &InvalidType()) {
        // An element "Montage" with paginate-as "Action" gives 4. With an empty or non-standard
        // paginate-as it falls back to its own type, here 1.
        const MQElementType* standard = mPaginateAs.empty() ? nullptr : StandardTypeNamed(mPaginateAs);
        mPaginateAsType = standard ? standard : &ResolvedType();
    }
    return mPaginateAsType->GetCode();
}

std::string MQElement::GetLocalizedName() const
{
    const std::string name = GetName();
    // Shot, Act and Cast List have no entry, so they come back as stored, although they are
    // standard names for GetType.
    const std::array<std::pair<const char*, std::int32_t>, 7> entries{{
        {kGeneralName, kGeneralEntry},
        {kSceneHeadingName, kSceneHeadingEntry},
        {kActionName, kActionEntry},
        {kCharacterName, kCharacterEntry},
        {kParentheticalName, kParentheticalEntry},
        {kDialogueName, kDialogueEntry},
        {kTransitionName, kTransitionEntry},
    }};
    for (const auto& [standard, entry] : entries) {
        if (name == standard)
            return AdditionalString(entry);
    }
    return name;
}

std::string MQElement::GetRTFStyleName() const
{
    const std::int32_t type = GetType();
    // The codes 3 to 8 run parallel to the entries: Scene Heading gives 33 + 3 - 3 = 33 and
    // Transition 33 + 8 - 3 = 38. Renumbering the types would break this.
    if (type >= kSceneHeadingType && type <= kTransitionType)
        return AdditionalString(kFirstRTFStyleEntry + type - kSceneHeadingType);
    std::string name = GetName();
    // The remaining types use their own name in capitals, so "Shot" becomes "SHOT". The work is
    // done on a copy; the element's name is untouched.
    ToUpperRange(name.begin(), name.end());
    return name;
}

bool SameParagraphSpec(const MQParagraphSpec& a, const MQParagraphSpec& b)
{
    // Values are compared one by one and exactly. A value added to the paragraph format must be
    // added here too, or elements differing only in it count as equal.
    return a.GetStyleSheetID().Matches(b.GetStyleSheetID()) && a.GetFirstIndent() == b.GetFirstIndent()
           && a.GetLeftIndent() == b.GetLeftIndent() && a.GetRightIndent() == b.GetRightIndent()
           && a.GetSpaceBefore() == b.GetSpaceBefore() && a.GetSpacing() == b.GetSpacing()
           && a.GetLeading() == b.GetLeading() && a.GetNewPage() == b.GetNewPage()
           && a.GetAlignment() == b.GetAlignment();
}

bool MQElement::Equals(const MQElement& other) const
{
    // The cached types are not compared, since they are derived from the name and paginate-as.
    return NameEquals(*this, other) && mFontSpec == other.mFontSpec
           && SameParagraphSpec(mParagraphSpec, other.mParagraphSpec) && mShortcut == other.mShortcut
           && mNextElement == other.mNextElement && mPaginateAs == other.mPaginateAs;
}

void MQElement::Read(MQIStream& stream)
{
    // The name belongs to the base class, so it is read into a local string and then set.
    std::string name = GetName();
    stream.ReadString(name);
    MQNameObject::SetName(name);
    stream.ReadObject(mFontSpec);
    stream.ReadObject(mParagraphSpec);
    // The strings follow the order used in Write, which is not the order of the members; a change
    // on one side must be made on the other or the fields are swapped.
    stream.ReadString(mNextElement);
    stream.ReadString(mPaginateAs);
    stream.ReadString(mShortcut);
    stream.ReadString(mTabName);
    // Reset last, as the names just read may stand for other types than before.
    mType = &InvalidType();
    mPaginateAsType = &InvalidType();
}

void MQElement::Write(MQOStream& stream) const
{
    // Filled in just before writing: an "Action" element without a tab name stores the text of
    // entry 25. A name other than empty or "dummy" is written back unchanged. The member itself is
    // updated, so GetTabName answers differently after a write.
    if (mTabName.empty() || mTabName == "dummy")
        mTabName = ResolvedType().GetTabName();
    stream.WriteString(GetName());
    stream.WriteObject(mFontSpec);
    stream.WriteObject(mParagraphSpec);
    stream.WriteString(mNextElement);
    stream.WriteString(mPaginateAs);
    stream.WriteString(mShortcut);
    stream.WriteString(mTabName);
}

const MQElement& MQElement::DefaultElement()
{
    // Built on the first call and never changed, so the reference may be kept for the rest of the
    // run.
    static const MQElement element;
    return element;
}
