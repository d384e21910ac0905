// One script text edit described for the command delegate: the command name
// and four typed arguments, written after the name in the order given.
// Reference arguments refer to the caller's objects while the edit runs;
// unused positions hold an MQNullStreamObject.
#pragma once

#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"

#include "Common/Framework/MQColor.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNullStreamObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace MQSPTextTokenWriting {

// Picks the stream form at compile time from the bare type, so a const reference and a plain value
// are written alike. No type mark is added here: a reader must know the argument types from the
// command. A new plain argument type needs its own branch.
template <class T>
void WriteArgument(MQOStream& stream, const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        stream << value;
    } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, std::int32_t>) {
        // Both integer types go out through the same int overload, even on a platform where
        // int32_t is not int.
        stream << static_cast<int>(value);
    } else if constexpr (std::is_same_v<V, MQGenericRange<int>>) {
        // A range from 5 to 12 is written as the two ints 5 and 12.
        stream << value.start << value.end;
    } else if constexpr (std::is_same_v<V, std::string>) {
        stream.WriteString(value);
    } else if constexpr (std::is_same_v<V, MQString>) {
        stream.WriteMQString(value);
    } else if constexpr (std::is_same_v<V, MQColor>) {
        value.Write(stream);
    } else if constexpr (std::is_same_v<V, MQMemObject>) {
        // The length goes first so a reader knows how many bytes follow: a 3-byte block gives the
        // int 3 and then its bytes, an empty one just 0.
        stream << static_cast<int>(value.GetLength());
        stream.WriteBytes(value.GetDataConst(), value.GetLength());
    } else {
        // Depends on V, so it fires only for a type that no branch above accepts, and stops the
        // build there.
        static_assert(std::is_base_of_v<MQStreamObject, V>, "a token argument must have a stream form");
        stream.WriteObject(value);
    }
}

} // namespace MQSPTextTokenWriting

// Each parameter decides ownership: a plain type is stored in the token, a reference type only
// points at the caller's object. The set-text token, for instance, refers to the caller's string
// and range but holds its own bool.
template <class A, class B = MQNullStreamObject, class C = MQNullStreamObject, class D = MQNullStreamObject>
class MQSPTextDelegateToken : public MQSPTextDelegateTokenBase {
public:
    // Trailing arguments the edit does not need default to null objects.
    template <class PA, class PB = B, class PC = C, class PD = D>
    MQSPTextDelegateToken(MQSPText& text, std::string commandName, std::uint8_t flag, PA&& a, PB&& b = PB(),
                          PC&& c = PC(), PD&& d = PD())
        : MQSPTextDelegateTokenBase(text, std::move(commandName), flag), mA(std::forward<PA>(a)),
          mB(std::forward<PB>(b)), mC(std::forward<PC>(c)), mD(std::forward<PD>(d))
    {
        // A reference argument must outlive the token: never a temporary.
        static_assert(!std::is_reference_v<A> || std::is_lvalue_reference_v<PA>);
        // PB deduces to an lvalue reference for a named object and to a plain type for a
        // temporary, so passing a freshly built range to the set-text token does not compile. A
        // named object can still go out of scope first; keeping it alive is the caller's duty. A
        // reference position cannot be left out either, because PB() cannot create a reference.
        static_assert(!std::is_reference_v<B> || std::is_lvalue_reference_v<PB>);
        static_assert(!std::is_reference_v<C> || std::is_lvalue_reference_v<PC>);
        static_assert(!std::is_reference_v<D> || std::is_lvalue_reference_v<PD>);
    }

    void Write(MQOStream& stream) const override
    {
        // The base part has to come first, as it precedes the arguments in the stream. Unused
        // positions are written too, so four arguments follow it for every instance.
        MQSPTextDelegateTokenBase::Write(stream);
        MQSPTextTokenWriting::WriteArgument(stream, mA);
        MQSPTextTokenWriting::WriteArgument(stream, mB);
        MQSPTextTokenWriting::WriteArgument(stream, mC);
        MQSPTextTokenWriting::WriteArgument(stream, mD);
    }

    // With a reference argument this returns the caller's own object, so changes made to it since
    // the token was built are visible here.
    const std::remove_reference_t<A>& GetFirst() const { return mA; }
    const std::remove_reference_t<B>& GetSecond() const { return mB; }
    const std::remove_reference_t<C>& GetThird() const { return mC; }
    const std::remove_reference_t<D>& GetFourth() const { return mD; }

private:
    // For a reference type this member is an alias, which also rules out assigning one such token
    // to another.
    A mA;
    B mB;
    C mC;
    D mD;
};

// The instances the script text builds.
using MQSPTextNullToken =
    MQSPTextDelegateToken<MQNullStreamObject, MQNullStreamObject, MQNullStreamObject, MQNullStreamObject>;
using MQSPTextBoolToken = MQSPTextDelegateToken<bool>;
using MQSPTextColorToken = MQSPTextDelegateToken<const MQColor&>;
using MQSPTextSetTextToken = MQSPTextDelegateToken<const std::string&, const MQGenericRange<int>&, bool>;
using MQSPTextTypeTextToken = MQSPTextDelegateToken<const MQString&>;
using MQSPTextRangeToken = MQSPTextDelegateToken<MQGenericRange<int>>;
using MQSPTextCharTypedToken = MQSPTextDelegateToken<bool, bool, bool, MQString>;
using MQSPTextIntToken = MQSPTextDelegateToken<int>;

// Forward declarations are enough for the aliases below, but code that builds one of these tokens
// needs the full class, since Write checks its base and streams it.
class MQElement;
class MQFontDesc;
class MQParagraphDesc;
class MQStyleSheetID;
using MQSPTextApplyElementToken = MQSPTextDelegateToken<const MQElement&, MQGenericRange<int>, bool>;
// For the formatting edits of the text object ("TheFontDesc", "FontDesc",
// "ParagraphDesc", "SetStyleSheetID").
using MQSPTextFontDescToken = MQSPTextDelegateToken<const MQFontDesc&, MQGenericRange<int>, bool>;
using MQSPTextParagraphDescToken = MQSPTextDelegateToken<const MQParagraphDesc&, MQGenericRange<int>>;
using MQSPTextStyleSheetToken = MQSPTextDelegateToken<const MQStyleSheetID&, MQGenericRange<int>>;
