// Line-oriented text input: lines ended by CR, LF or both, white-space
// separated words, and decimal numbers.
#pragma once

#include "Common/Foundation/MQIStream.h"

class MQITextStream : public MQIStream {
public:
    explicit MQITextStream(MQMemObject& block);
    explicit MQITextStream(MQFileStream& file);
    ~MQITextStream() override;

    MQIStream& operator>>(char& value) override;
    // A decimal number after white space; -1 when there is none.
    MQIStream& operator>>(int& value) override;
    // The low 16 bits of such a number.
    MQIStream& operator>>(short& value) override;
    // Appends the next word to the target.
    void ReadMQString(MQString& value) override;
    // The next line without its terminator; blank lines are passed over.
    virtual std::string ReadLine();
    // The same; when the terminators passed held line feeds, emptyLines is
    // set to their count less one (the blank lines passed).
    std::string ReadLine(int& emptyLines);

    using MQIStream::operator>>;

private:
    void SkipWhiteSpace();
    std::string ReadToken(bool number);
};
