// A stream object bound, for one read or write, to a vector kept elsewhere:
// the count under "VectorSize", then each element under "Object_<n>".
#pragma once

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <string>
#include <type_traits>
#include <vector>

template <class T>
class MQStreamObjectVector : public MQStreamObject {
public:
    // The vector stays the caller's and must outlive the view. A view made
    // for writing only may be given a constant vector.
    explicit MQStreamObjectVector(std::vector<T>* elements) : mElements(elements) {}
    explicit MQStreamObjectVector(const std::vector<T>* elements) : mElements(const_cast<std::vector<T>*>(elements)) {}

    void Write(MQOStream& stream) const override
    {
        int32_t count = static_cast<int32_t>(mElements->size());
        WriteNamedInt(stream, "VectorSize", &count);
        for (int32_t i = 0; i < count; ++i) {
            stream.BeginKey(ElementKey(i + 1));
            const T& element = (*mElements)[static_cast<std::size_t>(i)];
            if constexpr (std::is_same_v<T, MQString>)
                stream.WriteMQString(element);
            else if constexpr (std::is_same_v<T, std::string>)
                stream.WriteString(element);
            else
                stream.WriteObject(element);
            stream.EndKey();
        }
    }

    // Every element takes at least the 4 bytes of its length, so a count
    // the record cannot hold is damage, not a reason to make elements
    // without end; and reading stops when the record is used up.
    void Read(MQIStream& stream) override
    {
        int32_t count = 0;
        ReadNamedInt(stream, "VectorSize", &count);
        mElements->clear();
        if (count <= 0)
            return;
        stream.CheckCount(count, 4);
        for (int32_t i = 1; i <= count && stream.CanRead(); ++i) {
            T element{};
            if (stream.BeginKey(ElementKey(i))) {
                if constexpr (std::is_same_v<T, MQString>)
                    stream.ReadMQString(element);
                else if constexpr (std::is_same_v<T, std::string>)
                    stream.ReadString(element);
                else
                    stream.ReadObject(element);
                stream.EndKey();
            }
            mElements->push_back(std::move(element));
        }
    }

private:
    static MQString ElementKey(int32_t n) { return MQString("Object_" + std::to_string(n)); }

    std::vector<T>* mElements;
};
