// The outline printer over the scene printer.
#include "Common/Formats/MQOutlinePrinter.h"

#include "Common/ScenePanes/MQOutlineRow.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"

#include <algorithm>
#include <memory>

// The third show-field flag comes before the second in the parameters. All three are plain bools,
// so a swapped call still compiles: passing true, false, true shows fields 1 and 2.
MQOutlinePrinter::MQOutlinePrinter(const MQPrintSpec& spec, const MQString& jobName, MQScript& script,
                                   const std::vector<std::int32_t>& selectedScenes, bool showField1,
                                   bool showField3, bool showField2, std::int32_t rowHeight)
    : MQScenePrinter(spec, jobName, script, selectedScenes), mRowHeight(rowHeight), mShowField1(showField1),
      mShowField2(showField2), mShowField3(showField3)
{
}

// Measuring and drawing both get their font here through MakeRow, so row height and drawn text
// agree. A script without an Action element falls back to a default MQFontSpec.
MQFontSpec MQOutlinePrinter::RowFont() const
{
    const MQElement* action = GetScript().GetElements().GetActionElement();
    return action != nullptr ? action->GetFontSpec() : MQFontSpec();
}

MQOutlineRow MQOutlinePrinter::MakeRow(const MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t width,
                                       std::int32_t top, std::int32_t left) const
{
    // On paper no row is active, current or selected.
    return MQOutlineRow(sceneIndex, width, &GetScript(), graphics, RowFont(), false, false, false, mShowField1,
                        mShowField2, mShowField3, top, left);
}

std::int32_t MQOutlinePrinter::GetItemsPerPage()
{
    // Counted also before a page is printed, so measured off the page.
    const std::unique_ptr<MQGraphics> graphics =
        MQGraphicsFactory::GetInstance() != nullptr ? MQGraphics::CreateMeasuringGraphics() : nullptr;
    // With nothing to measure by, one row a page is assumed.
    if (graphics == nullptr)
        return 1;
    const std::int32_t height = GetContentRect(*graphics).size.height;
    // Division drops the partial row: a height of 648 with rows of 50 gives 12. The inner max
    // keeps a row height of 0 from dividing by zero.
    return std::max(height / std::max(mRowHeight, 1), 1);
}

void MQOutlinePrinter::PreparePage(MQGraphics& graphics)
{
    if (GetScript().GetSceneCount() == 0)
        return;
    // Scene 0 stands for every row: its height spaces all rows that DrawItem places and changes
    // what GetItemsPerPage returns from here on. With no scenes the earlier height stays.
    mRowHeight = MakeRow(graphics, 0, 1, 0, 0).GetRowHeight();
}

void MQOutlinePrinter::DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position)
{
    if (sceneIndex < 0 || sceneIndex >= GetScript().GetSceneCount())
        return;
    const MQRect area = GetPageArea();
    // The position counts rows on this page from 0, apart from the scene index. A page area
    // starting at 36, a header of 24 and rows of 50 put position 2 at 36 + 24 + 100 = 160.
    const std::int32_t top = area.origin.y + GetHeaderHeight(graphics) + position * mRowHeight;
    MakeRow(graphics, sceneIndex, area.size.width, top, area.origin.x).Draw();
}

MQString MQOutlinePrinter::GetJobTitle() { return MQString(kJobTitle); }
