/*
 * Turns list items into framed attribute records and back, keeping the joined plain text beside
 * them. Read and Write both pass every record through one helper body, which handles strings and
 * scraps and leaves other kinds alone. The add methods and Read each extend the item list and the
 * plain text together, so the two stay in step.
 */
#include "Common/Editor/MQListItems.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <utility>

namespace {

// One attribute's length-framed body; reads stay inside the frame.
class AttributeBody : public MQStreamObject {
public:
    // Holds pointers into the caller's variables, which must outlive the body.
    AttributeBody(std::int32_t kind, std::string* text, std::shared_ptr<MQTelaScrapText>* scrap)
        : mKind(kind), mText(text), mScrap(scrap)
    {
    }
    void Read(MQIStream& stream) override
    {
        // An empty frame, such as that of an end record, leaves the text alone and counts as not
        // taken.
        if (stream.GetRecordRemaining() == 0)
            return;
        if (mKind == MQListItems::kStringAttribute) {
            stream.ReadString(*mText);
            mTaken = true;
        } else if (mKind == MQListItems::kScrapAttribute) {
            auto scrap = std::make_shared<MQTelaScrapText>();
            scrap->Read(stream);
            // A scrap is put only for copied text: one without any is what
            // bytes that are no scrap read as.
            if (scrap->GetContent() == nullptr || scrap->GetContent()->GetTextLength() == 0)
                MQIStream::ThrowCorruptedFile();
            *mText = scrap->GetContent()->GetText(MQDocumentRangeSpec(), true, true).str();
            *mScrap = std::move(scrap);
            mTaken = true;
        }
        // Any other kind is passed over by its length.
    }
    void Write(MQOStream& stream) const override
    {
        if (mKind == MQListItems::kStringAttribute)
            stream.WriteString(*mText);
        else if (mKind == MQListItems::kScrapAttribute && *mScrap)
            (*mScrap)->Write(stream);
    }
    bool WasTaken() const { return mTaken; }

private:
    std::int32_t mKind;
    std::string* mText;
    std::shared_ptr<MQTelaScrapText>* mScrap;
    bool mTaken = false;
};

// A kind and an empty length take 8 bytes: the least an attribute can be.
constexpr std::int32_t kLeastAttributeBytes = 8;

} // namespace

MQListItems::MQListItems() = default;
MQListItems::~MQListItems() = default;

void MQListItems::AddString(const std::string& text)
{
    mItems.push_back(Item{kStringAttribute, text, nullptr});
    mPlainText += text + "\n";
}

void MQListItems::AddScrap(std::shared_ptr<MQTelaScrapText> scrap)
{
    // The text must be fetched before the push below moves the scrap away.
    const std::string text = scrap->GetContent()->GetText(MQDocumentRangeSpec(), true, true).str();
    mItems.push_back(Item{kScrapAttribute, text, std::move(scrap)});
    mPlainText += text + "\n";
}

void MQListItems::Read(MQIStream& stream)
{
    std::int32_t count = -1;
    stream >> count;
    // Every item has at least its end record of 8 bytes, so with 40 bytes left a count above 5
    // cannot be genuine.
    stream.CheckCount(count, kLeastAttributeBytes);
    std::vector<Item> items;
    std::string plain;
    for (std::int32_t i = 0; i < count; ++i) {
        for (;;) {
            // Checked before each attribute, so an item whose end record is absent fails here and
            // does not loop on.
            if (stream.GetRecordRemaining() < kLeastAttributeBytes)
                MQIStream::ThrowCorruptedFile();
            std::int32_t kind = 0;
            stream >> kind;
            Item item;
            item.kind = kind;
            AttributeBody body(kind, &item.text, &item.scrap);
            // The qualified name calls the base stream's version even if the stream's class
            // overrides it.
            stream.MQIStream::ReadObject(body);
            // Tested only after the body is read, so the end record's frame is consumed and the
            // next item starts at its own kind.
            if (kind == kEndOfItem)
                break;
            // Each text taken becomes an entry of its own: an item with two strings adds two
            // entries, and one with only unknown kinds adds none.
            if (body.WasTaken()) {
                plain += item.text + "\n";
                items.push_back(std::move(item));
            }
        }
    }
    mItems = std::move(items);
    mPlainText = std::move(plain);
}

void MQListItems::Write(MQOStream& stream) const
{
    stream << static_cast<std::int32_t>(mItems.size());
    for (const Item& item : mItems) {
        // The body wants writable pointers because it also reads, so this const method lends it
        // copies. The scrap copy shares the same object.
        std::string text = item.text;
        std::shared_ptr<MQTelaScrapText> scrap = item.scrap;
        stream << item.kind;
        stream.MQOStream::WriteObject(AttributeBody(item.kind, &text, &scrap));
        stream << kEndOfItem;
        // For this kind the body writes nothing, so the record is the kind and an empty frame. The
        // string "Hi" goes out as kind 2, its framed text, kind 8, empty frame.
        stream.MQOStream::WriteObject(AttributeBody(kEndOfItem, &text, &scrap));
    }
}
