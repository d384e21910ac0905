#include "Common/Foundation/MQFrame.h"

#include "Common/Foundation/MQByteOrder.h"

#include <cstring>
#include <utility>

MQFrameException::MQFrameException(std::string message) : MQException(std::move(message)) {}
MQFrameException::~MQFrameException() = default;

// ---- dictionary entries

MQFrameDictionary::Entry::Entry() = default;
MQFrameDictionary::Entry::Entry(Entry&&) noexcept = default;
MQFrameDictionary::Entry& MQFrameDictionary::Entry::operator=(Entry&&) noexcept = default;
MQFrameDictionary::Entry::~Entry() = default;

MQFrameDictionary::Entry::Entry(const Entry& other)
    : type(other.type), text(other.text), number(other.number),
      dictionary(other.dictionary ? std::make_unique<MQFrameDictionary>(*other.dictionary) : nullptr)
{
}

MQFrameDictionary::Entry& MQFrameDictionary::Entry::operator=(const Entry& other)
{
    if (this != &other) {
        Entry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool MQFrameDictionary::Entry::operator==(const Entry& other) const
{
    if (type != other.type)
        return false;
    switch (type) {
    case Type::String:
        return text == other.text;
    case Type::Int64:
        return number == other.number;
    case Type::Dictionary:
        return *dictionary == *other.dictionary;
    case Type::None:
        break;
    }
    return true;
}

// ---- dictionary

MQFrameDictionary::MQFrameDictionary() = default;
MQFrameDictionary::MQFrameDictionary(const MQFrameDictionary& other) = default;
MQFrameDictionary::MQFrameDictionary(MQFrameDictionary&& other) noexcept = default;
MQFrameDictionary& MQFrameDictionary::operator=(const MQFrameDictionary& other) = default;
MQFrameDictionary& MQFrameDictionary::operator=(MQFrameDictionary&& other) noexcept = default;
MQFrameDictionary::~MQFrameDictionary() = default;

void MQFrameDictionary::SetString(std::string_view key, std::string_view value)
{
    Entry e;
    e.type = Type::String;
    e.text = std::string(value.substr(0, value.find('\0')));
    mEntries.insert_or_assign(std::string(key), std::move(e));
}

void MQFrameDictionary::SetInt64(std::string_view key, int64_t value)
{
    Entry e;
    e.type = Type::Int64;
    e.number = value;
    mEntries.insert_or_assign(std::string(key), std::move(e));
}

void MQFrameDictionary::SetDictionary(std::string_view key, MQFrameDictionary value)
{
    Entry e;
    e.type = Type::Dictionary;
    e.dictionary = std::make_unique<MQFrameDictionary>(std::move(value));
    mEntries.insert_or_assign(std::string(key), std::move(e));
}

void MQFrameDictionary::Remove(std::string_view key)
{
    auto it = mEntries.find(key);
    if (it != mEntries.end())
        mEntries.erase(it);
}

MQFrameDictionary::Type MQFrameDictionary::GetType(std::string_view key) const
{
    auto it = mEntries.find(key);
    return it == mEntries.end() ? Type::None : it->second.type;
}

std::string MQFrameDictionary::GetString(std::string_view key) const
{
    auto it = mEntries.find(key);
    return it != mEntries.end() && it->second.type == Type::String ? it->second.text : std::string();
}

int64_t MQFrameDictionary::GetInt64(std::string_view key) const
{
    auto it = mEntries.find(key);
    return it != mEntries.end() && it->second.type == Type::Int64 ? it->second.number : 0;
}

const MQFrameDictionary* MQFrameDictionary::FindDictionary(std::string_view key) const
{
    auto it = mEntries.find(key);
    return it != mEntries.end() && it->second.type == Type::Dictionary ? it->second.dictionary.get()
                                                                        : nullptr;
}

std::vector<std::string> MQFrameDictionary::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(mEntries.size());
    for (const auto& [key, entry] : mEntries)
        keys.push_back(key);
    return keys;
}

bool MQFrameDictionary::operator==(const MQFrameDictionary& other) const
{
    return mEntries == other.mEntries;
}

std::string MQFrameDictionary::DebugDump() const
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, entry] : mEntries) {
        if (!first)
            out += ", ";
        first = false;
        out += key;
        out += '=';
        switch (entry.type) {
        case Type::String:
            out += '"' + entry.text + '"';
            break;
        case Type::Int64:
            out += std::to_string(entry.number);
            break;
        case Type::Dictionary:
            out += entry.dictionary->DebugDump();
            break;
        case Type::None:
            break;
        }
    }
    return out + "}";
}

