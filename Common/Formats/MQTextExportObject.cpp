// Plain text export, chunk by chunk.
#include "Common/Formats/MQTextExportObject.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQOTextStream.h"

#include <algorithm>
#include <string>

MQTextExportObject::MQTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                       const MQString& outputName, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory)
{
}

int MQTextExportObject::GetTotalSteps() { return GetSourceText() ? GetSourceText()->GetTextLength() : 0; }

bool MQTextExportObject::TakeStep(int* progress)
{
    MQMultiPageText* text = GetSourceText();
    const std::int32_t length = text ? text->GetTextLength() : 0;
    const std::int32_t start = *progress;
    const std::int32_t end = std::min(start + kChunk, length);
    if (end > start) {
        MQString chunk = text->GetText(MQRangeSpec(start, end), true, true);
        chunk.StraightenQuotes();
        // A paragraph end (CR) and a soft line break (LF) each end a line,
        // also one after the other: the text holds no CR LF pairs, and so
        // where the chunks are cut changes nothing.
        std::string out;
        out.reserve(chunk.str().size() + chunk.str().size() / 16);
        for (const char c : chunk.str()) {
            if (c == '\r' || c == '\n')
                out += "\r\n";
            else
                out.push_back(c);
        }
        GetStream()->WriteBytes(out.data(), static_cast<std::int32_t>(out.size()));
    }
    *progress = end;
    return end < length;
}
