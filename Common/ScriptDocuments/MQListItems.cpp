#include "Common/ScriptDocuments/MQListItems.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// One record's length-framed body, read or written by a function; reads
// stay inside the frame, and what is left of it is skipped.
class RecordBody : public MQStreamObject {
public:
    using Reader = std::function<void(MQIStream&)>;
    using Writer = std::function<void(MQOStream&)>;
    explicit RecordBody(Reader reader) : mReader(std::move(reader)) {}
    explicit RecordBody(Writer writer) : mWriter(std::move(writer)) {}
    void Read(MQIStream& stream) override
    {
        // An empty record is not read.
        if (stream.GetRecordRemaining() > 0 && mReader)
            mReader(stream);
    }
    void Write(MQOStream& stream) const override
    {
        if (mWriter)
            mWriter(stream);
    }

private:
    Reader mReader;
    Writer mWriter;
};

// A tag and an empty length take 8 bytes: the least a record can be.
constexpr std::int32_t kLeastRecordBytes = 8;
// A board kind and four edges.
constexpr std::int32_t kPlacementBytes = 20;

// A value the record is too short for would be left as it was: the bytes
// are no such record.
void Need(const MQIStream& stream, std::int32_t bytes)
{
    if (stream.GetRecordRemaining() < bytes)
        MQIStream::ThrowCorruptedFile();
}

std::int32_t ReadInt(MQIStream& stream)
{
    Need(stream, 4);
    std::int32_t value = 0;
    stream >> value;
    return value;
}

// Edges far apart give the largest side, reversed ones an empty side.
std::int32_t Side(std::int32_t from, std::int32_t to)
{
    const std::int64_t side = std::int64_t{to} - from;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(side, 0, MQListItems::kMaxItemSide));
}

std::int32_t Edge(std::int32_t origin, std::int32_t side)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{origin} + side, INT32_MIN, INT32_MAX));
}

std::string TextOf(const MQTelaScrapText& scrap)
{
    return scrap.GetContent()->GetText(MQDocumentRangeSpec(), true, true).str();
}

void ReadRecord(MQIStream& stream, std::int32_t tag, MQListItems::Item& item, std::string& plain)
{
    switch (tag) {
    case MQListItems::kUUIDTag: {
        std::string uuid;
        stream.ReadString(uuid);
        item.uuid = std::move(uuid);
        break;
    }
    case MQListItems::kTypeTag:
        item.type = ReadInt(stream);
        break;
    case MQListItems::kStringAttribute: {
        std::string title;
        stream.ReadString(title);
        plain += title + "\n";
        item.title = std::move(title);
        break;
    }
    case MQListItems::kPageGoalTag: {
        Need(stream, 8);
        double goal = -1.0;
        stream >> goal;
        // No page lies at infinity or at no number: such a goal is none.
        item.pageGoal = std::isfinite(goal) ? goal : -1.0;
        break;
    }
    case MQListItems::kColorTag: {
        MQColor color;
        Need(stream, 12);
        color.Read(stream);
        item.color = color;
        break;
    }
    case MQListItems::kScrapAttribute: {
        auto scrap = std::make_shared<MQTelaScrapText>();
        scrap->Read(stream);
        // A scrap is put only for copied text: one without any is what
        // bytes that are no scrap read as.
        if (scrap->GetContent() == nullptr || scrap->GetContent()->GetTextLength() == 0)
            MQIStream::ThrowCorruptedFile();
        plain += TextOf(*scrap) + "\n";
        item.content = std::move(scrap);
        break;
    }
    case MQListItems::kPlacementsTag: {
        const std::int32_t count = ReadInt(stream);
        stream.CheckCount(count, kPlacementBytes);
        item.hasPlacements = true;
        for (std::int32_t i = 0; i < count; ++i) {
            MQListItems::Placement placement;
            placement.boardKind = ReadInt(stream);
            const std::int32_t left = ReadInt(stream);
            const std::int32_t top = ReadInt(stream);
            const std::int32_t right = ReadInt(stream);
            const std::int32_t bottom = ReadInt(stream);
            placement.rect = MQRect(left, top, Side(left, right), Side(top, bottom));
            item.placements.push_back(placement);
        }
        break;
    }
    default:
        // Tag 4, the end of an item and other programs' tags carry nothing
        // to take; the frame passes them over.
        break;
    }
}

