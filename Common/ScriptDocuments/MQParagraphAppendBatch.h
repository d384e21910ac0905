// Paragraphs appended at the end of a text in formats learned, not applied.
// Putting a paragraph in alone (a break, its characters, an element, fonts)
// passes over the text's runs several times. A paragraph of a kind put in
// before, with the end of the text in the same state, comes out in the same
// formats: what the first one did is learned, and later ones are collected
// and appended with many others in one engine batch. Callers key a kind by
// whatever decides its formats; the batch adds nothing to the key.
#pragma once

#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class MQSPText;

class MQParagraphAppendBatch {
public:
    struct Format {
        TeStyleRecord style;
        TeFontRecord font;
    };
    // What putting a kind of paragraph in did: the break's format, the
    // paragraph's and one format per piece of its characters.
    struct Outcome {
        Format breakFormat;
        TeParInfo paragraph;
        std::vector<Format> pieces;
        int after = -1; // the state it leaves at the end of the text
        // With the caret at the end of the text: the typing style it leaves.
        bool hasInsertion = false;
        Format insertion{};
    };

    explicit MQParagraphAppendBatch(MQSPText& text);
    MQParagraphAppendBatch(const MQParagraphAppendBatch&) = delete;
    MQParagraphAppendBatch& operator=(const MQParagraphAppendBatch&) = delete;

    // Collecting needs a caret, not a selection: a caret at the end follows
    // the text appended, one before it stays.
    bool Usable() const;
    bool CaretAtEnd() const;

    // The end of the text with what is collected, as a small number: two
    // ends alike have the same one.
    int CurrentState();
    // The text was changed by someone else: its end is looked at again.
    void Forget() { mState = -1; }

    const Outcome* Find(const std::string& key) const;
    // After one paragraph was put in alone at the end, from `before` (where
    // its break went) on, with characters of these lengths: what it did,
    // kept under the key. Nothing is kept when the paragraph did something a
    // batch cannot repeat (a text of another length, mixed formats).
    const Outcome* Learn(std::string key, std::int32_t before, const std::vector<std::int32_t>& pieceLengths);
    // A paragraph of a learned kind: its break and its characters, one
    // piece per learned format. Answers where its characters start, from the
    // start of what Flush will append.
    std::int32_t Collect(const Outcome& outcome, const std::string& characters,
                         const std::vector<std::int32_t>& pieceLengths);
    bool HasPending() const { return !mPending.empty(); }
    // Paragraphs collected by every batch of the process, never reset.
    static long GetCollectedTotal();

    // Appends what was collected and tells the text's hooks (paragraph data,
    // spelling, page breaks, the script) of it; answers where it went, or -1
    // when nothing was collected. Notices are the caller's.
    std::int32_t Flush();

private:
    struct Pending {
        const Outcome* outcome;
        std::vector<std::int32_t> pieceLengths;
    };

    int StateAt(std::int32_t length);
    bool InsertionFormat(Format& format) const;

    MQSPText& mText;
    std::unordered_map<std::string, Outcome> mOutcomes;
    std::map<std::string, int> mStates;
    int mState = -1; // -1 unknown
    std::string mBytes;
    std::vector<Pending> mPending;
};
