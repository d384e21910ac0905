// The script text's saved data and its 32-item stream.
#include "Common/ScriptDocuments/MQSPTextData.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextModelLink.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include <utility>

namespace {

// The id belongs to the view wrapped around the list, not to the list itself, so it has to be set
// before WriteObject. Lists without a tag pass -1.
template <class T>
void WriteVector(MQOStream& stream, const std::vector<T>& items, std::int32_t id)
{
    MQStreamObjectVector<T> view(&items);
    view.SetStreamID(id);
    stream.WriteObject(view);
}

// No id is passed in, so the order of the calls alone decides which list receives the next bytes.
template <class T>
void ReadVector(MQIStream& stream, std::vector<T>& items)
{
    MQStreamObjectVector<T> view(&items);
    stream.ReadObject(view);
}

// A stored length of 0 or less leaves the text as it was.
void ReadNonEmptyString(MQIStream& stream, std::string& target)
{
    // Read into a local first: the stream moves past the string even when the target keeps its old
    // value, so the next item still starts at the right place.
    std::string value;
    stream.ReadString(value);
    if (!value.empty())
        target = std::move(value);
}

} // namespace

// Lets one ReadItems serve both passes of Read, since these four items live outside this object
// and need a different destination in each pass.
struct MQSPTextData::ScriptTargets {
    std::vector<MQElement>& elements;
    MQMacroList& macros;
    MQMoreContinued& moreContinued;
    MQDeletionMgr& deletions;
};

// Members are built in declaration order, not in the order listed here. The link must stay
// declared before the managers that receive its raw pointer: it is then built before them and
// destroyed after them. Likewise mOwnedScriptNotes must precede mScriptNotes, which is taken from
// it.
MQSPTextData::MQSPTextData(MQSPText& owner)
    : mOwner(owner),
      mLink(std::make_unique<MQSPTextModelLink>(owner)),
      mSceneNumbers(MQSceneNumberMgr::Create(MQSceneNumberMgr::kSuffixScheme, mLink.get())),
      mOwnedScriptNotes(std::make_unique<MQScriptNoteMgr>(mLink.get())),
      mScriptNotes(mOwnedScriptNotes.get())
{
    // The locked pages reach the text through the link, while the paragraph data takes the text
    // itself.
    mLockedPages.SetText(mLink.get());
    mParagraphData.SetText(&owner);
    // A removed heading's cast goes to the scene before while its run is
    // still there to read.
    mParagraphData.SetRemovalListener([&owner](std::int32_t offset, std::int32_t length) {
        // A text that has no script yet skips this. The length is passed on as a negative change:
        // removing 5 characters at offset 20 arrives as (20, -5).
        if (MQScript* script = owner.GetScript())
            script->HandleTextRemoved(offset, -length);
    });
    mRevisions.SetStreamID(Tag("rVIS"));
    mScriptNotes->SetStreamID(Tag("sNTE"));
}

// Defined here because the header only forward-declares the link's class, and unique_ptr needs the
// complete type to delete it.
MQSPTextData::~MQSPTextData() = default;

std::int32_t MQSPTextData::Tag(const char* code)
{
    return static_cast<std::int32_t>(MQFourCharCode::FromText(code).GetCode());
}

void MQSPTextData::SetSceneNumberMgr(std::unique_ptr<MQSceneNumberMgr> manager)
{
    // A null manager is ignored, so the pointer is never emptied and the getters can dereference
    // it unchecked. References obtained earlier from GetSceneNumberMgr dangle after a replacement.
    // The link is not set here, so the new manager has to arrive already bound.
    if (manager)
        mSceneNumbers = std::move(manager);
}

void MQSPTextData::SetScriptNoteMgr(MQScriptNoteMgr& manager)
{
    mScriptNotes = &manager;
    // Lending back the data's own manager must not delete it, hence the comparison. In the other
    // case the pointer has already moved to the new manager when the old one goes.
    if (mOwnedScriptNotes.get() != &manager)
        mOwnedScriptNotes.reset();
}

