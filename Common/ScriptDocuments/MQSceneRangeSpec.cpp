/*
 * Finds the scene around a nested range in two stages. Resolve first walks back by paragraphs to a
 * scene heading, then lets MQSceneRef find the scene's end. With end markers on, it walks forward
 * again to cut the scene at a marker and trim its tail.
 */
#include "Common/ScriptDocuments/MQSceneRangeSpec.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQException.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Compared exactly, letter case included.
constexpr std::array<std::string_view, 3> kEndMarkerNames = {"End of Scene", "End of Act", "End of cold Opening"};

bool IsEndMarker(const MQElement& element)
{
    if (element.GetType() != MQElement::kUserDefinedType)
        return false;
    const std::string& name = element.GetName();
    return std::find(kEndMarkerNames.begin(), kEndMarkerNames.end(), name) != kEndMarkerNames.end();
}

bool IsTrailingBlank(signed char c)
{
    return c == '\t' || c == '\r' || c == ' ';
}

std::int32_t ElementTypeOfParagraph(const MQSPText& text, std::int32_t start)
{
    return text.GetElementTypeAt(MQRangeSpec(start));
}

} // namespace

MQRange MQSceneRangeSpec::Resolve(const MQRangeSpecAccessor& accessor) const
{
    const auto* text = dynamic_cast<const MQSPText*>(&accessor);
    MQ_ASSERT(text != nullptr);
    const std::int32_t length = text->GetTextLength();
    const std::int32_t at = std::clamp(ResolveInner(accessor).start, 0, length);

    std::int32_t start = text->ParagraphRangeAt(at).start;
    // start - 1 lies in the paragraph before, so each turn moves back one paragraph; without a
    // heading the walk stops at 0.
    while (start > 0 && ElementTypeOfParagraph(*text, start) != MQElement::kSceneHeadingType)
        start = text->ParagraphRangeAt(start - 1).start;

    // The scene handle finds the next heading from the start's paragraph.
    MQRange scene = MQSceneRef{start, const_cast<MQSPText*>(text)}.GetRange();
    scene.start = start;
    if (!mUseEndMarkers)
        return scene;

    for (std::int32_t p = scene.start; p < scene.end;) {
        const MQRange paragraph = text->ParagraphRangeAt(p);
        // The scene's first paragraph is exempt, or a marker there would leave the scene empty.
        if (p > scene.start && IsEndMarker(text->GetElementAt(MQRangeSpec(p)))) {
            scene.end = p;
            break;
        }
        // A paragraph that does not advance would keep the loop running for ever.
        if (paragraph.end <= p)
            break;
        p = paragraph.end;
    }
    // Stops at the scene's start, so a scene of blanks becomes an empty range.
    while (scene.end > scene.start && IsTrailingBlank(text->CharAt(scene.end - 1)))
        --scene.end;
    return scene;
}

std::unique_ptr<MQRangeSpec> MQSceneRangeSpec::NewEmpty() const
{
    return std::make_unique<MQSceneRangeSpec>();
}

// The target must be an MQSceneRangeSpec, as NewEmpty makes it; the cast is unchecked.
void MQSceneRangeSpec::CopyInto(MQRangeSpec& target) const
{
    MQNestedRangeSpec::CopyInto(target);
    static_cast<MQSceneRangeSpec&>(target).mUseEndMarkers = mUseEndMarkers;
}
