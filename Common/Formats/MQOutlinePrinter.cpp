// The outline printer over the scene printer.
#include "Common/Formats/MQOutlinePrinter.h"

#include "Common/Formats/MQOutlineRow.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"

#include <algorithm>
#include <iterator>
#include <memory>

MQOutlinePrinter::MQOutlinePrinter(const MQPrintSpec& spec, const MQString& jobName, MQScript& script,
                                   const std::vector<std::int32_t>& selectedScenes, bool showField1,
                                   bool showField3, bool showField2, std::int32_t rowHeight)
    : MQScenePrinter(spec, jobName, script, selectedScenes), mRowHeight(rowHeight), mShowField1(showField1),
      mShowField2(showField2), mShowField3(showField3)
{
}

MQFontSpec MQOutlinePrinter::RowFont() const
{
    const MQElement* action = GetScript().GetElements().GetActionElement();
    return action != nullptr ? action->GetFontSpec() : MQFontSpec();
}

std::int32_t MQOutlinePrinter::GetItemsPerPage()
{
    // Counted also before a page is printed, so measured off the page.
    const std::unique_ptr<MQGraphics> graphics =
        MQGraphicsFactory::GetInstance() != nullptr ? MQGraphics::CreateMeasuringGraphics() : nullptr;
    if (graphics == nullptr)
        return 1;
    const std::int32_t height = GetContentRect(*graphics).size.height;
    return std::max(height / std::max(mRowHeight, 1), 1);
}

void MQOutlinePrinter::PreparePage(MQGraphics& graphics)
{
    if (GetScript().GetSceneCount() == 0)
        return;
    const MQOutlineRow row(*GetScript().GetSceneListBegin(), MQRect(0, 0, 1, 0), RowFont(), mShowField1,
                           mShowField2, mShowField3);
    mRowHeight = row.GetRowHeight(graphics);
}

void MQOutlinePrinter::DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position)
{
    if (sceneIndex < 0 || sceneIndex >= GetScript().GetSceneCount())
        return;
    auto scene = GetScript().GetSceneListBegin();
    std::advance(scene, sceneIndex);
    const MQRect area = GetPageArea();
    const std::int32_t top = area.origin.y + GetHeaderHeight(graphics) + position * mRowHeight;
    const MQOutlineRow row(*scene, MQRect(area.origin.x, top, area.size.width, mRowHeight), RowFont(), mShowField1,
                           mShowField2, mShowField3);
    row.Draw(graphics);
}

MQString MQOutlinePrinter::GetJobTitle() { return MQString(kJobTitle); }
