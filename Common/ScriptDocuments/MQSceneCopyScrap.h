// The scene panes' clipboard form of whole scenes: each scene's text as a
// script scrap, with the data its heading carried (title, summary, colour,
// cast, goal), keyed by the scene's index in the script it came from, and
// the id of that script, so that a drop within one script can be a move.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class MQScript;
class MQTelaText;
struct MQSceneRef;

class MQSceneCopyScrap : public MQStreamObject {
public:
    struct Scene {
        std::shared_ptr<MQSPScrapText> text;
        MQSPParagraphRun heading;
    };
    // Ascending scene index: the paste order.
    using SceneMap = std::map<std::int32_t, Scene>;

    // The clipboard type of scene scraps, "SCNE".
    static const MQFourCharCode& ClipboardType();

    // No scenes, source id -1.
    MQSceneCopyScrap() = default;
    // The listed scenes in any order; a scene listed twice is copied once.
    // The script's text selection is as it was afterwards.
    MQSceneCopyScrap(MQScript& script, const std::vector<MQSceneRef>& scenes);
    ~MQSceneCopyScrap() override;

    // The count, each scene's index with its scrap and heading records, the
    // source id. A negative count, one the bytes cannot hold, an index seen
    // twice or a record cut short raise "Corrupted file".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const SceneMap& GetScenes() const { return mScenes; }
    std::int32_t GetSceneCount() const { return static_cast<std::int32_t>(mScenes.size()); }
    std::set<std::int32_t> GetSourceSceneIndexes() const;
    std::int32_t GetSourceScriptId() const { return mSourceScriptId; }
    // The stored id is the script's. Anyone can write the id into bytes:
    // a move also needs the caller to know the drag is its own.
    bool IsFromScript(const MQScript& script) const;

    // Whether the scenes may go before scene index of a script with that
    // many scenes. Within the same script (sameScript: the drag began in
    // this process from this script) a drop onto or right after the
    // scenes themselves is refused.
    bool CanPasteAt(const MQScript& script, std::int32_t sceneCount, std::uint32_t index, bool sameScript) const;

    // Inserts the scenes before scene index of the script; an index equal to
    // the scene count appends after the last scene. No scenes, no change.
    void PasteInto(MQScript& script, std::int32_t index);

    // The scenes' texts one after the other, taken out of the scrap, which
    // is left with their headings only; null without scenes.
    std::unique_ptr<MQTelaText> TakeJoinedText();

    // The scenes on the general pasteboard; null when there are none. A
    // damaged scrap raises "Corrupted file" before anything is pasted.
    static std::unique_ptr<MQSceneCopyScrap> ReadFromClipboard();

private:
    SceneMap mScenes;
    std::int32_t mSourceScriptId = -1;
};
