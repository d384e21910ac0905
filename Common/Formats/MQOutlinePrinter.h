// Prints the outline of a script: its scenes as rows, as many whole rows to
// a page as fit under the page header, measured on every page.
#pragma once

#include "Common/ScriptDocuments/MQScenePrinter.h"

#include <cstdint>
#include <vector>

class MQOutlineRow;

class MQOutlinePrinter : public MQScenePrinter {
public:
    static constexpr const char* kJobTitle = "Marrowquill Outline";

    // The pane passes its first, third and second show-field flags in that
    // order, and its row height, which counts the pages until the first is
    // prepared.
    MQOutlinePrinter(const MQPrintSpec& spec, const MQString& jobName, MQScript& script,
                     const std::vector<std::int32_t>& selectedScenes, bool showField1, bool showField3,
                     bool showField2, std::int32_t rowHeight);

    std::int32_t GetRowHeight() const { return mRowHeight; }

protected:
    // Whole rows that fit; at least one, so that a page always shows a row
    // and the page count never divides by nothing.
    std::int32_t GetItemsPerPage() override;
    void PreparePage(MQGraphics& graphics) override;
    void DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position) override;
    MQString GetJobTitle() override;

private:
    MQFontSpec RowFont() const;
    // Show fields 1, 2 and 3 are the row's title, summary and action.
    MQOutlineRow MakeRow(const MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t width, std::int32_t top,
                         std::int32_t left) const;

    std::int32_t mRowHeight;
    bool mShowField1;
    bool mShowField2;
    bool mShowField3;
};
