// Keeps whole stream objects in the preferences, each as one data value
// under its own key (short texts such as "AutO"), framed as a plain stream
// frames one object.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

class MQStreamObject;

class MQPrefsDataStore : public MQAbstractSingleton<MQPrefsDataStore> {
public:
    MQPrefsDataStore() = default;
    ~MQPrefsDataStore() override;

    // The installed store; the base one is installed on first use.
    static MQPrefsDataStore* GetInstance();

    // Fills the object from the value under the key and answers true; false
    // when nothing is stored (the object is untouched). A damaged value
    // raises nothing: the object keeps the values it had, the damaged value
    // is replaced by them, and the answer is false. Only then does a load
    // write.
    virtual bool Load(MQStreamObject& object, const MQString& key);

    // Replaces the value under the key; raises MQFileException when it
    // cannot be stored.
    virtual void Save(const MQStreamObject& object, const MQString& key);
};
