// Text that keeps the look of the laid-out pages: one line for every
// display line, indented with spaces at ten columns to the inch, blank lines
// for paragraph spacing; for script-based editing also a form feed and the
// page header at each new page and scene numbers at the margins. UTF-8.
#pragma once

#include "Common/Formats/MQExportObject.h"

#include "Common/Foundation/MQGenericRect.h"

class MQOTextStream;

class MQLayoutTextExportObjectBase : public MQExportObject {
public:
    // Header lines end in this column.
    static constexpr int kHeaderColumn = 70;

    MQLayoutTextExportObjectBase(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                 const MQString& outputName, bool pageHeaders, bool sceneNumbers,
                                 MQMemObject* memory = nullptr);

    // Counts characters; a step writes one display line.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;

    MQOTextStream& GetOutputStream() const;

    // Whole points to columns of ten to the inch, truncated.
    static int Columns(int points);

protected:
    // The number ends five columns before the text when there is room,
    // directly before it otherwise; indent is what is left to write.
    void WriteLeftSceneNumber(int& indent, std::int32_t position);
    // The number ends in the column of the right location.
    void WriteRightSceneNumber(std::int32_t position, int column);

private:
    void WriteSpaces(int count);
    void WriteText(const std::string& text);
    void WriteLineEnd();
    void WritePageHeader(std::int32_t page);

    bool mPageHeaders;
    bool mSceneNumbers;
    MQRect mPageRect;
    std::int32_t mLastPage = -1;
};

class MQLayoutTextExportObject : public MQLayoutTextExportObjectBase {
public:
    // Script-based editing turns both page headers and scene numbers on.
    MQLayoutTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                             const MQString& outputName, bool scriptBasedEditing, MQMemObject* memory = nullptr);
};
