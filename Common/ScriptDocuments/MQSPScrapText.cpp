// The script scrap and its stream form.
#include "Common/ScriptDocuments/MQSPScrapText.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQNullStreamObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

// A count just read, checked against what is left of the record: each
// entry takes at least its 4-byte length.
std::int32_t ReadCount(MQIStream& stream)
{
    std::int32_t count = 0;
    stream >> count;
    if (count <= 0)
        return 0;
    stream.CheckCount(count, 4);
    return count;
}

} // namespace

std::uint32_t MQSPScrapText::ScriptType()
{
    static const std::uint32_t type = MQFourCharCode::FromText("SPSC").GetCode();
    return type;
}

MQSPScrapText::MQSPScrapText()
{
    SetType("SPSC");
}

MQSPScrapText::~MQSPScrapText() = default;

void MQSPScrapText::InsertNoteItem(std::int32_t index, const MQSPScrapNoteScrapItem& item)
{
    const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(mNoteItems.size())));
    mNoteItems.insert(mNoteItems.begin() + static_cast<std::ptrdiff_t>(at), item);
}

void MQSPScrapText::AddAlt(std::int32_t offset, const MQTelaText& text)
{
    mAlts.push_back(Alternate{offset, std::make_shared<MQTelaText>(text)});
}

void MQSPScrapText::Write(MQOStream& stream) const
{
    MQTelaScrapText::Write(stream);
    stream.WriteObject(MQStreamObjectVector<MQElement>(&mElements));
    stream.WriteString(mSpeaker);
    stream.WriteObject(MQStreamObjectVector<MQSPScrapNoteScrapItem>(&mNoteItems));
    stream << static_cast<int>(mParagraphRuns.size());
    for (const MQSPParagraphRun& run : mParagraphRuns)
        stream.WriteObject(run);
    stream << static_cast<int>(mAlts.size());
    for (const Alternate& alt : mAlts) {
        stream << static_cast<int>(alt.offset);
        stream.WriteObject(*alt.text);
    }
    // The paragraphs' user data stays with the script it was copied from.
    stream << 0;
}

void MQSPScrapText::Read(MQIStream& stream)
{
    MQTelaScrapText::Read(stream);
    MQStreamObjectVector<MQElement> elements(&mElements);
    stream.ReadObject(elements);
    stream.ReadString(mSpeaker);
    MQStreamObjectVector<MQSPScrapNoteScrapItem> notes(&mNoteItems);
    stream.ReadObject(notes);
    for (std::int32_t i = ReadCount(stream); i > 0 && stream.CanRead(); --i) {
        MQSPParagraphRun run;
        stream.ReadObject(run);
        mParagraphRuns.push_back(std::move(run));
    }
    for (std::int32_t i = ReadCount(stream); i > 0 && stream.CanRead(); --i) {
        int offset = 0;
        stream >> offset;
        auto text = std::make_shared<MQTelaText>(nullptr, nullptr);
        stream.ReadObject(*text);
        mAlts.push_back(Alternate{offset, std::move(text)});
    }
    // User data items of other versions are passed over.
    for (std::int32_t i = ReadCount(stream); i > 0 && stream.CanRead(); --i) {
        MQNullStreamObject item;
        stream.ReadObject(item);
    }
}
