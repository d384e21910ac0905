// Copying whole scenes and pasting them back.
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

const MQFourCharCode& MQSceneCopyScrap::ClipboardType()
{
    static const MQFourCharCode type = MQFourCharCode::FromText("SCNE");
    return type;
}

MQSceneCopyScrap::MQSceneCopyScrap(MQScript& script, const std::vector<MQSceneRef>& scenes)
    : mSourceScriptId(script.GetSceneScrapId())
{
    MQSPText& text = script.GetText();
    if (text.GetTextLength() == 0)
        return;
    const MQRange selection = text.SelectionRange();
    for (const MQSceneRef& scene : scenes) {
        if (scene.IsEmpty())
            continue;
        const std::int32_t index = script.FindSceneIndex(scene);
        MQRange range = scene.GetRange();
        if (range.start == 2147483647)
            continue;
        Scene copy;
        copy.text = std::make_shared<MQSPScrapText>();
        // An empty heading ending the text carries the break before it.
        if (range.end <= range.start && range.start > 0)
            range = MQRange{range.start - 1, range.start};
        if (range.end <= range.start)
            continue;
        text.CopyToScrap(*copy.text, MQRangeSpec(range));
        if (const MQSPParagraphRun* run = scene.GetParagraphRun())
            copy.heading = *run;
        mScenes[index] = std::move(copy);
    }
    text.SetSelection(MQRangeSpec(selection), 0);
}

MQSceneCopyScrap::~MQSceneCopyScrap() = default;

std::set<std::int32_t> MQSceneCopyScrap::GetSourceSceneIndexes() const
{
    std::set<std::int32_t> indexes;
    for (const auto& [index, scene] : mScenes)
        indexes.insert(index);
    return indexes;
}

bool MQSceneCopyScrap::IsFromScript(const MQScript& script) const
{
    return mSourceScriptId == script.GetSceneScrapId();
}

bool MQSceneCopyScrap::CanPasteAt(const MQScript& script, std::int32_t sceneCount, std::uint32_t index,
                                  bool sameScript) const
{
    if (mScenes.empty() || sceneCount < 0 || index > static_cast<std::uint32_t>(sceneCount))
        return false;
    if (!sameScript || !IsFromScript(script))
        return true;
    const auto at = static_cast<std::int32_t>(index);
    return mScenes.count(at) == 0 && mScenes.count(at - 1) == 0;
}

std::unique_ptr<MQTelaText> MQSceneCopyScrap::TakeJoinedText()
{
    std::unique_ptr<MQTelaText> joined;
    for (auto& [index, scene] : mScenes) {
        std::unique_ptr<MQTelaText> text = scene.text ? scene.text->TakeContent() : nullptr;
        if (!text)
            continue;
        if (!joined)
            joined = std::move(text);
        else
            joined->InsertTextObject(*text, joined->GetTextLength());
    }
    return joined;
}

void MQSceneCopyScrap::Write(MQOStream& stream) const
{
    stream << static_cast<std::int32_t>(mScenes.size());
    for (const auto& [index, scene] : mScenes) {
        stream << index;
        stream.WriteObject(*scene.text);
        stream.WriteObject(scene.heading);
    }
    stream << mSourceScriptId;
}

namespace {

// A number the bytes must hold: a stream that ends reads no zeros here.
std::int32_t ReadScrapInt(MQIStream& stream)
{
    stream.CheckCount(1, 4);
    std::int32_t value = 0;
    stream >> value;
    return value;
}

} // namespace

void MQSceneCopyScrap::Read(MQIStream& stream)
{
    const std::int32_t count = ReadScrapInt(stream);
    if (count < 0)
        MQIStream::ThrowCorruptedFile();
    // Each scene takes at least its index and a record length.
    stream.CheckCount(count, 8);
    SceneMap scenes;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = ReadScrapInt(stream);
        // Each record states its length; none may run past the bytes.
        Scene scene;
        scene.text = std::make_shared<MQSPScrapText>();
        stream.CheckCount(1, 4);
        stream.ReadObject(*scene.text);
        stream.CheckCount(1, 4);
        stream.ReadObject(scene.heading);
        if (!scenes.emplace(index, std::move(scene)).second)
            MQIStream::ThrowCorruptedFile();
    }
    const std::int32_t source = ReadScrapInt(stream);
    mScenes = std::move(scenes);
    mSourceScriptId = source;
}

