// What a script text saves beside its paragraphs: the production-state
// managers, SmartType lists, voices, index-card and cast-list settings,
// streamed as 32 items in a fixed order. Items 2, 19 and 20 are the owning
// script's element table, MORE/CONT'D settings and deleted-text runs, and
// item 10 the text's macro list.
#pragma once

#include "Common/ScriptDocuments/MQActor.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQVoicePrefs.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Foundation/MQNameObject.h"
#include "Common/Foundation/MQSet.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQNamedColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQDeletionMgr;
class MQElement;
class MQMoreContinued;
class MQSPText;
class MQSPTextModelLink;

// One character's highlight; kept with the text but not in its stream.
struct MQCharacterHighlight {
    std::string name;
    bool highlighted = false;
    MQColor color;
};

class MQSPTextData : public MQStreamObject {
public:
    // Bound to its text for good; the managers reach the text through it.
    explicit MQSPTextData(MQSPText& owner);
    MQSPTextData(const MQSPTextData&) = delete;
    MQSPTextData& operator=(const MQSPTextData&) = delete;
    ~MQSPTextData() override;

    // Stream-object ids of the tagged items.
    static std::int32_t Tag(const char* code);

    // All or nothing: a damaged stream raises MQException ("Corrupted
    // file") before anything here, in the script's table or in its
    // MORE/CONT'D and deletion data changed. Empty separators and an empty
    // cast-list name keep the values held.
    void Read(MQIStream& stream) override;
    // Gives the revision and ScriptNote managers their tags first.
    void Write(MQOStream& stream) const override;

    MQSPText& GetOwner() const { return mOwner; }

    MQSPParagraphDataMgr& GetParagraphData() { return mParagraphData; }
    const MQSPParagraphDataMgr& GetParagraphData() const { return mParagraphData; }

    // The managers, each bound to the owning text.
    MQSceneNumberMgr& GetSceneNumberMgr() { return *mSceneNumbers; }
    const MQSceneNumberMgr& GetSceneNumberMgr() const { return *mSceneNumbers; }
    // Replaces (and deletes) the current manager.
    void SetSceneNumberMgr(std::unique_ptr<MQSceneNumberMgr> manager);
    std::int32_t GetNumberingScheme() const { return mSceneNumbers->GetNumberScheme(); }
    void SetNumberingScheme(std::int32_t scheme) { mSceneNumbers->SetNumberScheme(scheme); }
    MQLockedPageMgr& GetLockedPageMgr() { return mLockedPages; }
    const MQLockedPageMgr& GetLockedPageMgr() const { return mLockedPages; }
    MQScriptNoteMgr& GetScriptNoteMgr() { return *mScriptNotes; }
    const MQScriptNoteMgr& GetScriptNoteMgr() const { return *mScriptNotes; }
    // Lends a manager from outside (it must outlive the data or be
    // replaced first); the data's own manager is deleted.
    void SetScriptNoteMgr(MQScriptNoteMgr& manager);
    bool IsScriptNoteMgrBorrowed() const { return !mOwnedScriptNotes; }
    MQAltManager& GetAltManager() { return mAlternates; }
    const MQAltManager& GetAltManager() const { return mAlternates; }
    MQRevisionMgr& GetRevisionMgr() { return mRevisions; }
    const MQRevisionMgr& GetRevisionMgr() const { return mRevisions; }

    MQSet& GetElementFilter() { return mElementFilter; }
    // Where the dual dialogues stood while they are expanded; empty otherwise.
    std::vector<MQDualDialogueObject>& GetDualDialogues() { return mDualDialogues; }
    const std::vector<MQDualDialogueObject>& GetDualDialogues() const { return mDualDialogues; }
    std::vector<MQActor>& GetActors() { return mActors; }
    MQVoicePrefs& GetVoicePrefs() { return mVoicePrefs; }
    MQIndexCardPrefs& GetIndexCardPrefs() { return mIndexCardPrefs; }
    std::vector<MQNamedColor>& GetNamedColors() { return mNamedColors; }
    const std::vector<MQNamedColor>& GetNamedColors() const { return mNamedColors; }
    std::vector<MQCharacterHighlight>& GetCharacterHighlights() { return mHighlights; }

