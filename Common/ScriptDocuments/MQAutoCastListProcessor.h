// Keeps every "Cast List" paragraph equal to the cast of its scene, such
// as "(JOHN, MARY)", in the background: twice a second, up to 20,000
// characters a tick, for the scenes edits and notifications queued.
#pragma once

#include "TelaText/Common/MQTextProcessor.h"

#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class MQScript;

// Posted with the script as subject when a scene's cast or notes changed.
inline constexpr const char* kMQScenePropertiesChanged = "scene properties changed";

class MQAutoCastListProcessor : public MQTextProcessor, public MQObserver {
public:
    // Not owned; the script owns the processor and outlives it.
    explicit MQAutoCastListProcessor(MQScript& script);
    ~MQAutoCastListProcessor() override;

    // A scene's properties or an element change at the selection queue
    // that scene; a new sort order queues everything.
    void Notify(const MQNotification& notification) override;
    // Widened to whole scenes; kept only when they hold a cast list.
    void AddRange(const MQRange& range, bool priority) override;
    bool HasPendingWork() const override;
    // Only while the text is active and the scene list is current.
    void ProcessStep(std::int32_t budget) override;

    // The first cast list paragraph from the range's start up to its end; -1 for none.
    std::int32_t FindCastListParagraph(const MQRange& range) const;
    // "(" + the scene's cast joined by ", " + ")"; empty without a cast.
    std::string BuildCastListText(std::int32_t castListOffset);
    // Rewrites the paragraph unless it already says that, letter case aside.
    void UpdateCastListParagraph(std::int32_t offset, const std::string& text);

protected:
    void ProcessRange(MQRange& range, std::vector<MQRange>& redo) override;
    // Only text in a cue, a heading or a cast list paragraph (or a deletion,
    // which may have taken one) can change a cast list.
    bool IsEditOfInterest(std::int32_t offset, std::int32_t delta) const override;

private:
    MQScript& mScript;
    bool mChanged = false;
    bool mStepping = false;
};
