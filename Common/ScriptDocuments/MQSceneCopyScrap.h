// The scene panes' clipboard form of whole scenes: each scene's text as a
// script scrap, with the data its heading carried (title, summary, colour,
// cast, goal), so that pasted scenes come back as they were copied.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQScript;
class MQTelaText;
struct MQSceneRef;

class MQSceneCopyScrap : public MQStreamObject {
public:
    struct Scene {
        std::unique_ptr<MQSPScrapText> text;
        MQSPParagraphRun heading;
    };

    // The clipboard type of scene scraps.
    static const MQFourCharCode& ClipboardType();

    MQSceneCopyScrap() = default;
    // The scenes in the order given; empty handles are passed over.
    MQSceneCopyScrap(MQScript& script, const std::vector<MQSceneRef>& scenes);
    ~MQSceneCopyScrap() override;

    // A count is checked against the bytes left before anything is made;
    // a damaged record raises "Corrupted file".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const std::vector<Scene>& GetScenes() const { return mScenes; }
    std::int32_t GetSceneCount() const { return static_cast<std::int32_t>(mScenes.size()); }

    // Inserts the scenes before scene index of the script, after the last
    // scene (or at the end of the text) when the index is past it.
    void PasteInto(MQScript& script, std::int32_t index);

    // The scenes' texts one after the other, taken out of the scrap, which
    // is left with their headings only; null without scenes.
    std::unique_ptr<MQTelaText> TakeJoinedText();

    // The scenes on the general pasteboard; null when there are none. A
    // damaged scrap raises "Corrupted file" before anything is pasted.
    static std::unique_ptr<MQSceneCopyScrap> ReadFromClipboard();

private:
    std::vector<Scene> mScenes;
};
