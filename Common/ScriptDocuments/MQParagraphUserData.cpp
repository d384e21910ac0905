// Paragraph user data kept as opaque fragments.
#include "Common/ScriptDocuments/MQParagraphUserData.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQParagraphUserData::~MQParagraphUserData() = default;

void MQParagraphUserData::Read(MQIStream& stream)
{
    int count = 0;
    stream >> count;
    if (count < 0)
        MQIStream::ThrowCorruptedFile();
    // The old fragments go only after a negative count has been refused. A failure further on, in
    // the count check or in a string, leaves just the fragments read up to then.
    mFragments.clear();
    if (count == 0)
        return;
    // Every fragment takes at least its 4-byte length.
    stream.CheckCount(count, 4);
    for (int i = 0; i < count; ++i) {
        std::string fragment;
        stream.ReadString(fragment);
        mFragments.push_back(std::move(fragment));
    }
}

void MQParagraphUserData::Write(MQOStream& stream) const
{
    // The count goes first as an int because Read needs it to know how many strings follow.
    stream << static_cast<int>(mFragments.size());
    for (const std::string& fragment : mFragments)
        stream.WriteString(fragment);
}

void MQParagraphUserData::AdjustOffsets(int, int, int) {}
