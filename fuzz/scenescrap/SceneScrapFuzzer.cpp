// Feeds damaged scene scraps to a script's scene paste. The first byte
// picks the scenes of a short script that are copied; the second how the
// copy's clipboard bytes are damaged: 0 replaced by the rest of the input,
// 1 cut at the offset of the next two bytes, 2 four bytes from the fifth
// on written over the offset of the next two, 3 the rest appended. A
// refused scrap raises MQException before anything changes: the text and
// the undo history must be as they were; a scrap taken must have added its
// scenes, and must write and read back as the same scenes.
#include "fuzz/FuzzTextEngine.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

MQMemoryClipboard& Board()
{
    static MQMemoryClipboard* board = [] {
        auto owned = std::make_unique<MQMemoryClipboard>();
        MQMemoryClipboard* raw = owned.get();
        MQClipboardImp::SetInstance(std::move(owned));
        return raw;
    }();
    return *board;
}

void Fill(MQScript& script)
{
    const std::vector<std::pair<const char*, const char*>> paragraphs = {
        {"Scene Heading", "INT. KITCHEN - NIGHT"}, {"Action", "Rain hits the glass."},
        {"Character", "MAE"},                     {"Dialogue", "Not tonight."},
        {"Scene Heading", "EXT. YARD - DAY"},     {"Action", "Mud."},
        {"Scene Heading", ""},
    };
    std::string all;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        all += std::string(paragraphs[i].second) + (i + 1 < paragraphs.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    std::int32_t start = 0;
    for (const auto& [element, content] : paragraphs) {
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start), true,
                            false);
        start += static_cast<std::int32_t>(std::string(content).size()) + 1;
    }
    script.RebuildSceneList();
}

std::string TextOf(const MQSPText& text)
{
    return text.GetText(MQDocumentRangeSpec(), false, false).str();
}

std::size_t OffsetOf(const std::uint8_t* data, std::size_t size, std::size_t length)
{
    const std::size_t value = size >= 4 ? (std::size_t(data[2]) << 8 | data[3]) : 0;
    return length == 0 ? 0 : value % length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    StartFuzzTextEngine();
    static const bool dialogs = (MQTestDialogFactory::Install(), true);
    (void)dialogs;
    MQMemoryClipboard& board = Board();
    board.Clear(0);

    MQUndoMgr undo;
    {
        MQScript script(&undo);
        script.GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
        Fill(script);
        MQScript::SceneList copied;
        for (std::int32_t i = 0; i < script.GetSceneCount(); ++i) {
            if ((data[0] >> i) & 1)
                copied.push_back(script.GetSceneHeading(i));
        }
        script.CopyScenes(copied);
        std::string& bytes = board.mBoards[0][MQSceneCopyScrap::ClipboardType().GetText()];
        const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
        switch (data[1] % 4) {
        case 0: bytes = rest; break;
        case 1: bytes = bytes.substr(0, OffsetOf(data, size, bytes.size())); break;
        case 2:
            if (size >= 8 && bytes.size() >= 4)
                bytes.replace(OffsetOf(data, size, bytes.size() - 3), 4, reinterpret_cast<const char*>(data + 4), 4);
            break;
        default: bytes += rest; break;
        }
        undo.Clear();
        const std::string before = TextOf(script.GetText());
        const std::int32_t scenes = script.GetSceneCount();
        std::unique_ptr<MQSceneCopyScrap> scrap;
        try {
            scrap = MQSceneCopyScrap::ReadFromClipboard();
            if (!scrap || !script.PasteScenesFromClipboard(0))
                return 0;
        } catch (const MQException&) {
            if (TextOf(script.GetText()) != before || undo.GetUndoCount() != 0)
                std::abort();
            return 0;
        }
        script.UpdateSceneList();
        std::int32_t texts = 0;
        for (const auto& [index, scene] : scrap->GetScenes())
            texts += scene.text && scene.text->GetContent() && scene.text->GetContent()->GetTextLength() > 0;
        if (script.GetSceneCount() > scenes + scrap->GetSceneCount() || undo.GetUndoCount() != 1 ||
            (texts > 0 && TextOf(script.GetText()) == before))
            std::abort();
        // What was taken writes and reads back as the same scenes.
        MQClipboard::PutObject(MQSceneCopyScrap::ClipboardType(), *scrap, 0);
        const std::unique_ptr<MQSceneCopyScrap> again = MQSceneCopyScrap::ReadFromClipboard();
        if (!again || again->GetSourceSceneIndexes() != scrap->GetSourceSceneIndexes() ||
            again->GetSourceScriptId() != scrap->GetSourceScriptId())
            std::abort();
        undo.Clear();
    }
    return 0;
}
