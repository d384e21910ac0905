// The process-wide table of engine procedures: records keep 32-bit ids, the
// table maps them back to functions of a checked signature.
#pragma once

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <type_traits>
#include <utility>

// Two ids that every slot accepts whatever its signature: a call through
// them does nothing and answers 0 (or nothing).
constexpr TeProcId kTeNoOp = 1;
constexpr TeProcId kTeZeroProc = 2;

class TeProcTable {
public:
    using Erased = void (*)();

    // The id of a function; the same function and signature always give the
    // same id.
    template <class F>
    static TeProcId Register(F* function)
    {
        static_assert(std::is_function_v<F>);
        return RegisterErased(reinterpret_cast<Erased>(function), Signature<F>());
    }

    // The function of an id, or null for 0, kTeNoOp and kTeZeroProc. An id
    // registered with another signature is a programming error.
    template <class F>
    static F* Lookup(TeProcId id)
    {
        return reinterpret_cast<F*>(LookupErased(id, Signature<F>()));
    }

    template <class F>
    static bool Is(TeProcId id, F* function)
    {
        return Lookup<F>(id) == function;
    }

private:
    template <class F>
    static const void* Signature()
    {
        static const char tag = 0;
        return &tag;
    }

    static TeProcId RegisterErased(Erased function, const void* signature);
    static Erased LookupErased(TeProcId id, const void* signature);
};

// Calls the procedure of a slot. Empty slots and the two universal ids
// answer a zero value.
template <class F, class... Args>
auto TeCallProc(TeProcId id, Args&&... args)
{
    using Result = std::invoke_result_t<F*, Args...>;
    F* function = TeProcTable::Lookup<F>(id);
    if (function == nullptr) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    } else {
        return function(std::forward<Args>(args)...);
    }
}
