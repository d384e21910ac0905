/*
 * Copies the script's six SmartType lists on construction, then wraps the live vectors in
 * adapters, so edits go to the script's own data. The number given to SetCurrentList picks both
 * the adapter on show and the list that rebuilding and sorting act on. Sorting works on the
 * vectors directly, rebuilding goes through the SmartType manager, and RestoreLists writes the
 * copies back. The script text is held by reference, so it must outlive the dialog.
 */
#include "Common/WritingTools/MQSmartTypeDialog.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

// A script without an element of this type counts as not all caps. The style is tested as a bit
// mask, so other style bits set beside kAllCaps do not matter.
bool AllCaps(const MQSPText& text, std::int32_t type)
{
    const MQElement* element = FindElementByType(text.GetElementVector(), type);
    return element != nullptr && (element->GetFontSpec().GetStyle() & MQFontSpec::kAllCaps) != 0;
}

template <class Record>
std::unique_ptr<MQNameListAdapter> Adapter(std::vector<Record>& records)
{
    return std::make_unique<MQDerivedListAdapter<MQNameObject, Record>>(records);
}

// Taking the base class lets one comparison sort both the MQCharacter and the MQNameObject
// vectors. Names that differ only in case compare as equal.
bool ByName(const MQNameObject& a, const MQNameObject& b)
{
    return CompareIgnoringCase(a.GetName(), b.GetName()) < 0;
}

} // namespace

MQSmartTypeDialog::MQSmartTypeDialog(MQSPText& text) : mText(text)
{
    MQSPTextData& data = text.GetTextData();
    // The copies have to be complete before an adapter gives out a live list, or Cancel would
    // bring back edited entries.
    mSavedIntros = data.GetSmartTypeSceneIntros();
    mSavedCharacters = data.GetSmartTypeCharacters();
    mSavedLocations = data.GetSmartTypeLocations();
    mSavedTransitions = data.GetSmartTypeTransitions();
    mSavedTimes = data.GetSmartTypeTimesOfDay();
    mSavedExtensions = data.GetSmartTypeExtensions();
    mIntros = Adapter(data.GetSmartTypeSceneIntros());
    mCharacters = Adapter(data.GetSmartTypeCharacters());
    mLocations = Adapter(data.GetSmartTypeLocations());
    mTransitions = Adapter(data.GetSmartTypeTransitions());
    mTimes = Adapter(data.GetSmartTypeTimesOfDay());
    mExtensions = Adapter(data.GetSmartTypeExtensions());
    SendUsageEvent(MQString("SmartType"));
    mCurrent = mCharacters.get();
    // Read once here, so a style change made while the dialog exists does not reach these flags.
    mCharactersAllCaps = AllCaps(text, MQElement::kCharacterType);
    mSceneHeadingsAllCaps = AllCaps(text, MQElement::kSceneHeadingType);
    mTransitionsAllCaps = AllCaps(text, MQElement::kTransitionType);
}

// Nothing is restored on destruction: edits stay in the script unless RestoreLists was called
// first.
MQSmartTypeDialog::~MQSmartTypeDialog() = default;

// Assigns into the existing vectors rather than replacing them, so the adapters still refer to the
// same vector objects. The copies are left intact and can be restored again.
void MQSmartTypeDialog::RestoreLists()
{
    MQSPTextData& data = mText.GetTextData();
    data.GetSmartTypeSceneIntros() = mSavedIntros;
    data.GetSmartTypeCharacters() = mSavedCharacters;
    data.GetSmartTypeLocations() = mSavedLocations;
    data.GetSmartTypeTransitions() = mSavedTransitions;
    data.GetSmartTypeTimesOfDay() = mSavedTimes;
    data.GetSmartTypeExtensions() = mSavedExtensions;
}

MQNameListAdapter& MQSmartTypeDialog::GetListByType(std::int32_t listType)
{
    switch (listType) {
    case MQSmartTypeMgrImp::kExtensionList: return *mExtensions;
    case MQSmartTypeMgrImp::kSceneIntroList: return *mIntros;
    case MQSmartTypeMgrImp::kLocationList: return *mLocations;
    case MQSmartTypeMgrImp::kTimeOfDayList: return *mTimes;
    case MQSmartTypeMgrImp::kTransitionList: return *mTransitions;
    default: return *mCharacters;
    }
}

void MQSmartTypeDialog::SetCurrentList(std::int32_t listType)
{
    mCurrent = &GetListByType(listType);
    // GetListByType falls back to the characters for an unknown number, so the stored number must
    // do the same. With 9, both name the characters; storing 9 itself would pass an unknown type
    // on to RebuildList.
    mCurrentType = listType >= MQSmartTypeMgrImp::kExtensionList && listType <= MQSmartTypeMgrImp::kTransitionList
                       ? listType
                       : MQSmartTypeMgrImp::kCharacterList;
}

// Decides by adapter address, so mCurrent must point at one of the six adapters owned here.
bool MQSmartTypeDialog::IsCurrentListAllCaps() const
{
    // Scene intros follow the Character element, as the lists always did.
    if (mCurrent == mCharacters.get() || mCurrent == mExtensions.get() || mCurrent == mIntros.get())
        return mCharactersAllCaps;
    if (mCurrent == mLocations.get() || mCurrent == mTimes.get())
        return mSceneHeadingsAllCaps;
    return mTransitionsAllCaps;
}

void MQSmartTypeDialog::RebuildList()
{
    MQSmartTypeMgr::Get().RebuildList(mText, mCurrentType);
}

// The sort is stable, so entries equal but for case keep their order: Bob, adam, BOB becomes adam,
// Bob, BOB.
void MQSmartTypeDialog::AlphabetizeList()
{
    const MQWaitCursor busy;
    MQSPTextData& data = mText.GetTextData();
    switch (mCurrentType) {
    case MQSmartTypeMgrImp::kExtensionList:
        std::stable_sort(data.GetSmartTypeExtensions().begin(), data.GetSmartTypeExtensions().end(), ByName);
        break;
    case MQSmartTypeMgrImp::kSceneIntroList:
        std::stable_sort(data.GetSmartTypeSceneIntros().begin(), data.GetSmartTypeSceneIntros().end(), ByName);
        break;
    case MQSmartTypeMgrImp::kLocationList:
        std::stable_sort(data.GetSmartTypeLocations().begin(), data.GetSmartTypeLocations().end(), ByName);
        break;
    case MQSmartTypeMgrImp::kTimeOfDayList:
        std::stable_sort(data.GetSmartTypeTimesOfDay().begin(), data.GetSmartTypeTimesOfDay().end(), ByName);
        break;
    case MQSmartTypeMgrImp::kTransitionList:
        std::stable_sort(data.GetSmartTypeTransitions().begin(), data.GetSmartTypeTransitions().end(), ByName);
        break;
    default:
        std::stable_sort(data.GetSmartTypeCharacters().begin(), data.GetSmartTypeCharacters().end(), ByName);
        break;
    }
}
