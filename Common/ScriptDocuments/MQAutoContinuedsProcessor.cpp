// The automatic "(CONT'D)" pass over the scenes of a script.
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMarkingSuspender.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"

#include <algorithm>

namespace {

constexpr std::int32_t kUndoContinuedAdded = 16;
constexpr std::int32_t kUndoContinuedRemoved = 11;
constexpr std::uint32_t kAllCapsStyle = 0x8000;
constexpr int kTickMilliseconds = 500;

std::string Straightened(std::string text)
{
    StraightenQuotesRange(text.begin(), text.end());
    return text;
}

// The paragraph holding the offset, without its return.
MQRange CueRange(const MQTelaText& text, std::int32_t start)
{
    MQRange range = text.ParagraphRangeAt(start);
    if (range.end > range.start && text.CharAt(range.end - 1) == '\r')
        --range.end;
    return range;
}

std::string CueText(const MQTelaText& text, std::int32_t start)
{
    return text.GetText(MQRangeSpec(CueRange(text, start)), false, false).str();
}

void PostChanged(MQTextInterface* subject)
{
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQCharacterContinuedChanged), subject);
}

} // namespace

MQAutoContinuedsProcessor::MQAutoContinuedsProcessor(MQScript& script)
    : MQTextProcessor(script.GetTextInterface(), true), mScript(script),
      mAutomatic(script.GetMoreContinued().AutomaticCharacterContinueds)
{
    SetVisibleOnly(false);
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mInvoker = timers->CreateEvery(this, kTickMilliseconds);
}

MQAutoContinuedsProcessor::~MQAutoContinuedsProcessor() = default;

const std::string& MQAutoContinuedsProcessor::Continued() const
{
    return mScript.GetMoreContinued().GetDialogueTop();
}

bool MQAutoContinuedsProcessor::IsVoiceOver(const std::string& cue)
{
    return EqualsIgnoringCase(GetCueExtension(cue), "(v.o.)");
}

bool MQAutoContinuedsProcessor::HasContinued(const std::string& cue, const std::string& continued)
{
    return continued.empty() || Straightened(cue).find(Straightened(continued)) != std::string::npos;
}

void MQAutoContinuedsProcessor::ProcessStep(std::int32_t)
{
    if (!IsEnabled())
        return;
    const bool automatic = mScript.GetMoreContinued().AutomaticCharacterContinueds;
    if (automatic != mAutomatic) {
        mAutomatic = automatic;
        AddRange(GetDocumentRange(), false);
    }
    MQRange visible = GetVisibleRange();
    std::vector<MQRange> redo;
    ProcessRange(visible, redo);
}

void MQAutoContinuedsProcessor::ProcessDocument()
{
    MQRange whole = GetDocumentRange();
    std::vector<MQRange> redo;
    ProcessRange(whole, redo);
}

void MQAutoContinuedsProcessor::ProcessRange(MQRange& range, std::vector<MQRange>&)
{
    if (!mAutomatic)
        return;
    if (FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName) == nullptr)
        return;
    // Whole scenes: the history starts empty at every heading, so CONT'D
    // never carries over one. Scenes are taken first, since passes move text.
    // A scene ends where the next heading starts; only the last one is
    // walked to its end.
    const MQScript::SceneList list = mScript.BuildSceneList(MQRangeSpec(range));
    std::vector<MQRange> scenes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + 1 < list.size())
            scenes.push_back(MQRange{list[i].GetOffset(), list[i + 1].GetOffset()});
        else
            scenes.push_back(list[i].GetRange());
    }
    std::int32_t shift = 0;
    for (MQRange scene : scenes) {
        scene.start += shift;
        scene.end += shift;
        if (scene.end <= scene.start)
            continue;
        const std::int32_t before = mScript.GetText().GetTextLength();
        ProcessScene(scene);
        shift += mScript.GetText().GetTextLength() - before;
    }
}

void MQAutoContinuedsProcessor::ProcessScene(MQRange scene)
{
    MQSPText& text = mScript.GetText();
    const MQElement* cueElement = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName);
    const MQStyleSheetID cueSheet(0, ParagraphSheetOf(*cueElement));
    const std::int32_t selection = text.SelectionRange().start;
    std::deque<std::string> history;
    std::int32_t p = scene.start;
    while (p >= 0 && p < scene.end && p < text.GetTextLength()) {
        // Cues are found by the engine's paragraph runs, not by reading
        // every paragraph.
        p = text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p);
        if (p < 0 || p >= scene.end)
            break;
        const MQRange paragraph = CueRange(text, p);
        const std::int32_t next = text.NextParagraphStart(p);
        const std::string cue = CueText(text, p);
        const std::string name = GetCueName(cue);
        if (IsVoiceOver(cue)) {
            // A voice-over cue is left as it is and breaks the chain.
            history.clear();
            p = next;
            continue;
        }
        std::int32_t delta = 0;
        // The cue being typed is never touched.
        const bool typing = selection >= paragraph.start && selection <= paragraph.end;
        if (!typing && !name.empty()) {
            const bool spokeLast = std::any_of(history.begin(), history.end(),
                                               [&](const std::string& h) { return EqualsIgnoringCase(h, name); });
            const bool has = HasContinued(cue, Continued());
            if (spokeLast && !has) {
                const MQUndoGroup group(&text, kUndoContinuedAdded, true);
                delta = AddContinued(text, p);
            } else if (!spokeLast && has) {
                const MQUndoGroup group(&text, kUndoContinuedRemoved, true);
                delta = -RemoveContinued(text, p);
            }
        }
        history.push_front(name);
        // The last speaker only.
        history.resize(1);
        scene.end += delta;
        p = next < 0 ? -1 : next + delta;
    }
}

