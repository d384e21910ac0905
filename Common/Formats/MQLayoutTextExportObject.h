// Text that keeps the look of the laid-out pages: one line for every
// display line, indented with spaces at ten columns to the inch, blank lines
// for paragraph spacing; for script-based editing also a form feed and the
// page header at each new page and scene numbers at the margins. UTF-8.
#pragma once

#include "Common/Formats/MQExportObject.h"
#include "Common/Formats/MQHeldRuns.h"

#include "TelaText/Common/MQParagraphDesc.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MQOTextStream;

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
    // Where the text of a line goes, in the step's output; a format may
    // rewrite it. Spaces and line ends go in as they are. The step's lines
    // go out together at its end.
    virtual void AppendLineText(std::string& out, std::string_view text);
    // The text in the stream's encoding: a UTF-8 stream gets bytes converted
    // in the step's output, not again when they go out.
    void AppendEncoded(std::string& out, std::string_view text) const;
    // The number ends five columns before the text when there is room,
    // directly before it otherwise; indent is what is left to write.
    void WriteLeftSceneNumber(int& indent, const std::string& number);
    // The number ends in the column of the right location.
    void WriteRightSceneNumber(const std::string& number, int column);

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
        // one character for each of the paragraph's. Mostly a view of the
        // whole text read once; otherwise of ownText.
        std::string_view text;
        std::string ownText;
        bool textFits = false;
    };

    // One display line: false past the text's end.
    bool TakeLine(int* progress, const TeLineBoundsFinder* lines);
    void ReadParagraph(std::int32_t position);
    // The paragraph's text as StraightText reads it, from the text read
    // whole when the paragraph holds neither an embedded object nor a NUL.
    std::string_view ParagraphText(const MQRange& range);
    MQRange LineAt(std::int32_t position, std::int32_t length, const TeLineBoundsFinder& lines);
    // A view of the paragraph's text, or of mLineText read for the line.
    std::string_view LineText(std::int32_t from, std::int32_t to);
    void WriteSpaces(int count);
    void WriteText(std::string_view text);
    void WriteLineEnd();
    void WritePageHeader(std::int32_t page);

    bool mPageHeaders;
    bool mSceneNumbers;
    MQRect mPageRect;
    // The text as a script, or null: asked at every paragraph.
    MQSPText* mScript;
    std::int32_t mLastPage = -1;
    Paragraph mParagraph;
    std::string mLineText;
    // The paragraph and style runs the walk stands in; like the texts read
    // whole, they hold while the export runs.
    MQHeldRuns mParRuns;
    MQHeldRuns mStyleRuns;
    // The selection, read once a step: the text does not change meanwhile.
    MQRange mSelection;
    bool mSelectionRead = false;
    // The text's bytes as they stand, for finding paragraph ends.
    std::string mBytes;
    // The whole text with its case styles and straight quotes, read once,
    // and the runs that hold embedded objects (their brackets are stripped
    // paragraph by paragraph); an empty text when the whole reading stopped
    // at a NUL.
    std::string mCaseText;
    bool mCaseTextRead = false;
    std::vector<MQRange> mEmbedRuns;
    // Paragraph formats by their record (-1: the last paragraph of more
    // than one): reading one walks the paragraph's runs.
    std::map<std::int32_t, MQParagraphDesc> mFormats;
    // The style sheet of each style record away from the caret.
    std::map<std::int32_t, std::int32_t> mStyleSheets;
    std::string mLineOutput;
    bool mUtf8 = false;
    // Display lines of the step found ahead, from the first the step may
    // still ask for: most lines are found without a look-up of their own.
    std::vector<TeLineBoundsFinder::Line> mLines;
    std::size_t mNextLine = 0;
    // Characters a step writes, roughly.
    static constexpr std::int32_t kChunk = 1024;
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
