// Text output: texts without counts, numbers as decimal text and lines
// ended by a carriage return.
#pragma once

#include "Common/Foundation/MQOStream.h"

class MQOTextStream : public MQOStream {
public:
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

    using MQOStream::operator<<;
};
