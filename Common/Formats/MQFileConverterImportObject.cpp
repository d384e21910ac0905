/*
 * Fills a script from a file converter file, whose layout the first step settles by looking for
 * the signature. With a header, each step reads one record straight from the stream, and progress
 * is the stream position. Without one, the first step decodes the whole file into mLines and each
 * step takes one line from it. Both ways end in AddParagraph, which appends to the script and sets
 * the element. Once mDamaged is set, TakeStep does no more work.
 */
#include "Common/Formats/MQFileConverterImportObject.h"

#include "Common/Formats/MQFileConverterLayout.h"
#include "Common/Formats/MQTextCleaner.h"
#include "Common/Formats/MQTextDecoding.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/WritingTools/MQSmartTypeMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes are read as unsigned, since a signed byte above 0x7F would spread its sign over the
// higher bits.
std::uint32_t BigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

} // namespace

MQFileConverterImportObject::MQFileConverterImportObject(MQSPText* target, MQIStream* input, const MQString& fileName)
    : MQImportObject(target, input, fileName)
{
}

// The cast holds because the constructor accepts nothing but an MQSPText as target. TakeStep rules
// out null before any path gets here.
MQSPText& MQFileConverterImportObject::Script() const { return *static_cast<MQSPText*>(GetTarget()); }

int MQFileConverterImportObject::GetTotalSteps() { return GetInput() != nullptr ? GetInput()->GetLength() : 0; }

void MQFileConverterImportObject::AddParagraph(const std::string& text, std::int32_t typeCode)
{
    MQSPText& script = Script();
    MQSmartTypeMgr::Get().LearnParagraph(text, script, typeCode);
    const std::vector<MQElement>& elements = script.GetElementVector();
    // A script whose element table lacks this type falls back to its General element. If that is
    // missing too, the text still goes in and no element is set.
    const MQElement* element = FindElementByType(elements, typeCode);
    if (element == nullptr)
        element = FindElementByType(elements, MQElement::kGeneralType);
    // Taken before the insertion, so that the range from here to the new text length covers just
    // what was added.
    const std::int32_t start = script.GetTextLength();
    script.InsertTextAt(MQString(text), MQRangeSpec(start), false, 0);
    if (element != nullptr)
        script.ChangeElement(*element, MQRangeSpec(start, script.GetTextLength()), true, true);
}

void MQFileConverterImportObject::ReadRecord()
{
    MQIStream& input = *GetInput();
    // Counted against the size noted on the first step, from the current position.
    const std::int32_t left = mTotal - input.GetPosition();
    char head[8];
    if (left < 8 || input.ReadBytes(head, 8) != 8) {
        mDamaged = true;
        return;
    }
    // The length comes from the file, so it is checked before a body of that size is allocated.
    // With 50 bytes left, a head of 8 allows at most 42.
    const std::uint32_t length = BigEndian(head + 4);
    const bool text = std::memcmp(head, MQFileConverterLayout::kTextTag, 4) == 0;
    // A record past the end, or a text record without its element number.
    if (length > static_cast<std::uint32_t>(left - 8) || (text && length < 4)) {
        // Back to the record's head, so that progress stays short of the total. A text record with
        // length 0 in the last 8 bytes would otherwise leave the position at the very end, as a
        // complete import does.
        input.Seek(input.GetPosition() - 8);
        mDamaged = true;
        return;
    }
    std::string body(length, '\0');
    input.ReadBytes(body.data(), static_cast<std::int32_t>(length));
    // A record with another tag adds nothing, but its body had to be read to reach the next head.
    if (!text)
        return;
    const std::int32_t element = MQFileConverterLayout::ElementOfNumber(BigEndian(body.data()));
    // The search starts after the element number, whose own bytes are mostly zero. Text after a
    // null is left out, and a body of just 4 bytes gives an empty paragraph.
    const std::size_t end = body.find('\0', 4);
    // Control characters are not text; line ends become paragraph marks.
    AddParagraph(MQTextCleaner::Cleaned(body.substr(4, end == std::string::npos ? std::string::npos : end - 4)),
                 element);
}