// The text must have a script, which is dereferenced unchecked. The order and types must match
// ReadItems step for step. The four flags written together count as items 12 to 15, which puts the
// revisions at 16 and the alternates at 32.
void MQSPTextData::Write(MQOStream& stream) const
{
    MQScript& script = *mOwner.GetScript();
    // A manager lent after construction may not carry the tag yet.
    mScriptNotes->SetStreamID(Tag("sNTE"));

    stream.WriteObject(mParagraphData);
    WriteVector(stream, script.GetElements().GetItems(), Tag("eLEM"));
    stream.WriteObject(mElementFilter);
    WriteVector(stream, mCharacters, Tag("sTCH"));
    WriteVector(stream, mExtensions, Tag("sTCE"));
    WriteVector(stream, mTransitions, Tag("sTTR"));
    WriteVector(stream, mSceneIntros, Tag("sTSI"));
    WriteVector(stream, mLocations, -1);
    WriteVector(stream, mTimesOfDay, Tag("sTST"));
    WriteVector(stream, mOwner.GetMacroList(), Tag("mCRO"));
    // A header block nothing reads any more: always a new default one.
    stream.WriteObject(MQHeaderMgr());
    // The leading false only holds a place: ReadItems drops it, but without it the three flags
    // behind it would each be read one position early.
    stream << false << mFirstStoredFlag << mBreakAtSentences << mSecondStoredFlag;
    stream.WriteObject(mRevisions);
    stream.WriteObject(mLockedPages);
    stream.WriteObject(*mScriptNotes);
    stream.WriteObject(script.GetMoreContinued());
    stream.WriteObject(script.GetDeletionMgr());
    WriteVector(stream, mDualDialogues, -1);
    WriteVector(stream, mActors, Tag("aCTR"));
    stream.WriteObject(mVoicePrefs);
    stream.WriteObject(mIndexCardPrefs);
    stream.WriteObject(*mSceneNumbers);
    stream << mCastListFlag;
    stream.WriteString(mCastListElement);
    stream << mThirdStoredFlag;
    stream.WriteString(mSceneIntroSeparator);
    stream.WriteString(mTimeOfDaySeparator);
    WriteVector(stream, mNamedColors, -1);
    stream.WriteObject(mAlternates);
}

// Fills this object's members directly and undoes nothing if a read throws, so call it on live
// data only after the same bytes have passed through a scratch object.
void MQSPTextData::ReadItems(MQIStream& stream, ScriptTargets& targets)
{
    stream.ReadObject(mParagraphData);
    ReadVector(stream, targets.elements);
    stream.ReadObject(mElementFilter);
    ReadVector(stream, mCharacters);
    ReadVector(stream, mExtensions);
    ReadVector(stream, mTransitions);
    ReadVector(stream, mSceneIntros);
    ReadVector(stream, mLocations);
    ReadVector(stream, mTimesOfDay);
    ReadVector(stream, targets.macros);
    {
        // Read only to move the stream past the block; the object is discarded at once.
        MQHeaderMgr unused;
        stream.ReadObject(unused);
    }
    bool unusedFlag = false;
    stream >> unusedFlag >> mFirstStoredFlag >> mBreakAtSentences >> mSecondStoredFlag;
    stream.ReadObject(mRevisions);
    stream.ReadObject(mLockedPages);
    stream.ReadObject(*mScriptNotes);
    stream.ReadObject(targets.moreContinued);
    stream.ReadObject(targets.deletions);
    ReadVector(stream, mDualDialogues);
    ReadVector(stream, mActors);
    stream.ReadObject(mVoicePrefs);
    stream.ReadObject(mIndexCardPrefs);
    stream.ReadObject(*mSceneNumbers);
    stream >> mCastListFlag;
    ReadNonEmptyString(stream, mCastListElement);
    stream >> mThirdStoredFlag;
    ReadNonEmptyString(stream, mSceneIntroSeparator);
    ReadNonEmptyString(stream, mTimeOfDaySeparator);
    ReadVector(stream, mNamedColors);
    stream.ReadObject(mAlternates);
}

void MQSPTextData::Read(MQIStream& stream)
{
    MQScript& script = *mOwner.GetScript();
    // Kept for the second pass, so the stream has to support seeking back.
    const std::int32_t start = stream.GetPosition();
    // First into scratch objects: every length and count is checked there,
    // so the second pass over the same bytes cannot fail half way.
    {
        // The scratch object has its own link and managers, and the four script items go into
        // locals. All of it is destroyed at the end of the block, before the second pass begins.
        MQSPTextData scratch(mOwner);
        std::vector<MQElement> elements;
        MQMacroList macros;
        MQMoreContinued moreContinued;
        MQDeletionMgr deletions;
        ScriptTargets targets{elements, macros, moreContinued, deletions};
        scratch.ReadItems(stream, targets);
    }
    stream.Seek(start);
    // The element table and macro list are read into copies and handed over through their setters
    // below, whereas the MORE/CONT'D settings and deletion data are filled in place.
    std::vector<MQElement> elements = script.GetElements().GetItems();
    MQMacroList macros = mOwner.GetMacroList();
    ScriptTargets targets{elements, macros, script.GetMoreContinued(), script.GetDeletionMgr()};
    ReadItems(stream, targets);
    script.GetElements().SetItems(std::move(elements));
    mOwner.SetMacroList(macros);
    // Set again so that both managers hold their tags whatever the read left in them. Write renews
    // only the ScriptNote tag, so the revision manager relies on this line and the constructor.
    mRevisions.SetStreamID(Tag("rVIS"));
    mScriptNotes->SetStreamID(Tag("sNTE"));
}
