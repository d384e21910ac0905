// Objects embedded in a text's characters: the reference (a kind and two
// values, stored as a stream object in the data block of an engine embed
// record of the client kind), the text-carrying reference, and the header
// field placeholder that page drawing replaces by its page's text.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQStreamObject.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MQFontSpec;
class MQGraphics;
class MQTelaText;
struct TeEmbedRecord;

// Kinds of references.
inline constexpr std::int32_t kMQEmbedNone = 0;
inline constexpr std::int32_t kMQEmbedScriptNote = 1;
inline constexpr std::int32_t kMQEmbedHeaderField = 2;
inline constexpr std::int32_t kMQEmbedDualDialogue = 3;
inline constexpr std::int32_t kMQEmbedOmittedScene = 4;
inline constexpr std::int32_t kMQEmbedSceneSummary = 7;

// Field types of header placeholders.
inline constexpr std::int32_t kMQHeaderFieldPage = 1;
inline constexpr std::int32_t kMQHeaderFieldDate = 2;
inline constexpr std::int32_t kMQHeaderFieldScene = 3;
inline constexpr std::int32_t kMQHeaderFieldLabel = 4;
inline constexpr std::int32_t kMQHeaderFieldActiveRevision = 5;
inline constexpr std::int32_t kMQHeaderFieldCollatedRevisions = 6;
inline constexpr std::int32_t kMQHeaderFieldFileName = 7;

// The names placeholders show, by field type from 1; the eighth is no
// field type.
inline constexpr std::array<const char*, 8> kHeaderFieldNames{
    "Page #", "Date", "Scene #", "Label", "Active Revision", "Collated Revisions", "File Name", "Watermark Image"};

// "Courier Marrowquill" 12, plain, black on white: every placeholder is
// measured and drawn in it.
const MQFontSpec& HeaderFieldFont();

class MQEmbeddedRef : public MQStreamObject {
public:
    // Loads the stored object from the record's data block (none: empty).
    explicit MQEmbeddedRef(TeMemRef embed);
    explicit MQEmbeddedRef(const TeEmbedRecord& embed);
    MQEmbeddedRef(std::int32_t kind, std::int32_t value, std::int32_t value2);
    ~MQEmbeddedRef() override = default;

    // Kind, first value, and the second value only from kind 7 on.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    virtual MQDimension GetSize(MQGraphics& graphics) const;
    virtual void Draw(MQGraphics& graphics, const MQRect& rect) const;
    // A fifth of the height, toward zero.
    std::int32_t GetDescent(MQGraphics& graphics) const;

    std::int32_t GetKind() const { return mKind; }
    std::int32_t GetValue() const { return mValue; }
    std::int32_t GetValue2() const { return mValue2; }
    bool IsEmpty() const { return mKind == kMQEmbedNone; }
    TeMemRef GetEngineEmbed() const { return mEmbed; }
    // The record the object came from keeps the object's stored form from
    // now on; nothing for an object of no record.
    void ReplaceRecordData() const;

    // The reserved tail some kinds store: 44 zero bytes.
    static void WriteReserved(MQOStream& stream);

protected:
    // Derived constructors load once their own members exist.
    struct Deferred {};
    MQEmbeddedRef(TeMemRef embed, Deferred) : mEmbed(embed) {}
    void LoadFromRecord(const TeEmbedRecord& embed);
    // The common fields of a record read whole; the binding stays.
    void SetCommonFields(std::int32_t kind, std::int32_t value, std::int32_t value2)
    {
        mKind = kind;
        mValue = value;
        mValue2 = value2;
    }

private:
    TeMemRef mEmbed = kTeNoBlock;
    std::int32_t mKind = kMQEmbedNone;
    std::int32_t mValue = 0;
    std::int32_t mValue2 = 0;
};

// A reference that carries a text of its own and a frame.
class MQEmbeddedTextRef : public MQEmbeddedRef {
public:
    explicit MQEmbeddedTextRef(TeMemRef embed);
    explicit MQEmbeddedTextRef(const TeEmbedRecord& embed);
    MQEmbeddedTextRef(std::int32_t kind, std::int32_t value, std::int32_t value2);
    ~MQEmbeddedTextRef() override;

    std::shared_ptr<MQTelaText> GetText() const { return mText; }
    // A copy of the source; above a display scale of 125% it is drawn at
    // 180%.
    void SetText(const MQTelaText& source);
    const MQRect& GetFrame() const { return mFrame; }
    void SetFrame(const MQRect& frame) { mFrame = frame; }

private:
    std::shared_ptr<MQTelaText> mText;
    MQRect mFrame{0, 0, 0, 0};
};

// A header field placeholder: kind 2, its field type as the first value.
class MQEmbeddedHeaderObject : public MQEmbeddedRef {
public:
    MQEmbeddedHeaderObject(const std::string& fieldText, std::int32_t fieldType);
    explicit MQEmbeddedHeaderObject(TeMemRef embed);
    explicit MQEmbeddedHeaderObject(const TeEmbedRecord& embed);

    // After the base part: the field text and 44 reserved bytes, which the
    // reader leaves to the object's frame.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The field text in the header field font; empty measures zero.
    MQDimension GetSize(MQGraphics& graphics) const override;
    // A white box with a rounded black frame around the field text.
    void Draw(MQGraphics& graphics, const MQRect& rect) const override;

    std::int32_t GetFieldType() const { return GetValue(); }
    std::string GetFieldText() const { return mFieldText; }

private:
    std::string mFieldText;
};

// (x, y, width, height) at a fixed-point scale divided by scale: edges
// rounded to the nearest whole unit, the result normalised.
MQRect ScaleRectDown(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t scale);
