// The report options and their stored records.
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include <iostream>

// Carries report options from one run to the next, with one stored record per report kind. A
// constructor sets the defaults and then loads over them; the destructor saves, so changing an
// options object is enough to have the change stored. The records are read purely by position: a
// Read takes the values in the sequence its Write put them, and a value added, dropped or moved in
// one must be so in the other.
MQReportPrefs::~MQReportPrefs() = default;

void MQReportPrefs::Load(MQStreamObject& object, const char* key)
{
    MQPrefsDataStore::GetInstance()->Load(object, MQString(key));
}

void MQReportPrefs::Save(const MQStreamObject& object, const char* key) noexcept
{
    // The lookup of the store and the key's string are inside the try too, because an exception
    // leaving a noexcept function ends the program.
    try {
        MQPrefsDataStore::GetInstance()->Save(object, MQString(key));
    } catch (const std::exception& e) {
        std::cerr << "The report options could not be stored: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "The report options could not be stored.\n";
    }
}

// ---- Character report.

MQCharacterReportPrefs::MQCharacterReportPrefs() { Load(*this, kKey); }
// Saving has to happen here and not in the base's destructor: by the time that one runs, this
// class's members are gone and Write no longer reaches its override.
MQCharacterReportPrefs::~MQCharacterReportPrefs() { Save(*this, kKey); }

void MQCharacterReportPrefs::Read(MQIStream& stream)
{
    stream.ReadObject(GetElementPrefs());
    stream >> mSceneHeadings >> mDialogue >> mArcBeats;
    stream.ReadString(mCharacterName);
}

void MQCharacterReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream << mSceneHeadings << mDialogue << mArcBeats;
    stream.WriteString(mCharacterName);
}

// ---- Statistics report.

MQStatisticsReportPrefs::MQStatisticsReportPrefs() { Load(*this, kKey); }
MQStatisticsReportPrefs::~MQStatisticsReportPrefs() { Save(*this, kKey); }

void MQStatisticsReportPrefs::Read(MQIStream& stream)
{
    // Here the flags come before the element options, unlike the other records.
    stream >> mCharacterStatistics >> mSceneStatistics >> mProfanityStatistics;
    stream.ReadObject(GetElementPrefs());
}

void MQStatisticsReportPrefs::Write(MQOStream& stream) const
{
    stream << mCharacterStatistics << mSceneStatistics << mProfanityStatistics;
    stream.WriteObject(GetElementPrefs());
}

// ---- Script report.

MQScriptReportPrefs::MQScriptReportPrefs() { Load(*this, kKey); }
MQScriptReportPrefs::~MQScriptReportPrefs() { Save(*this, kKey); }

void MQScriptReportPrefs::Read(MQIStream& stream)
{
    stream.ReadObject(GetElementPrefs());
    stream >> mReportFormat;
    // The elements are read into a copy, through a view that only points at it, and handed over
    // once the read is through. A read that raises leaves the element list as it was.
    std::vector<MQElement> elements = mElementList.GetItems();
    MQStreamObjectVector<MQElement> view(&elements);
    stream.ReadObject(view);
    mElementList.SetItems(std::move(elements));
}

void MQScriptReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream << mReportFormat;
    const MQStreamObjectVector<MQElement> view(&mElementList.GetItems());
    stream.WriteObject(view);
}

// ---- ScriptNote report.

MQScriptNoteReportPrefs::MQScriptNoteReportPrefs() { Load(*this, kKey); }
MQScriptNoteReportPrefs::~MQScriptNoteReportPrefs() { Save(*this, kKey); }

void MQScriptNoteReportPrefs::Read(MQIStream& stream)
{
    // Three reads go into the same object, each over the one before. Taking one out would put the
    // values after it out of step with the record.
    stream.ReadObject(GetElementPrefs());
    MQStreamObjectVector<std::string> authors(&mExcludedAuthors);
    stream.ReadObject(authors);
    stream.ReadObject(GetElementPrefs());
    MQStreamObjectVector<std::string> fields(&mExcludedFields);
    stream.ReadObject(fields);
    stream.ReadObject(GetElementPrefs());
    stream.ReadString(mSortOrder);
}

void MQScriptNoteReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream.WriteObject(MQStreamObjectVector<std::string>(&mExcludedAuthors));
    stream.WriteObject(GetElementPrefs());
    stream.WriteObject(MQStreamObjectVector<std::string>(&mExcludedFields));
    stream.WriteObject(GetElementPrefs());
    stream.WriteString(mSortOrder);
}

// ---- Location report.

MQLocationReportPrefs::MQLocationReportPrefs() : mSortOrder(MarrowquillString(kDefaultSortEntry))
{
    Load(*this, kKey);
}
MQLocationReportPrefs::~MQLocationReportPrefs() { Save(*this, kKey); }

void MQLocationReportPrefs::Read(MQIStream& stream)
{
    // The default goes in first, so leaving this method without a match still leaves one of the
    // dialog's entries.
    mSortOrder = MarrowquillString(kDefaultSortEntry);
    stream.ReadObject(GetElementPrefs());
    std::string stored = mSortOrder;
    stream.ReadString(stored);
    // Entries 88 to 93 are compared by text. A record holding the text of entry 91 sets that one;
    // a text equal to none ends the loop with entry 89 still in place.
    for (std::int32_t entry = kFirstSortEntry; entry <= kLastSortEntry; ++entry) {
        if (stored == MarrowquillString(entry)) {
            mSortOrder = stored;
            return;
        }
    }
}

void MQLocationReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream.WriteString(mSortOrder);
}

// ---- Scene report.

MQSceneReportPrefs::MQSceneReportPrefs() : mSortOrder(MarrowquillString(kDefaultSortEntry)) { Load(*this, kKey); }
MQSceneReportPrefs::~MQSceneReportPrefs() { Save(*this, kKey); }

void MQSceneReportPrefs::Read(MQIStream& stream)
{
    stream.ReadObject(GetElementPrefs());
    // Taken unchecked: the scene report treats a text it does not know as script order.
    stream.ReadString(mSortOrder);
}

void MQSceneReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream.WriteString(mSortOrder);
}

// ---- Cast report.

MQCastReportPrefs::MQCastReportPrefs() : mSortOrder(MarrowquillString(kDefaultSortEntry)) { Load(*this, kKey); }
MQCastReportPrefs::~MQCastReportPrefs() { Save(*this, kKey); }

void MQCastReportPrefs::Read(MQIStream& stream)
{
    stream.ReadObject(GetElementPrefs());
    // Read into a local first so that an empty text cannot wipe out the default; the four flags
    // are read either way.
    MQString stored;
    stream.ReadMQString(stored);
    if (!stored.empty())
        mSortOrder = stored;
    stream >> mSpeakingScenes >> mNonSpeakingScenes >> mTotalSceneAppearances >> mTotalDialogues;
}

void MQCastReportPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(GetElementPrefs());
    stream.WriteMQString(mSortOrder);
    stream << mSpeakingScenes << mNonSpeakingScenes << mTotalSceneAppearances << mTotalDialogues;
}