// Each scene goes in at a paragraph start with the return that ends it, so
// the heading after it keeps its paragraph, its format and its run.
void MQSceneCopyScrap::PasteInto(MQScript& script, std::int32_t index)
{
    MQSPText& text = script.GetText();
    script.UpdateSceneList();
    const MQSceneRef before = script.GetSceneHeading(index);
    std::int32_t at = before.IsEmpty() ? text.GetTextLength() : before.position;
    // An empty heading ending the text: the scenes go in front of it, each
    // ending with its return, and the heading's data moves on with it.
    const bool emptyTarget = !before.IsEmpty() && at > 0 && at >= text.GetTextLength();
    if (emptyTarget) {
        std::int32_t total = 0;
        for (const auto& [sourceIndex, scene] : mScenes) {
            const MQTelaText* content = scene.text->GetContent();
            if (content && content->GetTextLength() > 0)
                total += content->GetTextLength() + (content->CharAt(content->GetTextLength() - 1) == '\r' ? 0 : 1);
        }
        if (total == 0)
            return;
        if (MQSPParagraphRun* run = before.GetOrCreateParagraphRun())
            run->SetRange(MQRange{run->GetRange().start + total, run->GetRange().end + total});
    }
    for (auto& [sourceIndex, scene] : mScenes) {
        MQTelaText* content = scene.text->GetContent();
        if (!content || content->GetTextLength() == 0)
            continue;
        const bool endsWithReturn = content->CharAt(content->GetTextLength() - 1) == '\r';
        const bool emptyScene = content->GetTextLength() <= 1;
        const bool atEnd = !emptyTarget && at >= text.GetTextLength();
        if (atEnd && at > 0) {
            // A new last paragraph to paste into.
            text.InsertTextAt(MQString("\r"), MQRangeSpec(at), false, 0);
            ++at;
        } else if (!atEnd && !endsWithReturn) {
            text.InsertTextAt(MQString("\r"), MQRangeSpec(at), false, 0);
        }
        const std::int32_t lengthBefore = text.GetTextLength();
        text.ScrapPaste(*scene.text, MQRangeSpec(at));
        const std::int32_t heading = at;
        at += text.GetTextLength() - lengthBefore;
        if (atEnd && endsWithReturn) {
            // No empty paragraph is left after the pasted scene.
            text.DeleteRange(MQRangeSpec(text.GetTextLength() - 1, text.GetTextLength()));
            at = text.GetTextLength();
        } else if (!atEnd && !endsWithReturn) {
            ++at;
        }
        // The pasted heading takes the copied scene's data; the notes and
        // alternates the paste made keep their new ids.
        // A scene that was an empty heading is one again.
        if (emptyScene)
            script.ApplyElementType(MQElement::kSceneHeadingType, MQRangeSpec(heading), false, true);
        const MQSceneRef pasted{heading, &text};
        MQSPParagraphRun* run = pasted.GetOrCreateParagraphRun();
        MQSPParagraphRun data = scene.heading;
        data.SetScriptNoteIds(run->GetScriptNoteIds());
        data.SetAlts(run->GetAlts());
        data.SetRange(run->GetRange());
        *run = data;
    }
    if (emptyTarget)
        script.ApplyElementType(MQElement::kSceneHeadingType, MQRangeSpec(text.GetTextLength()), false, true);
    script.InvalidateSceneList();
    script.UpdateSceneList();
}

std::unique_ptr<MQSceneCopyScrap> MQSceneCopyScrap::ReadFromClipboard()
{
    auto scrap = std::make_unique<MQSceneCopyScrap>();
    if (!MQClipboard::GetObject(ClipboardType(), *scrap, MQClipboardImp::kGeneralPasteboard))
        return nullptr;
    // Copies always hold a scene: bytes that read as none were cut short.
    if (scrap->mScenes.empty())
        MQIStream::ThrowCorruptedFile();
    return scrap;
}