// Whether a type record must start an item of its own: the row already has
// a type, or values that came before any type. A uuid alone is the item's.
bool HoldsValues(const MQListItems::Item& item)
{
    return item.type != -1 || item.title || item.pageGoal || item.color || item.content || item.hasPlacements;
}

} // namespace

MQListItems::MQListItems() = default;
MQListItems::~MQListItems() = default;

void MQListItems::AddString(const std::string& text)
{
    Item item;
    item.title = text;
    mItems.push_back(std::move(item));
    mPlainText += text + "\n";
}

void MQListItems::AddScrap(std::shared_ptr<MQTelaScrapText> scrap)
{
    mPlainText += TextOf(*scrap) + "\n";
    Item item;
    item.content = std::move(scrap);
    mItems.push_back(std::move(item));
}

void MQListItems::AddItem(Item item)
{
    if (item.title)
        mPlainText += *item.title + "\n";
    if (item.content && item.content->GetContent() && item.content->GetContent()->GetTextLength() > 0)
        mPlainText += TextOf(*item.content) + "\n";
    mItems.push_back(std::move(item));
}

void MQListItems::Read(MQIStream& stream)
{
    const std::int32_t count = ReadInt(stream);
    stream.CheckCount(count, kLeastRecordBytes);
    std::vector<Item> items;
    std::string plain;
    for (std::int32_t i = 0; i < count; ++i) {
        Item item;
        for (;;) {
            // Reads past the data change nothing: without this a cut-off
            // row would read its last tag for ever.
            Need(stream, kLeastRecordBytes);
            std::int32_t tag = -1;
            stream >> tag;
            if (tag == kTypeTag && HoldsValues(item)) {
                // A type starts an item: what came before it is no item's.
                items.push_back(std::move(item));
                item = Item();
            }
            RecordBody body([&](MQIStream& in) { ReadRecord(in, tag, item, plain); });
            stream.MQIStream::ReadObject(body);
            if (tag == kEndOfItem)
                break;
        }
        items.push_back(std::move(item));
    }
    mItems = std::move(items);
    mPlainText = std::move(plain);
}

void MQListItems::Write(MQOStream& stream) const
{
    stream << static_cast<std::int32_t>(mItems.size());
    for (const Item& item : mItems) {
        // A board item has every tag; a text row only its text.
        const bool listItem = item.type != -1;
        const auto record = [&](std::int32_t tag, RecordBody::Writer writer) {
            stream << tag;
            stream.MQOStream::WriteObject(RecordBody(std::move(writer)));
        };
        if (listItem || !item.uuid.empty())
            record(kUUIDTag, [&](MQOStream& out) { out.WriteString(item.uuid); });
        if (listItem)
            record(kTypeTag, [&](MQOStream& out) { out << item.type; });
        if (item.title)
            record(kStringAttribute, [&](MQOStream& out) { out.WriteString(*item.title); });
        if (listItem || item.pageGoal)
            record(kPageGoalTag, [&](MQOStream& out) { out << item.pageGoal.value_or(-1.0); });
        if (listItem)
            record(kEmptyTag, {});
        if (item.color)
            record(kColorTag, [&](MQOStream& out) { item.color->Write(out); });
        if (item.content || listItem)
            record(kScrapAttribute, [&](MQOStream& out) {
                // Empty content goes as an empty record: a scrap is text.
                if (item.content && item.content->GetContent() && item.content->GetContent()->GetTextLength() > 0)
                    item.content->Write(out);
            });
        if (listItem)
            record(kPlacementsTag, [&](MQOStream& out) {
                if (!item.hasPlacements)
                    return;
                out << static_cast<std::int32_t>(item.placements.size());
                for (const Placement& placement : item.placements) {
                    const MQRect& r = placement.rect;
                    out << placement.boardKind << r.origin.x << r.origin.y << Edge(r.origin.x, r.size.width)
                        << Edge(r.origin.y, r.size.height);
                }
            });
        record(kEndOfItem, {});
    }
}
