// The scene around a paragraph, resolved lazily against a script text: from
// the heading before it (or the text's start) to the next heading (or the
// text's end). With end markers the scene also stops before a paragraph of
// the user elements "End of Scene", "End of Act" and "End of cold Opening",
// and leaves out the blanks it ends in.
#pragma once

#include "TelaText/Common/MQRangeSpec.h"

class MQSceneRangeSpec : public MQNestedRangeSpec {
public:
    MQSceneRangeSpec() = default;
    MQSceneRangeSpec(const MQRangeSpec& paragraph, bool useEndMarkers)
        : MQNestedRangeSpec(paragraph), mUseEndMarkers(useEndMarkers)
    {
    }
    // Only a script text knows its scenes: any other accessor is a caller's
    // mistake and raises MQAssert.
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    bool mUseEndMarkers = false;
};
