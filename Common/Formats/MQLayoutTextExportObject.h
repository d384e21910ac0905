// Text that keeps the look of the laid-out pages: one line for every
// display line, indented with spaces at ten columns to the inch, blank lines
// for paragraph spacing; for script-based editing also a form feed and the
// page header at each new page and scene numbers at the margins. UTF-8.
#pragma once

#include "Common/Formats/MQExportObject.h"

#include "TelaText/Common/MQParagraphDesc.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MQOTextStream;
class TeLineBoundsFinder;

class MQLayoutTextExportObjectBase : public MQExportObject {
public:
    // Header lines end in this column.
    static constexpr int kHeaderColumn = 70;

    MQLayoutTextExportObjectBase(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                                 const MQString& outputName, bool pageHeaders, bool sceneNumbers,
                                 MQMemObject* memory = nullptr);

    // Counts characters; a step writes the display lines of about a chunk
    // of characters.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;

    MQOTextStream& GetOutputStream() const;

    // Whole points to columns of ten to the inch, truncated.
    static int Columns(int points);

protected:
    // Where a finished line's bytes go; a format may rewrite them. The
    // step's lines go out together at its end, through LineOutput.
    virtual void WriteLineBytes(const std::string& bytes);
    std::string& LineOutput() { return mLineOutput; }
    // The number ends five columns before the text when there is room,
    // directly before it otherwise; indent is what is left to write.
    void WriteLeftSceneNumber(int& indent, std::int32_t position);
    // The number ends in the column of the right location.
    void WriteRightSceneNumber(std::int32_t position, int column);

private:
    // What every line of the paragraph being written shares, read at its
    // first line: a long script has many more lines than paragraphs.
    struct Paragraph {
        std::int32_t start = 0;
        std::int32_t end = -1; // without the closing CR
        std::int32_t spacing = 0;
        std::int32_t spaceBefore = 0;
        // Where its lines start, in points from the page's left, when its
        // lines are flush left: the first line and the others.
        bool flushLeft = false;
        std::int32_t firstLeft = 0;
        std::int32_t left = 0;
        // Case styles applied, quotes straight; empty unless it has exactly
        // one character for each of the paragraph's.
        std::string text;
        bool textFits = false;
    };

    // One display line: false past the text's end.
    bool TakeLine(int* progress, const TeLineBoundsFinder* lines);
    void ReadParagraph(std::int32_t position);
    // The paragraph's text as StraightText reads it, from the text read
    // whole when the paragraph holds neither an embedded object nor a NUL.
    std::string ParagraphText(const MQRange& range);
    MQRange LineAt(std::int32_t position, std::int32_t length, const TeLineBoundsFinder& lines) const;
    std::string LineText(std::int32_t from, std::int32_t to) const;
    // Output collects a line at a time and goes out with its line end.
    void WriteSpaces(int count);
    void WriteText(const std::string& text);
    void WriteLineEnd();
    void Flush();
    void WritePageHeader(std::int32_t page);

    bool mPageHeaders;
    bool mSceneNumbers;
    MQRect mPageRect;
    // The text as a script, or null: asked at every paragraph.
    MQSPText* mScript;
    std::int32_t mLastPage = -1;
    Paragraph mParagraph;
    // The text's bytes as they stand, for finding paragraph ends.
    std::string mBytes;
    // The whole text with its case styles, read once, and the runs that
    // hold embedded objects (their brackets are stripped paragraph by
    // paragraph); an empty text when the whole reading stopped at a NUL.
    std::string mCaseText;
    bool mCaseTextRead = false;
    std::vector<MQRange> mEmbedRuns;
    // Paragraph formats by their record (-1: the last paragraph of more
    // than one): reading one walks the paragraph's runs.
    std::map<std::int32_t, MQParagraphDesc> mFormats;
    // The style sheet of each style record away from the caret.
    std::map<std::int32_t, std::int32_t> mStyleSheets;
    std::string mLineOutput;
    // Characters a step writes, roughly.
    static constexpr std::int32_t kChunk = 1024;
    std::string mPending;
    // Blank lines of a space before, by the style its line height comes
    // from and the points: measuring a line height costs more than the
    // rest of a paragraph.
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> mSpaceBeforeLines;
};

class MQLayoutTextExportObject : public MQLayoutTextExportObjectBase {
public:
    // Script-based editing turns both page headers and scene numbers on.
    MQLayoutTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                             const MQString& outputName, bool scriptBasedEditing, MQMemObject* memory = nullptr);
};
