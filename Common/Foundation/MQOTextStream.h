// Text output: texts without counts, numbers as decimal text and lines
// ended by a carriage return. The core's text is Mac Roman; a stream for
// other programs may write it as UTF-8 (without a byte order mark).
#pragma once

#include "Common/Foundation/MQOStream.h"

class MQOTextStream : public MQOStream {
public:
    enum class Encoding { kMacRoman, kUTF8 };

    // Both start with an empty text.
    explicit MQOTextStream(MQMemObject& block);
    explicit MQOTextStream(MQFileStream& file);
    ~MQOTextStream() override;

    MQOStream& operator<<(char value) override;
    MQOStream& operator<<(short value) override;
    MQOStream& operator<<(int value) override;
    void WriteString(const std::string& value) override;
    void WriteMQString(const MQString& value) override;
    // The text, a carriage return and, when asked, a line feed.
    virtual void WriteLine(const MQString& text, bool addLineFeed = false);

    // Mac Roman until changed: the bytes go out as they are.
    void SetOutputEncoding(Encoding encoding) { mEncoding = encoding; }
    Encoding GetOutputEncoding() const { return mEncoding; }
    // Every byte goes through the output encoding.
    void WriteBytes(const void* source, int32_t count) override;
    // Bytes already in the output encoding go out as they are.
    void WriteEncodedBytes(const void* source, int32_t count) { MQOStream::WriteBytes(source, count); }

    using MQOStream::operator<<;

private:
    Encoding mEncoding = Encoding::kMacRoman;
};