std::int32_t MQAutoContinuedsProcessor::AddContinued(MQTelaText& text, std::int32_t paragraphStart)
{
    const std::string cue = CueText(text, paragraphStart);
    const std::string& cont = Continued();
    if (HasContinued(cue, cont))
        return 0;
    const std::int32_t lineEnd = CueRange(text, paragraphStart).end;
    const bool mixedCase = std::any_of(cont.begin(), cont.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return MQMacRoman::IsLetter(byte) && MQMacRoman::IsLower(byte);
    });
    std::string insert = !cue.empty() && cue.back() == ' ' ? cont : " " + cont;
    if (text.IsSmartQuotes())
        SmartenQuotesRange(insert.begin(), insert.end());
    const auto length = static_cast<std::int32_t>(insert.size());
    {
        const MQRevisionMarkingSuspender marking(mScript.GetText().GetRevisionMgr());
        const MQTextUpdateGuard batch(&text, text.HasPaintSurface());
        text.InsertTextAt(MQString(insert), MQRangeSpec(lineEnd), true, 1);
    }
    PostChanged(GetText());
    if (mixedCase) {
        // The Character element shows capitals; the text shows as written.
        text.ApplyFontDesc(MQFontDesc::ClearStyleMask(kAllCapsStyle), MQRangeSpec(lineEnd, lineEnd + length), false);
        if (cont.back() == ')')
            text.ApplyFontDesc(MQFontDesc::FromStyleMask(kAllCapsStyle),
                               MQRangeSpec(lineEnd + length - 1, lineEnd + length), false);
    }
    AddDirtyRange(MQRange{lineEnd, lineEnd + static_cast<std::int32_t>(cont.size())});
    return length;
}

std::int32_t MQAutoContinuedsProcessor::RemoveContinued(MQTelaText& text, std::int32_t paragraphStart)
{
    return RemoveContinued(text, paragraphStart, Continued());
}

std::int32_t MQAutoContinuedsProcessor::RemoveContinued(MQTelaText& text, std::int32_t paragraphStart,
                                                        const std::string& continued)
{
    const MQRange line = CueRange(text, paragraphStart);
    const std::string cue = Straightened(CueText(text, paragraphStart));
    const std::string cont = Straightened(continued);
    const std::size_t k = cont.empty() ? std::string::npos : cue.find(cont);
    if (k == std::string::npos)
        return 0;
    // The blank the continued text was added with goes too; what was typed
    // after it on the line stays.
    const auto from = static_cast<std::int32_t>(k > 0 && cue[k - 1] == ' ' ? k - 1 : k);
    const auto to = static_cast<std::int32_t>(k + cont.size());
    {
        const MQRevisionMarkingSuspender marking(mScript.GetText().GetRevisionMgr());
        const MQTextUpdateGuard batch(&text, text.HasPaintSurface());
        text.DeleteRange(MQRangeSpec(line.start + from, line.start + to));
    }
    PostChanged(GetText());
    return to - from;
}

void MQAutoContinuedsProcessor::RemoveAllContinueds()
{
    RemoveAllContinueds(Continued());
}

void MQAutoContinuedsProcessor::RemoveAllContinueds(const std::string& continued)
{
    if (continued.empty())
        return;
    MQSPText& text = mScript.GetText();
    const MQElement* cueElement = FindElementByName(mScript.GetElements().GetItems(), MQElement::kCharacterName);
    if (cueElement == nullptr)
        return;
    const MQStyleSheetID cueSheet(0, ParagraphSheetOf(*cueElement));
    const MQRevisionMarkingSuspender marking(text.GetRevisionMgr());
    for (std::int32_t p = 0; p >= 0 && p < text.GetTextLength();) {
        // Only cues are read, found by the engine's paragraph runs.
        p = text.FindNextParagraphWithStyle(cueSheet, false, MQStyleSheetID(), nullptr, p);
        if (p < 0)
            break;
        if (HasContinued(CueText(text, p), continued))
            RemoveContinued(text, p, continued);
        p = text.NextParagraphStart(p);
    }
}
