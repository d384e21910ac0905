/*
 * Saves and restores how a text is viewed, turning its zoom scale into one of nine percent steps
 * and back. Both conversions go up one table and let the last row whose lower bound is reached
 * win, so the rows have to stay in rising order. Reading applies zoom, selection and invisibles in
 * turn, or defaults for all three when the section is absent.
 */
#include "Common/XMLFormat/MQXMLTextStateNode.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <algorithm>
#include <array>

namespace {

struct ZoomStep {
    int percent;
    std::int32_t scale;
    // The lowest scale written as this step.
    std::int32_t writtenFrom;
    // The lowest percentage read as this step.
    int readFrom;
    int command;
};

// A row's own scale and percentage lie inside its own bands, so a step survives writing and
// reading: 1285 is written as 125, and 125 is read as 1285. The zeros in the first row cover what
// lies below the second.
constexpr std::array<ZoomStep, 9> kZoomSteps{{
    {75, 714, 0, 0, 13121},
    {90, 857, 785, 80, 13122},
    {100, 1000, 928, 94, 13123},
    {125, 1285, 1142, 115, 13124},
    {150, 1571, 1428, 143, 13125},
    {175, 1857, 1661, 167, 13126},
    {200, 2000, 1875, 189, 13127},
    {250, 2429, 2250, 226, 13128},
    {300, 2857, 2625, 264, 13129},
}};

constexpr std::int32_t kUnscaled = 1000;

} // namespace

int ScaleToZoomLevel(std::int32_t scale)
{
    // A scale of 1100 reaches 928 but not 1142 and so gives 100; from 2625 upwards the result is
    // 300.
    int percent = kZoomSteps.front().percent;
    for (const ZoomStep& step : kZoomSteps)
        if (scale >= step.writtenFrom)
            percent = step.percent;
    return percent;
}

std::int32_t ZoomLevelToScale(int percent)
{
    // 110 reaches 94 but not 115 and so gives 1000. Starting from the first row gives negative
    // percentages a result too.
    std::int32_t scale = kZoomSteps.front().scale;
    for (const ZoomStep& step : kZoomSteps)
        if (percent >= step.readFrom)
            scale = step.scale;
    return scale;
}

std::int32_t ZoomCommandToScale(int command)
{
    for (const ZoomStep& step : kZoomSteps)
        if (step.command == command)
            return step.scale;
    return 0;
}

void MQXMLTextStateNode::Write()
{
    const MQRange selection = mText.SelectionRange();
    MQXMLNewNode node(mXML, "TextState");
    node.SetIntAttribute("Scaling", ScaleToZoomLevel(mText.GetZoom()));
    node.SetAttribute("Selection", MQString(FormatXMLIntPair(selection.start, selection.end)));
    node.SetAttribute("ShowInvisibles", MQString(FormatXMLBool(mText.IsShowInvisibles())));
}

void MQXMLTextStateNode::Read()
{
    MQXMLReadNode node(mXML, "TextState");
    if (!node.Exists()) {
        mText.SetZoom(kUnscaled);
        mText.SetSelection(MQRangeSpec(0), 0);
        mText.SetShowInvisibles(false);
        return;
    }
    const int scaling = mXML.GetIntAttribute("Scaling");
    // Without the test for -1, the table would turn that value into its lowest scale, 714.
    mText.SetZoom(scaling == -1 ? kUnscaled : ZoomLevelToScale(scaling));

    // A file may name any offsets: they are kept within the text.
    const MQGenericPoint<int> pair = ParseXMLIntPair(mXML.GetAttribute("Selection").str());
    const std::int32_t length = mText.GetTextLength();
    // The start is clamped first because it is the lower bound for the end. In a text of 100, the
    // pair 80, 20 becomes a caret at 80, and 150, 200 a caret at 100.
    const std::int32_t start = std::clamp(pair.x, 0, length);
    const std::int32_t end = std::clamp(pair.y, start, length);
    // Setting it posts "Selection Changed" with the text as subject.
    mText.SetSelection(MQRangeSpec(start, end), 0);

    mText.SetShowInvisibles(mXML.GetAttribute("ShowInvisibles").str() == "Yes");
}
