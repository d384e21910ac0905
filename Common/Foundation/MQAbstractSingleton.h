// Holder of one process-wide service object per service interface: the
// installed instance is owned here and deleted at exit.
#pragma once

#include <cstdlib>
#include <mutex>

template <class T>
class MQAbstractSingleton {
public:
    MQAbstractSingleton(const MQAbstractSingleton&) = delete;
    MQAbstractSingleton& operator=(const MQAbstractSingleton&) = delete;

    // The installed instance, or null when none is installed.
    static T* GetInstance() { return sInstance; }

    // Installs the instance (ownership passes here); the previous one is
    // deleted. Null removes the current instance.
    static void SetInstance(T* instance)
    {
        T* previous = sInstance;
        sInstance = instance;
        if (previous != instance)
            delete previous;
        static std::once_flag registered;
        std::call_once(registered, [] { std::atexit(&MQAbstractSingleton::DeleteAtExit); });
    }

protected:
    MQAbstractSingleton() = default;
    virtual ~MQAbstractSingleton()
    {
        if (sInstance == this)
            sInstance = nullptr;
    }

private:
    static void DeleteAtExit() { SetInstance(nullptr); }

    static inline T* sInstance = nullptr;
};
