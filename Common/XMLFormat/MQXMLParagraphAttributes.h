// A paragraph format as the attributes of the current element: alignment,
// spacing, space before, leading, the three indents and the page break.
#pragma once

class MQParagraphDesc;
class MQXML;

class MQXMLParagraphAttributes {
public:
    // Indents lie within the widest paper a page layout takes, either way
    // (in points); a value beyond is read as that far.
    static constexpr int kMostIndent = 7200;

    explicit MQXMLParagraphAttributes(MQXML& xml) : mXML(xml) {}

    // Each value that is present and parses becomes valid in the description;
    // the others stay as they were.
    void Read(MQParagraphDesc& desc) const;
    // The valid values, each only when it is one the format can name. The
    // style sheet id is never written.
    void Write(const MQParagraphDesc& desc) const;

private:
    MQXML& mXML;
};