void MQFileConverterImportObject::ReadLine()
{
    const std::size_t cr = mLines.find('\r', mLinesDone);
    // The carriage return stays with its line and becomes the paragraph mark. A last line without
    // one runs to the end.
    const std::size_t end = cr == std::string::npos ? mLines.size() : cr + 1;
    std::string line = mLines.substr(mLinesDone, end - mLinesDone);
    mLinesDone = end;
    // A blank line makes no paragraph; mLinesDone has already moved past it, so the import still
    // advances.
    if (std::all_of(line.begin(), line.end(), [](char c) { return MQMacRoman::IsSpace(static_cast<unsigned char>(c)); }))
        return;
    std::size_t tabs = 0;
    // Counting stops at three, so a fourth tab stays in the text. Two tabs before "(beat)" make a
    // parenthetical.
    while (tabs < 3 && tabs < line.size() && line[tabs] == '\t')
        ++tabs;
    std::int32_t element = 0;
    std::size_t lead = tabs;
    if (tabs > 0) {
        element = tabs == 3 ? MQElement::kCharacterType
                  : tabs == 2 ? MQElement::kParentheticalType
                              : MQElement::kDialogueType;
    } else {
        while (lead < line.size() && line[lead] == ' ')
            ++lead;
        // The indent is tested before the case: ten leading spaces make a transition even in lower
        // case. With less indent, "He waits." is action and "INT. HOUSE" a scene heading.
        const bool lower = std::any_of(line.begin(), line.end(),
                                       [](char c) { return MQMacRoman::IsLower(static_cast<unsigned char>(c)); });
        element = lead >= 10 ? MQElement::kTransitionType
                  : lower    ? MQElement::kActionType
                             : MQElement::kSceneHeadingType;
    }
    AddParagraph(line.substr(lead), element);
}

bool MQFileConverterImportObject::TakeStep(int* progress)
{
    MQIStream* input = GetInput();
    if (input == nullptr || GetTarget() == nullptr || mDamaged)
        return false;
    if (!mStarted) {
        mStarted = true;
        mTotal = input->GetLength();
        const std::int32_t start = input->GetPosition();
        char header[MQFileConverterLayout::kHeaderSize];
        if (mTotal - start >= 4 && input->ReadBytes(header, 4) == 4
            && std::memcmp(header, MQFileConverterLayout::kSignature, 4) == 0) {
            // The remaining 16 bytes of the 20-byte header must be there, but their values are not
            // examined.
            if (input->ReadBytes(header + 4, 16) != 16) {
                mDamaged = true;
                return false;
            }
            mHeader = true;
        } else {
            // The older layout: lines, whose encoding only the whole shows.
            input->Seek(start);
            std::string bytes(static_cast<std::size_t>(std::max(0, mTotal - start)), '\0');
            // Cut to the count really read, so that no filler nulls reach the decoder.
            bytes.resize(static_cast<std::size_t>(input->ReadBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()))));
            MQDecodedText decoded = MQTextDecoding::Decode(bytes);
            mLines = MQTextCleaner::Cleaned(std::move(decoded.text));
            mUnheld = decoded.unheld;
        }
    }
    if (mHeader) {
        // A file that ends right after its header has no record to read and finishes here
        // undamaged.
        if (input->GetPosition() < mTotal)
            ReadRecord();
        *progress = input->GetPosition();
        return !mDamaged && *progress != mTotal;
    }
    if (mLinesDone < mLines.size())
        ReadLine();
    // Progress is scaled because the decoded text may differ in length from the file: 250 of 500
    // characters in a file of 1000 bytes gives 500. The product is formed in 64 bits since it can
    // outgrow 32. Empty mLines make this false, which avoids dividing by zero.
    const bool more = mLinesDone < mLines.size();
    *progress = more ? static_cast<int>(static_cast<long long>(mTotal) * static_cast<long long>(mLinesDone)
                                        / static_cast<long long>(mLines.size()))
                     : mTotal;
    return more;
}
