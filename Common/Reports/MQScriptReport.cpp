// The script report's copy, as text or as script.
#include "Common/Reports/MQScriptReport.h"

#include "Common/Reports/MQReportHeader.h"
#include "Common/Reports/MQReportPrefs.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// "Marrowquill" entries.
constexpr std::int32_t kScriptReportName = 150;
// Entries 150 to 152 hold the report's name, progress message and title suffix, and
// MarrowquillString fetches each one when its getter is called.
constexpr std::int32_t kScriptReportProgress = 151;
constexpr std::int32_t kScriptReportSuffix = 152;

constexpr std::uint32_t kScriptReportNumberKind = 0;

} // namespace

MQScriptReport::MQScriptReport(const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options)
    : MQReportImp(source, output, options, title)
{
    // Paired with ReleaseSource in the destructor, so the source stays prepared for as long as the
    // report exists.
    PrepareSource();
}

MQScriptReport::~MQScriptReport()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program. The
    // failure is written to the error stream instead.
    try {
        ReleaseSource();
    } catch (const std::exception& e) {
        std::cerr << "The script report's source could not be restored: " << e.what() << '\n';
    }
}

const MQScriptReportPrefs* MQScriptReport::GetScriptPrefs() const
{
    // Null when there are no options or they are of another type. DoStep then copies as script and
    // IsIncluded leaves nothing out.
    return dynamic_cast<const MQScriptReportPrefs*>(GetOptions());
}

// Steps are offsets into the source text, so its length is the value at which the report is done.
int MQScriptReport::GetStepCount() { return GetSource()->GetTextLength(); }
MQString MQScriptReport::GetReportName() const { return MQString(MarrowquillString(kScriptReportName)); }
MQString MQScriptReport::GetProgressMessage() const { return MQString(MarrowquillString(kScriptReportProgress)); }
MQString MQScriptReport::GetTitleSuffix() const { return MQString(MarrowquillString(kScriptReportSuffix)); }

// The first call must pass 0, because the copy functions write the header at that offset alone.
// Each call moves the step past the paragraphs it handled, and the result stays true while source
// text remains. An empty source still gets its header, since the copy runs before the test.
bool MQScriptReport::DoStep(int& step)
{
    const MQScriptReportPrefs* prefs = GetScriptPrefs();
    if (prefs == nullptr || prefs->GetReportFormat() == MQScriptReportPrefs::kScriptFormat)
        CopyAsScript(step);
    else
        CopyAsText(step);
    return step < GetSource()->GetTextLength();
}

bool MQScriptReport::IsIncluded(const MQElement& element) const
{
    const MQScriptReportPrefs* prefs = GetScriptPrefs();
    // The options' list names what is left out, so a name that is not found there means the
    // paragraph is copied.
    return prefs == nullptr || FindElementByName(prefs->GetElementList().GetItems(), element.GetName()) == nullptr;
}

void MQScriptReport::WritePageHeaderAndFooter()
{
    if (GetOutput() != nullptr)
        SetUpReportHeaderAndFooter(*this);
}

void MQScriptReport::CopyAsText(int& offset)
{
    MQSPText& source = *GetSource();
    MQTelaText& output = *GetOutput();
    const MQReportStyle style = GetStyle(7);
    if (offset == 0) {
        WritePageHeaderAndFooter();
        WriteHeader();
    }
    // The caret goes behind the header or the previous step's text before the style is applied, as
    // both work on the end of the output.
    output.SetSelection(MQRangeSpec(output.GetTextLength()), 0);
    ApplyStyle(output, style);
    const std::int32_t length = source.GetTextLength();
    std::string copied;
    for (int i = 0; i < kParagraphsPerStep && offset < length; ++i) {
        const MQRange paragraph = source.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(offset)));
        if (IsIncluded(source.GetElementAt(MQRangeSpec(paragraph.start)))) {
            const std::int32_t lines = source.GetSpaceBeforeLines(MQRangeSpec(paragraph.start));
            // Space before a paragraph becomes empty paragraphs: 2 lines put two carriage returns
            // ahead of the text. A negative count is raised to 0, since the cast to size_t would
            // make it enormous.
            copied.append(static_cast<std::size_t>(std::max(lines, 0)), '\r');
            copied += source.GetText(MQRangeSpec(paragraph.start, paragraph.end), true, true).str();
        }
        // Moves at least one character on and never past the end. With offset 40, a range ending
        // at 40 and length 100, the next offset is 41, so the loop can't stall.
        offset = std::min(length, std::max(paragraph.end, offset + 1));
    }
    // One insertion a step: the paragraphs share the style.
    if (!copied.empty())
        InsertText(MQString(copied));
}

void MQScriptReport::CopyAsScript(int& offset)
{
    MQSPText& source = *GetSource();
    auto* output = dynamic_cast<MQSPText*>(GetOutput());
    if (output == nullptr)
        throw MQException("A script report in script format needs a script to write into.");
    MQSceneNumberMgr& numbers = source.GetSceneNumberMgr();
    if (offset == 0) {
        // The output needs the source's elements before the first paragraph arrives, because the
        // loop looks up each one by name in the output's own list.
        output->SetElements(MQElementList(source.GetElementVector()), true);
        // The header lines are no scene of the copy (a new script's first
        // paragraph is a heading).
        if (const MQElement* general = FindElementByName(output->GetElementVector(), MQElement::kGeneralName))
            output->ChangeElement(*general, MQRangeSpec(0, output->GetTextLength()), true, false);
        WriteHeader();
        WritePageHeaderAndFooter();
    }
    const bool numbered = numbers.HasNumbers(kScriptReportNumberKind);
    const std::int32_t length = source.GetTextLength();
    for (int i = 0; i < kParagraphsPerStep && offset < length; ++i) {
        const MQRange paragraph = source.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(offset)));
        const MQElement element = source.GetElementAt(MQRangeSpec(paragraph.start));
        if (IsIncluded(element)) {
            const std::string number =
                numbered ? numbers.GetSceneNumberText(kScriptReportNumberKind, paragraph.start) : std::string();
            // Taken before the insertion, this is where the copied paragraph will start. The
            // element and the scene number are set at it afterwards, when the text is there.
            const std::int32_t at = output->GetTextLength();
            const std::unique_ptr<MQTelaText> copy = source.CopyRange(MQRangeSpec(paragraph.start, paragraph.end));
            output->InsertTextObject(*copy, at);
            // The source's element is not used directly: its namesake in the output's list is
            // applied, and without one this step is skipped.
            if (const MQElement* same = FindElementByName(output->GetElementVector(), element.GetName()))
                output->ChangeElement(*same, MQRangeSpec(at), true, false);
            if (!number.empty())
                output->GetSceneNumberMgr().SetSceneNumber(kScriptReportNumberKind, number, at);
        }
        offset = std::min(length, std::max(paragraph.end, offset + 1));
    }
}
