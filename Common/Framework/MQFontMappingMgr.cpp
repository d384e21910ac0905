// Font substitution.
#include "Common/Framework/MQFontMappingMgr.h"

#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Framework/MQFontTable.h"

#include <memory>

// Answers a font request from the installed table first and from an ordered list of substitutions
// second. The list starts as the defaults; the preference calls hand this whole object to the data
// store under one key, and Read and Write are its stream form.
MQFontMappingMgr::MQFontMappingMgr()
{
    SetDefaults();
}

MQFontMappingMgr::~MQFontMappingMgr() = default;

MQFontMappingMgr& MQFontMappingMgr::Get()
{
    if (!GetInstance())
        SetInstance(std::make_unique<MQFontMappingMgr>());
    return *GetInstance();
}

std::string MQFontMappingMgr::GetSubstitute(const std::string& name) const
{
    const MQFontTable& table = MQFontTable::Instance();
    if (table.HasFont(name))
        return name;
    for (const MQFontMapObject& mapping : mMappings) {
        if (mapping.GetFrom() == name && table.HasFont(mapping.GetTo()))
            return mapping.GetTo();
    }
    // Returned without a look in the table, so the answer is not proof that the family is
    // installed.
    return kLastResort;
}

void MQFontMappingMgr::SetDefaults()
{
    // Cleared first, so that a later call replaces the list, edits included, instead of appending
    // the defaults to it.
    mMappings.clear();
    for (const char* from : {"Courier New", "Courier BC", "System", "Marrowquill Heavy", "VTScreenplayCourier"})
        mMappings.emplace_back(from, kLastResort);
}

void MQFontMappingMgr::LoadFromPrefs()
{
    MQPrefsDataStore::GetInstance()->Load(*this, kPrefsKey);
}

void MQFontMappingMgr::SaveToPrefs() const
{
    MQPrefsDataStore::GetInstance()->Save(*this, kPrefsKey);
}

void MQFontMappingMgr::Read(MQIStream& stream)
{
    // A damaged list leaves the one in use as it was.
    std::vector<MQFontMapObject> mappings;
    MQStreamObjectVector<MQFontMapObject>(&mappings).Read(stream);
    mMappings = std::move(mappings);
}

void MQFontMappingMgr::Write(MQOStream& stream) const
{
    // Writing only reads the list.
    MQStreamObjectVector<MQFontMapObject>(const_cast<std::vector<MQFontMapObject>*>(&mMappings)).Write(stream);
}
