// Helpers for the tests of dual dialogue blocks and omitted scenes: stream
// forms as bytes, and the script text dumped with its blocks marked.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRegion.h"

#include <cstdint>
#include <string>
#include <vector>

// The object as one nested stream object.
inline std::string NestedBytes(const MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    out.WriteObject(object);
    return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
}

// Reads one nested object from the bytes.
inline void ReadNested(const std::string& bytes, MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream copy(memory);
    copy.WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(object);
}

// Gives nested bytes a length field for a body of that many bytes.
inline void SetNestedLength(std::string& bytes, std::size_t body)
{
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((body >> (24 - 8 * i)) & 0xFF);
}

// "Element:text" per paragraph; an object of the kind is shown as the mark.
inline std::string DumpWithBlocks(const MQSPText& text, std::int32_t kind, const std::string& mark)
{
    std::string out;
    for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
        const MQElement* e = text.FindElementAt(MQRangeSpec(s));
        const MQRange p = text.ParagraphRangeAt(s);
        std::string content;
        for (std::int32_t i = p.start; i < p.end; ++i) {
            if (text.GetEmbeddedRefAt(i).GetKind() == kind) {
                content += mark;
                ++i;
            } else if (text.CharAt(i) != '\r') {
                content.push_back(static_cast<char>(text.CharAt(i)));
            }
        }
        out += (out.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-")) + ":" + content;
    }
    return out;
}

// Records the lines drawn; everything else draws nothing.
class LineRecorder : public MQTestGraphicsImp {
public:
    explicit LineRecorder(std::vector<std::string>& log) : mLog(log) {}
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen&) override
    {
        mLog.push_back(std::to_string(from.x) + "," + std::to_string(from.y) + "-" + std::to_string(to.x) + ","
                       + std::to_string(to.y));
    }
    void DrawRect(const MQRect&, const MQPen&, const MQBrush&) override { mLog.push_back("box"); }

private:
    std::vector<std::string>& mLog;
};
