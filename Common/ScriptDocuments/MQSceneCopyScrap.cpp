// Copying whole scenes and pasting them back.
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"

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
    static const MQFourCharCode type = MQFourCharCode::FromText("SCNS");
    return type;
}

MQSceneCopyScrap::MQSceneCopyScrap(MQScript& script, const std::vector<MQSceneRef>& scenes)
{
    MQSPText& text = script.GetText();
    for (const MQSceneRef& scene : scenes) {
        const MQRange range = scene.GetRange();
        if (scene.IsEmpty() || range.end <= range.start)
            continue;
        Scene copy;
        copy.text = std::make_unique<MQSPScrapText>();
        text.CopyToScrap(*copy.text, MQRangeSpec(range));
        if (const MQSPParagraphRun* run = scene.GetParagraphRun())
            copy.heading = *run;
        mScenes.push_back(std::move(copy));
    }
}

MQSceneCopyScrap::~MQSceneCopyScrap() = default;

std::unique_ptr<MQTelaText> MQSceneCopyScrap::TakeJoinedText()
{
    std::unique_ptr<MQTelaText> joined;
    for (Scene& scene : mScenes) {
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
    for (const Scene& scene : mScenes) {
        stream.WriteObject(*scene.text);
        stream.WriteObject(scene.heading);
    }
}

void MQSceneCopyScrap::Read(MQIStream& stream)
{
    std::int32_t count = 0;
    stream >> count;
    if (count < 0)
        count = 0;
    // Each scene takes at least the two record lengths.
    stream.CheckCount(count, 8);
    std::vector<Scene> scenes;
    for (std::int32_t i = 0; i < count; ++i) {
        Scene scene;
        scene.text = std::make_unique<MQSPScrapText>();
        stream.ReadObject(*scene.text);
        stream.ReadObject(scene.heading);
        scenes.push_back(std::move(scene));
    }
    mScenes = std::move(scenes);
}

// Each scene goes in at a paragraph start with the return that ends it, so
// the heading after it keeps its paragraph, its format and its run.
void MQSceneCopyScrap::PasteInto(MQScript& script, std::int32_t index)
{
    MQSPText& text = script.GetText();
    script.UpdateSceneList();
    const MQSceneRef before = script.GetSceneHeading(index);
    std::int32_t at = before.IsEmpty() ? text.GetTextLength() : before.position;
    for (Scene& scene : mScenes) {
        MQTelaText* content = scene.text->GetContent();
        if (!content || content->GetTextLength() == 0)
            continue;
        const bool endsWithReturn = content->CharAt(content->GetTextLength() - 1) == '\r';
        const bool atEnd = at >= text.GetTextLength();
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
        const MQSceneRef pasted{heading, &text};
        MQSPParagraphRun* run = pasted.GetOrCreateParagraphRun();
        MQSPParagraphRun data = scene.heading;
        data.SetScriptNoteIds(run->GetScriptNoteIds());
        data.SetAlts(run->GetAlts());
        data.SetRange(run->GetRange());
        *run = data;
    }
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