// ---- encoding and decoding

namespace {

constexpr size_t kLengthBytes = 4;
constexpr size_t kHeaderBytes = 1 + 1 + 8; // version, kind, serial

void PutU32(std::vector<unsigned char>& out, uint32_t v)
{
    unsigned char b[4];
    MQByteOrder::PutBig32(b, v);
    out.insert(out.end(), b, b + 4);
}

void PutU64(std::vector<unsigned char>& out, uint64_t v)
{
    PutU32(out, static_cast<uint32_t>(v >> 32));
    PutU32(out, static_cast<uint32_t>(v));
}

void PutBytes(std::vector<unsigned char>& out, std::string_view bytes)
{
    if (bytes.size() > kMQFrameMaxBody)
        throw MQFrameException("A frame entry is longer than a frame may be.");
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads the body of one frame; every read checks what is left.
class Reader {
public:
    Reader(const unsigned char* p, size_t n) : mP(p), mEnd(p + n) {}

    bool U8(uint8_t& v)
    {
        if (mEnd - mP < 1)
            return false;
        v = *mP++;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (mEnd - mP < 4)
            return false;
        v = MQByteOrder::GetBig32(mP);
        mP += 4;
        return true;
    }
    bool U64(uint64_t& v)
    {
        uint32_t hi = 0, lo = 0;
        if (!U32(hi) || !U32(lo))
            return false;
        v = (uint64_t(hi) << 32) | lo;
        return true;
    }
    bool Bytes(std::string& v)
    {
        uint32_t n = 0;
        if (!U32(n) || uint64_t(mEnd - mP) < n)
            return false;
        v.assign(reinterpret_cast<const char*>(mP), n);
        mP += n;
        return true;
    }
    bool AtEnd() const { return mP == mEnd; }

private:
    const unsigned char* mP;
    const unsigned char* mEnd;
};

} // namespace

// Friend of the dictionary: walks its entries directly.
class MQFrameCodec {
public:
    static void Encode(const MQFrameDictionary& d, std::vector<unsigned char>& out, int depth)
    {
        if (depth > kMQFrameMaxDepth)
            throw MQFrameException("A frame's dictionaries are nested too deeply.");
        PutU32(out, static_cast<uint32_t>(d.mEntries.size()));
        for (const auto& [key, entry] : d.mEntries) {
            PutBytes(out, key);
            out.push_back(static_cast<unsigned char>(entry.type));
            switch (entry.type) {
            case MQFrameDictionary::Type::String:
                PutBytes(out, entry.text);
                break;
            case MQFrameDictionary::Type::Int64:
                PutU64(out, static_cast<uint64_t>(entry.number));
                break;
            case MQFrameDictionary::Type::Dictionary:
                Encode(*entry.dictionary, out, depth + 1);
                break;
            case MQFrameDictionary::Type::None:
                break;
            }
            if (out.size() > kLengthBytes + kMQFrameMaxBody)
                throw MQFrameException("A frame is longer than 65,536 bytes.");
        }
    }

