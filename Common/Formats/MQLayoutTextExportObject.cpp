// Layout text export, one display line a step.
#include "Common/Formats/MQLayoutTextExportObject.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQOTextStream.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int32_t kDoubleSpacing = 0x20000;
constexpr std::int32_t kTripleSpacing = 0x30000;
constexpr char kFormFeed = 12;

std::string StraightText(const MQTelaText& text, const MQRangeSpec& range)
{
    MQString line = text.GetText(range, true, true);
    line.StraightenQuotes();
    return line.str();
}

} // namespace

MQLayoutTextExportObjectBase::MQLayoutTextExportObjectBase(MQTextInterface* text,
                                                           std::unique_ptr<MQOTextStream> stream,
                                                           const MQString& outputName, bool pageHeaders,
                                                           bool sceneNumbers, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory), mPageHeaders(pageHeaders),
      mSceneNumbers(sceneNumbers), mPageRect(GetSourceText() ? GetSourceText()->GetPageRect() : MQRect())
{
}

int MQLayoutTextExportObjectBase::GetTotalSteps() { return GetSourceText() ? GetSourceText()->GetTextLength() : 0; }

MQOTextStream& MQLayoutTextExportObjectBase::GetOutputStream() const
{
    return static_cast<MQOTextStream&>(*GetStream());
}

int MQLayoutTextExportObjectBase::Columns(int points) { return static_cast<int>(points / 72.0 * 10.0); }

void MQLayoutTextExportObjectBase::WriteSpaces(int count)
{
    if (count > 0)
        WriteText(std::string(static_cast<std::size_t>(count), ' '));
}

void MQLayoutTextExportObjectBase::WriteText(const std::string& text)
{
    if (!text.empty())
        GetOutputStream().WriteBytes(text.data(), static_cast<std::int32_t>(text.size()));
}

void MQLayoutTextExportObjectBase::WriteLineEnd() { GetOutputStream().WriteLine(MQString(), true); }

void MQLayoutTextExportObjectBase::WritePageHeader(std::int32_t page)
{
    MQMultiPageText& text = *GetSourceText();
    std::unique_ptr<MQTelaText> header = text.GetHeaderMgr().CreateHeaderText(MQRect());
    if (page != 0)
        WriteText(std::string(1, kFormFeed));
    text.FillHeaderFields(*header, page);
    const std::string line = StraightText(*header, MQRangeSpec(0, header->GetTextLength()));
    WriteSpaces(kHeaderColumn - static_cast<int>(line.size()));
    WriteText(line);
    WriteLineEnd();
    WriteLineEnd();
}

void MQLayoutTextExportObjectBase::WriteLeftSceneNumber(int& indent, std::int32_t position)
{
    MQSPText* script = GetScriptText();
    const std::string number = script->GetSceneNumberMgr().GetSceneNumberText(0, position);
    if (number.empty())
        return;
    int rest = indent - static_cast<int>(number.size());
    if (rest > 5) {
        WriteSpaces(rest - 5);
        rest = 5;
    }
    WriteText(number);
    indent = rest;
}

void MQLayoutTextExportObjectBase::WriteRightSceneNumber(std::int32_t position, int column)
{
    MQSPText* script = GetScriptText();
    MQSceneNumberMgr& numbers = script->GetSceneNumberMgr();
    const std::string number = numbers.GetSceneNumberText(0, position);
    if (number.empty())
        return;
    WriteSpaces(Columns(numbers.RightLocation) - column - static_cast<int>(number.size()));
    WriteText(number);
}

bool MQLayoutTextExportObjectBase::TakeStep(int* progress)
{
    MQMultiPageText* text = GetSourceText();
    const std::int32_t length = text ? text->GetTextLength() : 0;
    const std::int32_t p = *progress;
    if (p >= length) {
        *progress = length;
        return false;
    }
    const MQRange line = text->ResolveRange(MQLineRangeSpec(MQRangeSpec(p)));
    const std::int32_t lineEnd = std::max(line.end, p);
    const MQRange paragraph = text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(p)));
    const bool firstLine = line.start == paragraph.start;
    const std::int32_t page = text->GetPageIndexAt(MQTextPosition(p), false);
    const std::string lineText = lineEnd > p ? StraightText(*text, MQRangeSpec(p, lineEnd)) : std::string();

    if (mPageHeaders && page != mLastPage) {
        mLastPage = page;
        if (page != 0 || text->GetHeaderMgr().IsHeaderOnFirstPage())
            WritePageHeader(page);
    }
    if (!lineText.empty()) {
        const MQParagraphDesc format = text->GetParagraphDesc(MQRangeSpec(p));
        if (firstLine) {
            for (std::int32_t blank = text->GetSpaceBeforeLines(MQRangeSpec(p), format); blank > 0; --blank)
                WriteLineEnd();
        }
        if (format.GetSpacing() == kDoubleSpacing)
            WriteLineEnd();
        else if (format.GetSpacing() == kTripleSpacing) {
            WriteLineEnd();
            WriteLineEnd();
        }
        const int left = Columns(text->GetCharRect(false, false, MQTextPosition(p)).origin.x - mPageRect.origin.x);
        int indent = left;
        MQSPText* script = mSceneNumbers && firstLine ? GetScriptText() : nullptr;
        if (script && script->GetSceneNumberMgr().ShowNumbersOnLeft)
            WriteLeftSceneNumber(indent, p);
        WriteSpaces(indent);
        WriteText(lineText);
        if (script && script->GetSceneNumberMgr().ShowNumbersOnRight) {
            const int textColumns = static_cast<int>(lineText.size()) - (lineText.back() == '\r' ? 1 : 0);
            WriteRightSceneNumber(p, left + textColumns);
        }
        WriteLineEnd();
    }
    *progress = lineEnd + 1;
    return *progress < length;
}

MQLayoutTextExportObject::MQLayoutTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                                   const MQString& outputName, bool scriptBasedEditing,
                                                   MQMemObject* memory)
    : MQLayoutTextExportObjectBase(text, std::move(stream), outputName, scriptBasedEditing, scriptBasedEditing,
                                   memory)
{
}