    // The SmartType lists and separators.
    std::vector<MQCharacter>& GetSmartTypeCharacters() { return mCharacters; }
    const std::vector<MQCharacter>& GetSmartTypeCharacters() const { return mCharacters; }
    std::vector<MQNameObject>& GetSmartTypeExtensions() { return mExtensions; }
    const std::vector<MQNameObject>& GetSmartTypeExtensions() const { return mExtensions; }
    std::vector<MQNameObject>& GetSmartTypeSceneIntros() { return mSceneIntros; }
    const std::vector<MQNameObject>& GetSmartTypeSceneIntros() const { return mSceneIntros; }
    std::vector<MQNameObject>& GetSmartTypeLocations() { return mLocations; }
    const std::vector<MQNameObject>& GetSmartTypeLocations() const { return mLocations; }
    std::vector<MQNameObject>& GetSmartTypeTimesOfDay() { return mTimesOfDay; }
    const std::vector<MQNameObject>& GetSmartTypeTimesOfDay() const { return mTimesOfDay; }
    std::vector<MQNameObject>& GetSmartTypeTransitions() { return mTransitions; }
    const std::vector<MQNameObject>& GetSmartTypeTransitions() const { return mTransitions; }
    const std::string& GetSceneIntroSeparator() const { return mSceneIntroSeparator; }
    void SetSceneIntroSeparator(const std::string& text) { mSceneIntroSeparator = text; }
    const std::string& GetTimeOfDaySeparator() const { return mTimeOfDaySeparator; }
    void SetTimeOfDaySeparator(const std::string& text) { mTimeOfDaySeparator = text; }

    bool GetBreakDialogueAndActionAtSentences() const { return mBreakAtSentences; }
    void SetBreakDialogueAndActionAtSentences(bool on) { mBreakAtSentences = on; }
    // With the name, decides at load time which paragraphs are cast lists.
    bool GetCastListFlag() const { return mCastListFlag; }
    void SetCastListFlag(bool on) { mCastListFlag = on; }
    const std::string& GetCastListElementName() const { return mCastListElement; }
    void SetCastListElementName(const std::string& name) { mCastListElement = name; }

private:
    // What items 2, 10, 19 and 20 read into: the script's own, or scratch ones
    // while a stream is checked.
    struct ScriptTargets;
    void ReadItems(MQIStream& stream, ScriptTargets& targets);

    MQSPText& mOwner;
    std::unique_ptr<MQSPTextModelLink> mLink;

    MQSet mElementFilter;
    std::vector<MQDualDialogueObject> mDualDialogues;
    std::unique_ptr<MQSceneNumberMgr> mSceneNumbers;
    MQLockedPageMgr mLockedPages;
    std::unique_ptr<MQScriptNoteMgr> mOwnedScriptNotes;
    MQScriptNoteMgr* mScriptNotes = nullptr;
    MQAltManager mAlternates;
    MQSPParagraphDataMgr mParagraphData;
    std::vector<MQActor> mActors;
    MQRevisionMgr mRevisions;
    MQVoicePrefs mVoicePrefs;
    std::vector<MQNamedColor> mNamedColors;
    std::vector<MQCharacterHighlight> mHighlights;
    std::vector<MQCharacter> mCharacters;
    std::vector<MQNameObject> mExtensions;
    std::vector<MQNameObject> mSceneIntros;
    std::vector<MQNameObject> mLocations;
    std::vector<MQNameObject> mTimesOfDay;
    std::vector<MQNameObject> mTransitions;
    std::string mSceneIntroSeparator = ". ";
    std::string mTimeOfDaySeparator = " - ";
    // The three stored flags nothing here reads; kept for the files.
    bool mFirstStoredFlag = false;
    bool mBreakAtSentences = true;
    bool mSecondStoredFlag = false;
    MQIndexCardPrefs mIndexCardPrefs;
    bool mCastListFlag = true;
    bool mThirdStoredFlag = true;
    std::string mCastListElement = "Cast List";
};
