// The preference data store.
#include "Common/Foundation/MQPrefsDataStore.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreferencesStreamIMP.h"
#include "Common/Foundation/MQStreamObject.h"

#include <mutex>

MQPrefsDataStore::~MQPrefsDataStore() = default;

MQPrefsDataStore* MQPrefsDataStore::GetInstance()
{
    if (MQPrefsDataStore* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQPrefsDataStore>());
    return MQAbstractSingleton::GetInstance();
}

bool MQPrefsDataStore::Load(MQStreamObject& object, const MQString& key)
{
    MQPreferencesStreamIMP backEnd(key);
    if (backEnd.GetLength() == 0)
        return false;

    // What the object holds now, to put back if the stored value is damaged.
    MQMemObject defaults(0, 256);
    {
        MQOStream out(defaults);
        object.Write(out);
    }
    try {
        MQIStream in(&backEnd);
        in.ReadObject(object);
        return true;
    } catch (const MQException&) {
    }
    {
        MQIStream in(defaults);
        object.Read(in);
    }
    // Replace the damaged value so later runs read the defaults; a failure
    // here leaves it for the next save.
    try {
        Save(object, key);
    } catch (const MQException&) {
    }
    return false;
}

void MQPrefsDataStore::Save(const MQStreamObject& object, const MQString& key)
{
    MQPreferencesStreamIMP backEnd(key);
    {
        MQOStream out(&backEnd);
        out.WriteObject(object);
    }
    backEnd.Save();
}
