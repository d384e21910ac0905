// Length-prefixed frames carrying a typed dictionary: the wire form of the
// messages between the application and its helper programs.
//
// A frame is a u32 big-endian body length (1..65,536) and the body: u8
// version (1), u8 kind, u64 big-endian serial, then a dictionary: u32 count
// and per entry a u32-length key and a u8 tag followed by the value (1 string:
// u32 length and bytes; 2 int64 big-endian; 3 nested dictionary). Any length
// or tag out of range, short or trailing bytes make the whole stream invalid.
#pragma once

#include "Common/Foundation/MQException.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raised when a frame cannot be encoded (its body would pass the limit).
class MQFrameException : public MQException {
public:
    explicit MQFrameException(std::string message);
    ~MQFrameException() override;
};

// A dictionary of byte-string keys to strings, 64-bit integers and nested
// dictionaries; an ordinary value (copyable, comparable). Entries are kept
// and encoded in key byte order.
class MQFrameDictionary {
public:
    enum class Type : uint8_t { None = 0, String = 1, Int64 = 2, Dictionary = 3 };

    MQFrameDictionary();
    MQFrameDictionary(const MQFrameDictionary& other);
    MQFrameDictionary(MQFrameDictionary&& other) noexcept;
    MQFrameDictionary& operator=(const MQFrameDictionary& other);
    MQFrameDictionary& operator=(MQFrameDictionary&& other) noexcept;
    ~MQFrameDictionary();

    // Stores value up to its first zero byte, as a C string would end.
    void SetString(std::string_view key, std::string_view value);
    void SetInt64(std::string_view key, int64_t value);
    void SetDictionary(std::string_view key, MQFrameDictionary value);
    void Remove(std::string_view key);

    Type GetType(std::string_view key) const;
    // "" when the key is absent or holds another type.
    std::string GetString(std::string_view key) const;
    // 0 when the key is absent or holds another type.
    int64_t GetInt64(std::string_view key) const;
    // Null when the key is absent or holds another type; valid until the
    // entry changes.
    const MQFrameDictionary* FindDictionary(std::string_view key) const;

    size_t Count() const { return mEntries.size(); }
    bool IsEmpty() const { return mEntries.empty(); }
    std::vector<std::string> Keys() const;

    bool operator==(const MQFrameDictionary& other) const;

    // Entries as text, nested dictionaries in braces, for tests and logs.
    std::string DebugDump() const;

private:
    struct Entry {
        Type type = Type::None;
        std::string text;
        int64_t number = 0;
        std::unique_ptr<MQFrameDictionary> dictionary;

        Entry();
        Entry(const Entry& other);
        Entry(Entry&&) noexcept;
        Entry& operator=(const Entry& other);
        Entry& operator=(Entry&&) noexcept;
        ~Entry();
        bool operator==(const Entry& other) const;
    };

    std::map<std::string, Entry, std::less<>> mEntries;

    friend class MQFrameCodec;
};

enum class MQFrameKind : uint8_t {
    Message = 1,    // no reply expected
    WantsReply = 2, // the peer answers with a Reply carrying the same serial
    Reply = 3,
};

struct MQFrame {
    MQFrameKind kind = MQFrameKind::Message;
    uint64_t serial = 0;
    MQFrameDictionary body;

    bool operator==(const MQFrame& other) const = default;
};

inline constexpr uint8_t kMQFrameVersion = 1;
inline constexpr uint32_t kMQFrameMaxBody = 65536;
// Deeper nesting is refused so that decoding cannot exhaust the stack.
inline constexpr int kMQFrameMaxDepth = 32;

// The frame's bytes, length prefix included. Raises MQFrameException when
// the body would be longer than kMQFrameMaxBody or nested deeper than
// kMQFrameMaxDepth.
std::vector<unsigned char> MQEncodeFrame(const MQFrame& frame);

// Takes a stream's bytes as they arrive, in pieces of any size, and yields
// the complete frames in order. The first bad byte makes the decoder invalid
// for good: frames completed before it are still yielded, and everything fed
// afterwards is ignored.
class MQFrameDecoder {
public:
    // Answers false once the stream is invalid.
    bool Feed(const void* data, size_t size);

    // The next complete frame, if any.
    std::optional<MQFrame> Next();

    bool IsInvalid() const { return mInvalid; }
    // Why the stream became invalid; empty while it is valid.
    const std::string& GetError() const { return mError; }
    // True while bytes of an unfinished frame are held: a stream that ends
    // now ends short.
    bool HasPartialFrame() const { return !mInvalid && !mBuffer.empty(); }

private:
    void Fail(std::string error);

    std::vector<unsigned char> mBuffer;
    std::deque<MQFrame> mFrames;
    bool mInvalid = false;
    std::string mError;
};
