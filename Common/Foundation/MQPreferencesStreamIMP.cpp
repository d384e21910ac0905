// The preference stream back end.
#include "Common/Foundation/MQPreferencesStreamIMP.h"

#include "Common/Foundation/MQPreference.h"

#include <string>

MQPreferencesStreamIMP::MQPreferencesStreamIMP(const MQString& key) : mKey(key)
{
    std::string bytes;
    MQPreference().GetData(mKey, bytes);
    if (!bytes.empty()) {
        mBuffer.SetPosition(0);
        mBuffer.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        mBuffer.SetPosition(0);
    }
}

MQPreferencesStreamIMP::~MQPreferencesStreamIMP() = default;

void MQPreferencesStreamIMP::Write(const void* source, int32_t count)
{
    mBuffer.Write(source, count);
    mDirty = true;
}

void MQPreferencesStreamIMP::Save()
{
    if (!mDirty)
        return;
    MQPreference().SetData(mKey, std::string(mBuffer.GetDataConst(), static_cast<std::size_t>(mBuffer.GetLength())));
    mDirty = false;
}
