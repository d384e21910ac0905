// 32-bit ids for the engine's process-wide objects (memory globals, engine
// globals) so that blocks and records can name them in 32-bit fields.
#pragma once

#include "TelaText/Engine/Base/TeAssertion.h"

#include <cstdint>
#include <vector>

template <class T>
class TeIdRegistry {
public:
    // Ids are never reused, so a stale id finds nothing.
    static std::uint32_t Add(T* object)
    {
        Items().push_back(object);
        return static_cast<std::uint32_t>(Items().size());
    }

    static void Remove(std::uint32_t id)
    {
        if (id != 0 && id <= Items().size())
            Items()[id - 1] = nullptr;
    }

    static T* Find(std::uint32_t id)
    {
        if (id == 0 || id > Items().size())
            return nullptr;
        return Items()[id - 1];
    }

    static T& Get(std::uint32_t id)
    {
        T* object = Find(id);
        TE_ASSERT(object != nullptr);
        return *object;
    }

private:
    static std::vector<T*>& Items()
    {
        static std::vector<T*> items;
        return items;
    }
};
