// Opens a plain text as a script: each line's element is guessed from its
// shape, its neighbours and the layout of the whole file, page artefacts
// (numbers, MORE, CONTINUED) are dropped, leading scene numbers go to the
// scene numbering and hard-wrapped lines join into paragraphs. The file is
// read three times: a scan, a statistics pass that classifies every line
// to learn the layout, and the insertion.
#pragma once

#include "Common/Formats/MQImportObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MQITextStream;
class MQSPText;

class MQTextImportObject : public MQImportObject {
public:
    struct LineInfo {
        // Trimmed, a taken scene number removed.
        std::string text;
        std::int32_t indent = 0;
        std::int32_t words = 0;
        // No lower-case letter before a trailing parenthetical.
        bool capitals = true;
        bool hasOpenParen = false;
        bool startsWithParen = false;
        bool hasCloseParen = false;
        bool endsWithParen = false;
        bool endsSentence = false;
        // A letter first and an upper-case letter last.
        bool nameShaped = false;
        bool endsInCapital = false;
        bool startsWithDigit = false;
        bool numberedAtBothEnds = false;
        std::string sceneNumber;
        std::int32_t blankLinesBefore = 0;
        std::int32_t element = 0;

        // Starts with "(" and has no ")" or ends with one.
        bool OpensParenthetical() const;
    };

    enum class Length { kUndecided, kClose, kShorter, kLonger };

    // Lines longer than this (white space at the start aside) mean the file
    // is not hard-wrapped.
    static constexpr std::int32_t kShortLineLimit = 91;
    static constexpr std::int32_t kShortDialogueLimit = 60;
    // From this share of blank lines on, Action paragraphs one blank line
    // apart are one paragraph (a double-spaced file).
    static constexpr std::int32_t kDoubleSpacedPercent = 40;

    MQTextImportObject(MQSPText* target, MQITextStream* input, const MQString& fileName);
    ~MQTextImportObject() override;

    bool TakeStep(int* progress) override;
    // Twice the stream size.
    int GetTotalSteps() override;

    void AnalyseLine(LineInfo& line, const std::string& raw, std::int32_t blankLinesBefore) const;
    bool IsPageArtefact(const LineInfo& line) const;
    // Sets the current line's element; true when the rule was sure.
    bool ClassifyLine(LineInfo& current, const LineInfo& next, const LineInfo& previous);
    Length CompareLength(std::int32_t length, std::int32_t element) const;
    // The element lines of that indent were found to be, or 0.
    std::int32_t IndentElement(std::int32_t indent) const;

    bool HasShortLines() const { return mShortLines; }
    bool HasShortDialogue() const { return mShortDialogue; }
    bool IsActionInCapitals() const { return mActionInCapitals; }
    bool IsDialogueDoubleSpaced() const { return mDialogueDoubleSpaced; }
    bool IsMultiCamera() const { return mMultiCamera; }
    std::int32_t GetBlankLinePercent() const { return mBlankPercent; }

    // Off, every paragraph takes its element on its own: the reference the
    // tests compare collected writing with. On by default.
    static void SetCollecting(bool collecting);

private:
    struct IndentEntry {
        std::int32_t count = 0;
        std::int32_t indent = 0;
        std::int32_t element = 0;
    };
    struct LengthEntry {
        std::int32_t count = 0;
        std::int32_t total = 0;
        std::int32_t longest = 0;
        std::int32_t average = 0;
    };
    // One paragraph of the insertion, written to the text at the end in
    // one insertion.
    struct Paragraph {
        std::string text;
        std::int32_t element = 0;
        std::string sceneNumber;
    };

    MQSPText& Script() const;
    MQITextStream& Input() const;
    bool IsDelimiter(char c) const { return mDelimiters[static_cast<unsigned char>(c)]; }
    // The next line read with the counting reader; its blank lines before
    // are the count the line before reported.
    std::string ReadCounted(std::int32_t& blankLinesBefore);
    // Reads the next non-empty line into the record; the raw line is empty
    // when the stream ended first.
    void ReadNext(LineInfo& line, std::string& raw);
    void ScanStep();
    void StatisticsStep();
    void InsertionStep();
    void CountStatistics(bool confident, const LineInfo& current, const LineInfo& previous);
    void FinishStatistics();
    void InsertLine(const LineInfo& line, const std::string& raw, bool continuation);
    void WriteParagraphs();
    void WriteParagraphsAlone();
    void WriteParagraphsCollected();
    static std::int32_t ElementOf(const Paragraph& paragraph);
    void Shift();

    std::array<bool, 256> mDelimiters{};
    LineInfo mPrevious;
    LineInfo mCurrent;
    LineInfo mNext;
    std::string mCurrentRaw;
    std::string mNextRaw;

    std::int32_t mLines = 0;
    std::int32_t mBlankLines = 0;
    std::int32_t mLongest = 0;
    bool mShortLines = false;
    std::int32_t mBlankPercent = 0;

    std::vector<IndentEntry> mIndents;
    std::array<LengthEntry, 16> mLengths{};
    std::int32_t mActionCapitals = 0;
    std::int32_t mActionOther = 0;
    std::int32_t mDialogueSpaced = 0;
    std::int32_t mDialogueUnspaced = 0;

    bool mActionInCapitals = false;
    bool mDialogueDoubleSpaced = false;
    bool mMultiCamera = false;
    bool mShortDialogue = false;
    bool mStatisticsMode = false;

    int mPhase = 0;
    bool mPhaseStarted = false;
    std::int32_t mTotal = -1;
    int mCountedBlankLines = 0;
    std::vector<Paragraph> mParagraphs;
};
