// What the document tests share: a platform document that keeps the window
// state given to it, a header with chosen numbers for files a reader must
// refuse, the headers a reader of one kind accepts and refuses, and the
// stored forms of documents and stream objects.
#pragma once

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQWindowState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQWindowStatePlatform : public MQNullPlatformDocument {
public:
    MQWindowState GetWindowState() override { return state; }
    void SetWindowState(const MQWindowState& value) override
    {
        state = value;
        ++applied;
    }
    MQWindowState state;
    int applied = 0;
};

// Header is the document's own header class; only the numbers change.
template <class Header>
class MQChosenHeader : public Header {
public:
    MQChosenHeader(std::int32_t kind, std::int32_t version, std::int32_t oldest)
        : mChosenKind(kind), mChosenVersion(version), mChosenOldest(oldest)
    {
    }
    void SetDefaults() override
    {
        Header::SetDefaults();
        this->mKind = mChosenKind;
        this->mFormatVersion = mChosenVersion;
        this->mOldestReaderVersion = mChosenOldest;
    }

protected:
    std::unique_ptr<MQDocumentHeader> NewOfSameKind() const override
    {
        return std::make_unique<MQChosenHeader>(mChosenKind, mChosenVersion, mChosenOldest);
    }

private:
    std::int32_t mChosenKind;
    std::int32_t mChosenVersion;
    std::int32_t mChosenOldest;
};

inline std::string MQBytesOf(const MQMemObject& memory)
{
    return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
}

// The bytes of the object written as a record of a data stream.
inline std::string MQStoredForm(const MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    {
        MQODataStream out(memory);
        out.WriteObject(object);
    }
    return MQBytesOf(memory);
}

// The bytes of a whole document as its Write leaves them.
template <class Document>
std::string MQSavedForm(Document& document)
{
    MQMemObject memory(0, 256);
    {
        MQODataStream out(memory);
        document.Write(out);
    }
    return MQBytesOf(memory);
}

struct MQHeaderCase {
    const char* name;
    std::int32_t kind;
    std::int32_t version;
    std::int32_t oldest;
    bool readable;
};

// For a reader of kind and format version 500: this and later versions it
// may read, a later one it may not, an earlier one, and another kind.
inline std::vector<MQHeaderCase> MQHeaderCases(std::int32_t kind, std::int32_t otherKind, const char* otherName)
{
    return {
        {"this version", kind, 500, 500, true},
        {"a later version readable here", kind, 600, 500, true},
        {"a later version needing a later reader", kind, 600, 501, false},
        {"an earlier version", kind, 499, 499, false},
        {otherName, otherKind, 500, 500, false},
    };
}