    // Empty string on success, else what was wrong.
    static std::string Decode(Reader& r, MQFrameDictionary& d, int depth)
    {
        if (depth > kMQFrameMaxDepth)
            return "dictionaries nested too deeply";
        uint32_t count = 0;
        if (!r.U32(count))
            return "short dictionary";
        for (uint32_t i = 0; i < count; ++i) {
            std::string key;
            uint8_t tag = 0;
            if (!r.Bytes(key) || !r.U8(tag))
                return "short entry";
            if (d.mEntries.count(key) != 0)
                return "duplicate key";
            MQFrameDictionary::Entry e;
            switch (tag) {
            case 1:
                e.type = MQFrameDictionary::Type::String;
                if (!r.Bytes(e.text))
                    return "short string";
                break;
            case 2: {
                uint64_t v = 0;
                if (!r.U64(v))
                    return "short integer";
                e.type = MQFrameDictionary::Type::Int64;
                e.number = static_cast<int64_t>(v);
                break;
            }
            case 3: {
                e.type = MQFrameDictionary::Type::Dictionary;
                e.dictionary = std::make_unique<MQFrameDictionary>();
                std::string error = Decode(r, *e.dictionary, depth + 1);
                if (!error.empty())
                    return error;
                break;
            }
            default:
                return "unknown tag " + std::to_string(tag);
            }
            d.mEntries.emplace(std::move(key), std::move(e));
        }
        return {};
    }
};

std::vector<unsigned char> MQEncodeFrame(const MQFrame& frame)
{
    std::vector<unsigned char> out(kLengthBytes, 0);
    out.push_back(kMQFrameVersion);
    out.push_back(static_cast<unsigned char>(frame.kind));
    PutU64(out, frame.serial);
    MQFrameCodec::Encode(frame.body, out, 0);
    const size_t body = out.size() - kLengthBytes;
    if (body > kMQFrameMaxBody)
        throw MQFrameException("A frame is longer than 65,536 bytes.");
    MQByteOrder::PutBig32(out.data(), static_cast<uint32_t>(body));
    return out;
}

void MQFrameDecoder::Fail(std::string error)
{
    mInvalid = true;
    mError = std::move(error);
    mBuffer.clear();
    mBuffer.shrink_to_fit();
}

bool MQFrameDecoder::Feed(const void* data, size_t size)
{
    if (mInvalid)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    mBuffer.insert(mBuffer.end(), bytes, bytes + size);

    size_t pos = 0;
    while (mBuffer.size() - pos >= kLengthBytes) {
        const uint32_t length = MQByteOrder::GetBig32(mBuffer.data() + pos);
        // Refused before the body arrives, so a bad peer cannot make us hold
        // more than one frame's worth.
        if (length == 0 || length > kMQFrameMaxBody) {
            Fail("bad frame length " + std::to_string(length));
            return false;
        }
        if (mBuffer.size() - pos - kLengthBytes < length)
            break;
        Reader r(mBuffer.data() + pos + kLengthBytes, length);
        uint8_t version = 0, kind = 0;
        MQFrame frame;
        if (length < kHeaderBytes) {
            Fail("short frame header");
            return false;
        }
        r.U8(version);
        r.U8(kind);
        r.U64(frame.serial);
        if (version != kMQFrameVersion) {
            Fail("unknown frame version " + std::to_string(version));
            return false;
        }
        if (kind < 1 || kind > 3) {
            Fail("unknown frame kind " + std::to_string(kind));
            return false;
        }
        frame.kind = static_cast<MQFrameKind>(kind);
        std::string error = MQFrameCodec::Decode(r, frame.body, 0);
        if (error.empty() && !r.AtEnd())
            error = "trailing bytes in frame";
        if (!error.empty()) {
            Fail(std::move(error));
            return false;
        }
        mFrames.push_back(std::move(frame));
        pos += kLengthBytes + length;
    }
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

std::optional<MQFrame> MQFrameDecoder::Next()
{
    if (mFrames.empty())
        return std::nullopt;
    MQFrame frame = std::move(mFrames.front());
    mFrames.pop_front();
    return frame;
}
