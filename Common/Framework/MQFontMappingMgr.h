// Decides which installed family stands in for a requested one, through a
// list of substitutions kept in the preferences under "FmaP".
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQFontMapObject.h"

#include <string>
#include <vector>

class MQFontMappingMgr : public MQStreamObject, public MQAbstractSingleton<MQFontMappingMgr> {
public:
    static constexpr const char* kLastResort = "Courier Marrowquill";
    static constexpr const char* kPrefsKey = "FmaP";

    // With the default list.
    MQFontMappingMgr();
    ~MQFontMappingMgr() override;

    // The installed manager, made with the default list on first use.
    static MQFontMappingMgr& Get();

    // An installed family answers itself; else the first substitution for
    // it whose replacement is installed; else the last resort. A
    // substitution whose replacement is missing stays in the list, since
    // the family may be installed again later.
    virtual std::string GetSubstitute(const std::string& name) const;

    void SetDefaults();
    // The whole list as one preference value; an absent key leaves the list
    // as it is.
    void LoadFromPrefs();
    void SaveToPrefs() const;

    const std::vector<MQFontMapObject>& GetMappings() const { return mMappings; }
    void SetMappings(std::vector<MQFontMapObject> mappings) { mMappings = std::move(mappings); }

    // "VectorSize", then each substitution as the nested object "Object_<n>".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::vector<MQFontMapObject> mMappings;
};
