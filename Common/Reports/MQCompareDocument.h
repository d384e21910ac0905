// Compares two scripts into the text of a third: what both hold in black,
// what only the first holds in red and struck out, what only the second
// holds in blue, all on white, in script order. Paragraphs are compared
// first; each stretch where both scripts have paragraphs the other lacks
// is compared again word by word.
#pragma once

#include "Common/Reports/MQSequenceElement.h"

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQElement;
class MQProgressDialog;
class MQScript;
class MQSPText;

class MQCompareDocument {
public:
    // The scripts and the output stay the caller's. A progress window opens
    // at once (without Cancel); a given output is marked as a comparison.
    MQCompareDocument(MQScript* first, MQScript* second, MQSPText* output);
    MQCompareDocument(const MQCompareDocument&) = delete;
    MQCompareDocument& operator=(const MQCompareDocument&) = delete;
    // Closes the progress window.
    virtual ~MQCompareDocument();

    // Writes the whole comparison into the output. False only when the
    // user cancelled (the output then holds what was written so far and
    // stays undrawn); a failure raises. Both scripts show their dual
    // dialogues again when it returns, whatever the outcome.
    bool Compare();

    void SetCaption(const MQString& text);
    bool IsCancelled();
    // The paragraph pass's caption; empty in a word pass.
    MQString GetPassCaption() const;

    // What the passes found, for the benchmarks.
    struct Counts {
        std::size_t paragraphs = 0;   // of both scripts
        std::size_t words = 0;        // in every word pass, both sides
        std::size_t wordPasses = 0;
        std::size_t common = 0;       // elements in a longest common subsequence, all passes
        std::size_t matches = 0;      // pairs of equal elements looked at
        std::size_t nodes = 0;        // threshold drops kept
        std::size_t runs = 0;         // appended to the output
        std::size_t copies = 0;       // copies made for them: neighbouring common runs go as one
    };
    const Counts& GetCounts() const { return mCounts; }

    // One pass over two sequences: pass 1 paragraphs, 2 words. False when
    // a cancel was seen.
    template <class Element>
    bool Diff(std::vector<Element>& first, std::vector<Element>& second, std::int32_t pass);

    // The word pass over a range of each script.
    bool CompareRangesByWords(std::int32_t firstStart, std::int32_t firstEnd, std::int32_t secondStart,
                              std::int32_t secondEnd);

    // Copies the elements [begin, end) of one sequence (never empty) to the
    // end of the output and marks them with the kind (the side they come
    // from, or common); a run that ends its script's text is followed by a
    // carriage return.
    template <class Iterator>
    void AppendRun(Iterator begin, Iterator end, std::int32_t kind);
    // Colours the range of the output for the kind, on white: struck text
    // keeps its own bold, italic and underline.
    void MarkRange(std::int32_t kind, std::int32_t start, std::int32_t end);

    // The first script's element definitions, then those of the second
    // whose names (byte for byte) the first lacks; nothing without output.
    void MergeElements();
    void ReplaceOutputElements(const std::vector<MQElement>& elements);
    void ClearCustomStyle();

private:
    // Copies (start, end) of the source script to the end of the output
    // with the kind's mark.
    void CopyRun(MQScript& source, std::int32_t start, std::int32_t end, bool endsText, std::int32_t kind);
    // Common runs that follow each other in the first script wait to be
    // copied as one: what the output shows is the same, for one copy.
    void FlushCommon();

    template <class Element>
    bool CompareGap(std::vector<Element>& first, std::vector<Element>& second,
                    typename std::vector<Element>::iterator& a, typename std::vector<Element>::iterator& b,
                    const Element* common, std::int32_t d, std::int32_t e);
    template <class Element>
    void AppendWordGap(typename std::vector<Element>::iterator& x, const Element* common,
                       std::vector<Element>& sequence, std::int32_t kind);

    MQScript* mFirst;
    MQScript* mSecond;
    MQSPText* mOutput;
    std::unique_ptr<MQProgressDialog> mProgress;
    std::int32_t mPass = 0;
    Counts mCounts;
    struct PendingCommon {
        bool active = false;
        std::int32_t start = 0;
        std::int32_t end = 0;
        bool endsText = false;
    } mPendingCommon;
};
