/*
 * Writes a text as a header and one record a paragraph, one record for each step. The progress
 * value is the only state kept between steps: 0 means nothing is written yet, and any other value
 * is the next paragraph's start plus one. A step finds the paragraph there, looks up its element
 * number, writes the record and moves progress past the paragraph's end.
 */
#include "Common/Formats/MQFileConverterExportObject.h"

#include "Common/Formats/MQFileConverterLayout.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQOStream.h"

#include <string>

namespace {

// Shifting out the highest byte first gives big-endian output on any machine: 260 goes out as 00
// 00 01 04.
void WriteWord(MQOStream& stream, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    stream.WriteBytes(bytes, 4);
}

} // namespace

MQFileConverterExportObject::MQFileConverterExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream,
                                                         const MQString& outputName, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory)
{
}

// The extra one matches the offset in progress: a text of 10 characters ends with progress at 11.
int MQFileConverterExportObject::GetTotalSteps() { return (GetSourceText() ? GetSourceText()->GetTextLength() : 0) + 1; }

bool MQFileConverterExportObject::TakeStep(int* progress)
{
    MQMultiPageText* text = GetSourceText();
    MQOStream& stream = *GetStream();
    // The first step does not stop after the header but goes on to the first paragraph. Without a
    // text the header is all that is written.
    if (*progress == 0) {
        stream.WriteBytes(MQFileConverterLayout::kSignature, 4);
        for (const std::uint32_t word : {1U, 0U, 0U, 0U})
            WriteWord(stream, word);
        *progress = 1;
    }
    const std::int32_t length = text ? text->GetTextLength() : 0;
    // A first paragraph from 0 to 6 leaves progress at 7, so the next step starts at 6.
    const std::int32_t at = *progress - 1;
    // A text that ends in a paragraph mark goes on to the empty paragraph
    // after it: its element is the script's as much as any other's.
    if (text == nullptr || at > length)
        return false;
    const MQRange paragraph = text->ParagraphRangeAt(at);
    // Stays 0, the number for General, when the text is no script or no element is found.
    std::uint32_t number = 0;
    if (const MQSPText* script = GetScriptText()) {
        if (const MQElement* element = script->FindElementAt(MQRangeSpec(at)))
            number = MQFileConverterLayout::NumberOfElement(element->GetType());
    }
    MQString characters = text->GetText(MQRangeSpec(paragraph.start, paragraph.end), false, false);
    characters.StraightenQuotes();
    const std::string& bytes = characters.str();
    stream.WriteBytes(MQFileConverterLayout::kTextTag, 4);
    // The length also counts the four bytes of the element number: six characters give 10.
    WriteWord(stream, static_cast<std::uint32_t>(bytes.size()) + 4);
    WriteWord(stream, number);
    stream.WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    *progress = paragraph.end + 1;
    // For "ab" and a carriage return the paragraph ends at 3, the text length, yet one more step
    // follows. That step writes an empty record, and its empty bytes end the export.
    return paragraph.end < length || (paragraph.end == length && !bytes.empty() && bytes.back() == '\r');
}
