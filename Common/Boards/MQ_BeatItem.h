// A beat's display item on the beat board: a box with its title, its page
// goal with a label, and its body.
#pragma once

#include "Common/Boards/MQItem.h"

class MQ_BeatItem : public MQItem {
public:
    static constexpr std::int32_t kRegistryIndex = 0;

    MQ_BeatItem();
    ~MQ_BeatItem() override;

    std::int32_t GetBorderWidth() const override { return 1; }
    // Blue while selected.
    MQColor GetBorderColor() const override;
    bool IsLassoSelectable() const override { return true; }
    // For the current rectangle.
    MQControlSpecs& GetControlSpecs() override;
    // The box in its colour, framed, with the title above the whole body.
    void DrawPopup(MQGraphics& graphics) override;

    // The page goal as the box shows it: the stored page rounded (halves away
    // from zero) plus one; a negative goal shows nothing.
    static MQString FormatPageNumber(const MQString& text);

protected:
    // A box of another kind laid out alike: its cue banner for the title,
    // the top of its body and the usage event its popup reports (none when
    // empty).
    MQ_BeatItem(std::int32_t registryIndex, const char* titleCue, int bodyTop, const char* previewEvent);

private:
    const char* mTitleCue = "Beat Title";
    int mBodyTop = 23;
    const char* mPreviewEvent = "PreviewBeat";
};
