// Holder of the one process-wide instance of a service or factory interface.
#pragma once

#include <atomic>
#include <cstdlib>
#include <memory>

// A service interface T derives from MQAbstractSingleton<T>; the platform
// layer makes its implementation at start-up and installs it here. The first
// instance made registers an exit handler that deletes whatever instance is
// installed then, so every service is gone when the process ends.
template <class T>
class MQAbstractSingleton {
public:
    MQAbstractSingleton(const MQAbstractSingleton&) = delete;
    MQAbstractSingleton& operator=(const MQAbstractSingleton&) = delete;

    // Null before installation and after exit.
    static T* GetInstance() noexcept { return sInstance.load(std::memory_order_acquire); }

    // Takes ownership; the instance it replaces is deleted.
    static void SetInstance(std::unique_ptr<T> instance) noexcept
    {
        T* previous = sInstance.exchange(instance.release(), std::memory_order_acq_rel);
        delete previous;
    }

    // Uninstalls without deleting, for a caller that keeps the object.
    static std::unique_ptr<T> TakeInstance() noexcept
    {
        return std::unique_ptr<T>(sInstance.exchange(nullptr, std::memory_order_acq_rel));
    }

    static void DeleteInstance() noexcept { SetInstance(nullptr); }

protected:
    MQAbstractSingleton()
    {
        static const bool registered = (std::atexit(&DeleteInstanceAtExit), true);
        (void)registered;
    }

    // An instance deleted by its owner must not stay installed.
    virtual ~MQAbstractSingleton()
    {
        T* current = sInstance.load(std::memory_order_acquire);
        if (current && static_cast<MQAbstractSingleton*>(current) == this)
            sInstance.compare_exchange_strong(current, nullptr);
    }

private:
    static void DeleteInstanceAtExit() { DeleteInstance(); }

    static inline std::atomic<T*> sInstance{nullptr};
};
