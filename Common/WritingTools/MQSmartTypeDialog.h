// The model of the SmartType lists dialog: the six lists of one script,
// edited live, rebuilt from the script or sorted, with copies taken when
// the dialog opens so that Cancel gives everything back.
#pragma once

#include "Common/WritingTools/MQSmartTypeSession.h"

#include "Common/ScriptDocuments/MQCharacter.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQSPText;

class MQSmartTypeDialog {
public:
    // Reports the "SmartType" usage event; the characters list is current.
    explicit MQSmartTypeDialog(MQSPText& text);
    MQSmartTypeDialog(const MQSmartTypeDialog&) = delete;
    MQSmartTypeDialog& operator=(const MQSmartTypeDialog&) = delete;
    virtual ~MQSmartTypeDialog();

    // Every list as the dialog found it, actors included.
    void RestoreLists();
    // 2 extensions .. 6 transitions; any other number the characters.
    MQNameListAdapter& GetListByType(std::int32_t listType);
    void SetCurrentList(std::int32_t listType);
    MQNameListAdapter& GetCurrentList() const { return *mCurrent; }
    std::int32_t GetCurrentListType() const { return mCurrentType; }
    // Entries of the list are shown and stored in capitals.
    bool IsCurrentListAllCaps() const;
    void RebuildList();
    // By name ignoring case; characters move as whole records.
    void AlphabetizeList();

private:
    MQSPText& mText;
    bool mCharactersAllCaps = false;
    bool mSceneHeadingsAllCaps = false;
    bool mTransitionsAllCaps = false;
    std::vector<MQNameObject> mSavedIntros;
    std::vector<MQCharacter> mSavedCharacters;
    std::vector<MQNameObject> mSavedLocations;
    std::vector<MQNameObject> mSavedTransitions;
    std::vector<MQNameObject> mSavedTimes;
    std::vector<MQNameObject> mSavedExtensions;
    std::unique_ptr<MQNameListAdapter> mIntros;
    std::unique_ptr<MQNameListAdapter> mCharacters;
    std::unique_ptr<MQNameListAdapter> mLocations;
    std::unique_ptr<MQNameListAdapter> mTransitions;
    std::unique_ptr<MQNameListAdapter> mTimes;
    std::unique_ptr<MQNameListAdapter> mExtensions;
    MQNameListAdapter* mCurrent = nullptr;
    std::int32_t mCurrentType = 1;
};
