/*
 * Turns the lines of a plain text script into paragraphs with element types. TakeStep runs three
 * passes over one stream, about a line per call: ScanStep measures line lengths and blank lines,
 * StatisticsStep classifies lines and counts the sure ones, and InsertionStep classifies again
 * with those measures and gathers paragraphs. The last two slide a window of previous, current and
 * next line along, and an empty raw line marks the end. WriteParagraphs puts the text into the
 * target only after the last line. The order of passes matters, as each rests on what the one
 * before measured.
 */
#include "Common/Formats/MQTextImportObject.h"

#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQParagraphAppendBatch.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/WritingTools/MQSmartTypeMgrImp.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// One switch for all importers: WriteParagraphs reads it to choose between the batched way and the
// paragraph-by-paragraph way.
bool gCollecting = true;

constexpr std::int32_t kGeneral = MQElement::kGeneralType;
constexpr std::int32_t kSceneHeading = MQElement::kSceneHeadingType;
constexpr std::int32_t kAction = MQElement::kActionType;
constexpr std::int32_t kCharacter = MQElement::kCharacterType;
constexpr std::int32_t kParenthetical = MQElement::kParentheticalType;
constexpr std::int32_t kDialogue = MQElement::kDialogueType;
constexpr std::int32_t kTransition = MQElement::kTransitionType;
constexpr std::int32_t kAct = MQElement::kActType;

// char may be signed; without the cast a byte from 0x80 up would compare below 0x20 and pass for a
// control character.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
bool IsLower(char c) { return MQMacRoman::IsLower(Byte(c)); }
bool IsUpper(char c) { return MQMacRoman::IsUpper(Byte(c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPrintable(char c) { return Byte(c) >= 0x20 && Byte(c) != 0x7F; }
// What the insertion takes for blank: anything up to the space, and every
// byte from 0x80 up read as signed.
bool IsBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The result points into the caller's text and lasts no longer than it; a text of nothing but
// trimmed characters gives an empty view.
std::string_view TrimmedView(std::string_view text)
{
    const auto trimmed = [](char c) { return c == '\t' || c == '\r' || c == ' '; };
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && trimmed(text[start]))
        ++start;
    while (end > start && trimmed(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

std::string TrimmedOf(std::string_view text) { return std::string(TrimmedView(text)); }

bool HasLower(std::string_view text) { return std::any_of(text.begin(), text.end(), IsLower); }

// "21ST" and "3RD" are addresses, not scene numbers.
bool IsOrdinal(std::string_view number, bool numberedAtBothEnds)
{
    // A number repeated at the line's end is a scene number whatever its letters. Otherwise "21ST"
    // has a digit third from the end and the ending ST, so it is an ordinal.
    if (numberedAtBothEnds || number.size() < 3 || !IsDigit(number[number.size() - 3]))
        return false;
    std::string end;
    end.push_back(static_cast<char>(MQMacRoman::ToUpper(Byte(number[number.size() - 2]))));
    end.push_back(static_cast<char>(MQMacRoman::ToUpper(Byte(number.back()))));
    return end == "ST" || end == "ND" || end == "RD" || end == "TH";
}

} // namespace

bool MQTextImportObject::LineInfo::OpensParenthetical() const
{
    // "(quietly)" and the unclosed "(to Ann," open a parenthetical; "(beat) Hello" does not, since
    // its bracket closes before the line does.
    return startsWithParen && (!hasCloseParen || endsWithParen);
}

MQTextImportObject::MQTextImportObject(MQSPText* target, MQITextStream* input, const MQString& fileName)
    : MQImportObject(target, input, fileName)
{
    // Hyphen and apostrophe are not among them, so "MID-DAY" counts as one word.
    for (const char c : std::string_view(" \t\r\n/`#^&=;:\"[].,()*+{|}~@"))
        mDelimiters[Byte(c)] = true;
    mDelimiters[0x85] = true;
}

MQTextImportObject::~MQTextImportObject() = default;

// The cast holds because the constructor takes only an MQSPText as target. TakeStep turns back on
// a null target before any pass gets here.
MQSPText& MQTextImportObject::Script() const { return *static_cast<MQSPText*>(GetTarget()); }

MQITextStream& MQTextImportObject::Input() const { return *static_cast<MQITextStream*>(GetInput()); }

int MQTextImportObject::GetTotalSteps()
{
    const std::int32_t total = mTotal >= 0 ? mTotal : (GetInput() != nullptr ? GetInput()->GetLength() : 0);
    // The scan and the statistics count half the stream each and the insertion counts it whole,
    // which makes twice the stream.
    return 2 * total;
}

void MQTextImportObject::AnalyseLine(LineInfo& line, const std::string& raw, std::int32_t blankLinesBefore) const
{
    line = LineInfo();
    // An empty raw line leaves the fresh LineInfo, which stands for the end of the text.
    if (raw.empty())
        return;
    // The indent is taken from the raw line, as trimming removes it. A tab counts as one, and
    // control characters are passed over uncounted.
    for (const char c : raw) {
        if (c == ' ' || c == '\t')
            ++line.indent;
        else if (IsPrintable(c))
            break;
    }
    line.text = TrimmedOf(raw);
    std::string& text = line.text;

    if (!text.empty() && IsDigit(text[0])) {
        line.startsWithDigit = true;
        const std::size_t space = text.find(' ');
        const std::size_t n = space == std::string::npos ? text.size() : space;
        // A number runs to the first space, has at most six characters and needs text after it.
        // Without a space n is the whole size, so the test fails.
        if (n + 1 < text.size() && n <= 6) {
            const std::string number = text.substr(0, n);
            // "12 INT. HOUSE 12" has n = 2 and ends in the same two characters; both numbers go
            // and "INT. HOUSE" is left.
            line.numberedAtBothEnds = text.compare(text.size() - n, n, number) == 0;
            std::string rest = text.substr(n);
            if (line.numberedAtBothEnds)
                rest.resize(rest.size() - std::min(rest.size(), n));
            rest = TrimmedOf(rest);
            line.capitals = !HasLower(rest);
            const bool hasAlnum = std::any_of(rest.begin(), rest.end(),
                                              [](char c) { return MQMacRoman::IsAlnum(Byte(c)); });
            // Only a remainder in capitals with a letter or digit in it makes the front a scene
            // number. "3 men" and "21ST STREET" keep their text whole, though startsWithDigit
            // stays set for them.
            if (line.capitals && hasAlnum && !IsOrdinal(number, line.numberedAtBothEnds)) {
                text = rest;
                line.sceneNumber = number;
            }
        }
    }

    if (!text.empty()) {
        // These flags describe the text after a scene number has been taken off, so they must
        // follow the block above.
        line.startsWithParen = text.front() == '(';
        line.hasCloseParen = text.find(')') != std::string::npos;
        line.hasOpenParen = text.find('(') != std::string::npos;
        line.endsWithParen = line.hasCloseParen && text.back() == ')';
        line.endsSentence = text.back() == '.' || text.back() == '!' || text.back() == '?';
        line.endsInCapital = IsUpper(text.back());
        line.nameShaped = MQMacRoman::IsLetter(Byte(text.front())) && line.endsInCapital;
        for (const char c : text) {
            // A remark closing the line does not count against capitals: in "ANNA (whispering)"
            // the search stops at the bracket and the line can still be a cue.
            if (c == '(' && line.endsWithParen && !line.startsWithParen)
                break;
            if (IsLower(c)) {
                line.capitals = false;
                break;
            }
        }
        bool inWord = false;
        for (const char c : text) {
            const bool wordCharacter = !IsDelimiter(c);
            // A word is a run of non-delimiters, counted at its first character: "INT. HOUSE -
            // DAY" has four, the lone hyphen being one.
            if (wordCharacter && !inWord)
                ++line.words;
            inWord = wordCharacter;
        }
    }
    line.blankLinesBefore = blankLinesBefore;
}

bool MQTextImportObject::IsPageArtefact(const LineInfo& line) const
{
    const std::string& text = line.text;
    // "Page 12" has two words, seven characters and a digit at index 5. The size test keeps that
    // index inside the text.
    if (line.words == 2 && text.size() < 11 && StartsWith(text, "Page ") && text.size() > 5 && IsDigit(text[5]))
        return true;
    if (line.words != 1)
        return false;
    for (const char* marker : {"(CONTINUED)", "CONTINUED:", "CONTINUED", "(MORE)", "MORE"}) {
        if (text == marker)
            return true;
    }
    // atoi reads the leading digits only, so "12." goes as a page number while "1994" is over the
    // limit and stays.
    return text.size() <= 5 && !text.empty() && IsDigit(text[0]) && std::atoi(text.c_str()) < 500;
}

MQTextImportObject::Length MQTextImportObject::CompareLength(std::int32_t length, std::int32_t element) const
{
    if (mStatisticsMode)
        return Length::kUndecided;
    // Line lengths say something only where long paragraphs were broken into short lines;
    // otherwise no answer is given.
    if (!mShortLines && !(mShortDialogue && element == kDialogue))
        return Length::kUndecided;
    if (element < 0 || element >= static_cast<std::int32_t>(mLengths.size()) || mLengths[element].count == 0)
        return Length::kUndecided;
    const LengthEntry& entry = mLengths[element];
    // Closeness is tested first and beats the longest length. With an average of 30 and a longest
    // of 45, 25 is close, 18 shorter, 42 undecided and 50 longer.
    if (std::abs(length - entry.average) < 10)
        return Length::kClose;
    if (length < entry.average)
        return Length::kShorter;
    if (length <= entry.longest)
        return Length::kUndecided;
    return Length::kLonger;
}

std::int32_t MQTextImportObject::IndentElement(std::int32_t indent) const
{
    // The indents are still being gathered in the statistics pass, so none is used then; 0 means
    // no element.
    if (mStatisticsMode)
        return 0;
    // Where two elements share an indent, the one recorded first answers.
    for (const IndentEntry& entry : mIndents) {
        if (entry.indent == indent)
            return entry.element;
    }
    return 0;
}

// Stores the element in current and answers whether the choice is sure. The statistics count sure
// lines, while the insertion takes the element either way. The rules run from strong to weak, the
// first match wins, and so moving one changes what reaches those below it.
bool MQTextImportObject::ClassifyLine(LineInfo& current, const LineInfo& next, const LineInfo& previous)
{
    const auto decide = [&current](std::int32_t element, bool confident) {
        current.element = element;
        return confident;
    };
    const std::string& text = current.text;
    const auto length = [](const LineInfo& line) { return static_cast<std::int32_t>(line.text.size()); };

    // A parenthetical may run over several lines: a closing bracket or the indent measured for
    // parentheticals keeps this line in it.
    if (previous.element == kParenthetical
        && (current.hasCloseParen || IndentElement(current.indent) == kParenthetical))
        return decide(kParenthetical, true);
    // Whatever follows a cue belongs to the speech, even a line in capitals that later rules would
    // take for a heading.
    if (previous.element == kCharacter)
        return decide(current.OpensParenthetical() ? kParenthetical : kDialogue, true);

    if (!current.capitals) {
        switch (previous.element) {
        case kSceneHeading:
        case kTransition: return decide(kAction, true);
        case kParenthetical:
            if (current.OpensParenthetical())
                return decide(kParenthetical, true);
            // A closed bracket on the line before means the speech goes on; an open one, as after
            // "(to Ann,", keeps this line in the parenthetical.
            if (previous.hasCloseParen)
                return decide(kDialogue, false);
            return decide(kParenthetical, true);
        case kDialogue:
            if (current.OpensParenthetical())
                return decide(kParenthetical, true);
            // In a file of unbroken lines the speech was one line, so the next line in mixed case
            // is action; so is one after a blank line.
            if ((!mShortLines && !mShortDialogue) || current.blankLinesBefore > 0)
                return decide(kAction, false);
            // A dialogue line well under the average was probably the last of its speech, so what
            // follows is action.
            if (CompareLength(length(previous), kDialogue) == Length::kShorter)
                return decide(kAction, false);
            if (CompareLength(length(current), kDialogue) == Length::kLonger)
                return decide(kAction, false);
            return decide(kDialogue, false);
        default: return decide(kAction, false);
        }
    }

    // Only lines in capitals get this far, since the block above returns for the others.
    if (current.startsWithDigit || current.numberedAtBothEnds)
        return decide(kSceneHeading, false);
    if (current.words >= 1 && current.words <= 6) {
        if (!text.empty() && text.back() == ':')
            return decide(kTransition, true);
        // The space at the end of each prefix keeps words such as "CUTTER" out.
        for (const char* prefix : {"FADE ", "CUT ", "JUMP ", "DISSOLVE ", "BACK "}) {
            if (StartsWith(text, prefix))
                return decide(kTransition, false);
        }
    }
    // Index 4 is tested, the place after "INT.": "INT. HOUSE" has a space there and passes,
    // "INTERIOR" has an R and goes on to the later rules. The size test comes first to keep the
    // index in range.
    if ((StartsWith(text, "INT") || StartsWith(text, "EXT") || StartsWith(text, "I/E"))
        && (text.size() < 5 || IsDelimiter(text[4])))
        return decide(kSceneHeading, true);
    // A dash after a blank, as in "HOUSE - DAY", marks a heading; the one in "MID-DAY" does not.
    // The search starts at 1 so that a character always stands before the dash.
    for (std::size_t dash = text.find('-', 1); dash != std::string::npos; dash = text.find('-', dash + 1)) {
        if (static_cast<signed char>(text[dash - 1]) < 33)
            return decide(kSceneHeading, false);
    }
    // mMultiCamera is false throughout the statistics pass, so acts are found in the insertion
    // pass only.
    if (mMultiCamera && StartsWith(text, "ACT "))
        return decide(kAct, true);

    if (!current.endsSentence) {
        // With any other kind of manager the cast gives null and the test by known names is
        // skipped.
        const auto* smartType = dynamic_cast<const MQSmartTypeMgrImp*>(&MQSmartTypeMgr::Get());
        if (smartType != nullptr && smartType->IsKnownCharacter(Script(), text)) {
            // Even a known name is action when the next line is too long for dialogue.
            if (!next.nameShaped && CompareLength(length(next), kDialogue) == Length::kLonger)
                return decide(kAction, false);
            return decide(kCharacter, true);
        }
        // A next line with lower-case letters may be speech, so this one can be its cue: before a
        // parenthetical, with a short bracketed ending such as "ANNA (V.O.)", or at the indent
        // measured for cues.
        if (!next.capitals) {
            if (next.OpensParenthetical())
                return decide(kCharacter, true);
            if (current.words < 5 && current.hasOpenParen && !current.startsWithParen && current.endsWithParen)
                return decide(kCharacter, true);
            if (IndentElement(current.indent) == kCharacter)
                return decide(kCharacter, true);
        }
    }
    // Action in capitals that broke off without a full stop runs on into this line.
    if (previous.element == kAction && previous.endsInCapital && !previous.endsSentence)
        return decide(kAction, false);
    // The weakest sign of a cue: one or two words before a line in mixed case. It is reported as
    // unsure, so it stays out of the indents and lengths.
    if (!next.capitals && current.words < 3 && previous.element != kTransition) {
        if (!next.nameShaped && CompareLength(length(next), kDialogue) == Length::kLonger)
            return decide(kAction, false);
        if (!current.endsSentence)
            return decide(kCharacter, false);
    }
    // With no rule met, the statistics decide: if most action stood in capitals this is action,
    // else a heading.
    return decide(mActionInCapitals ? kAction : kSceneHeading, false);
}

std::string MQTextImportObject::ReadCounted(std::int32_t& blankLinesBefore)
{
    // The count a read hands back is kept for the line after it, so this line gets the count left
    // by the read before. A rewind must therefore set mCountedBlankLines to 0.
    blankLinesBefore = mCountedBlankLines;
    return Input().ReadLine(mCountedBlankLines);
}

void MQTextImportObject::ReadNext(LineInfo& line, std::string& raw)
{
    raw.clear();
    std::int32_t blank = 0;
    std::int32_t before = 0;
    // A line of white space is a blank line, not an empty paragraph.
    bool first = true;
    while (!Input().AtEnd()) {
        raw = ReadCounted(blank);
        // Each white-space line passed over adds one to the blank lines; the first line read adds
        // only those counted before it.
        before += blank + (first ? 0 : 1);
        first = false;
        if (!TrimmedView(raw).empty())
            break;
        // Without this, white space at the end of the file would be left in raw and hide the end
        // of the text.
        raw.clear();
    }
    AnalyseLine(line, raw, before);
}

void MQTextImportObject::Shift()
{
    // The order matters: each line moves back one place before its own place is refilled. An empty
    // mNextRaw thus becomes an empty mCurrentRaw, which ends the pass.
    mPrevious = std::move(mCurrent);
    mCurrent = std::move(mNext);
    mNext = LineInfo();
    mCurrentRaw = std::move(mNextRaw);
    mNextRaw.clear();
}

void MQTextImportObject::ScanStep()
{
    const std::string line = Input().ReadLine();
    // Only a file that starts with a line end reads an empty line.
    if (!line.empty()) {
        const auto first = std::find_if(line.begin(), line.end(), [](char c) {
            return IsPrintable(c) && !MQMacRoman::IsSpace(Byte(c));
        });
        // Counted from the first visible character to the end of the line, so an indent does not
        // lengthen it; 0 means white space only.
        const auto effective = static_cast<std::int32_t>(line.end() - first);
        ++mLines;
        if (effective == 0)
            ++mBlankLines;
        mLongest = std::max(mLongest, effective);
    }
    if (!Input().AtEnd())
        return;
    mShortLines = mLongest < kShortLineLimit;
    // 5 blank lines among 20 give 25. The test for no lines avoids a division by zero.
    mBlankPercent = mLines == 0 ? 0 : static_cast<std::int32_t>(static_cast<double>(mBlankLines) / mLines * 100.0);
    mPhase = 1;
    // Tells the next pass to rewind and set itself up in its first step.
    mPhaseStarted = false;
}

void MQTextImportObject::CountStatistics(bool confident, const LineInfo& current, const LineInfo& previous)
{
    const std::int32_t element = current.element;
    if (!confident) {
        // Unsure lines give one piece of evidence: what follows a heading and is no cue is taken
        // for action, and its capitals are counted.
        if (previous.element == kSceneHeading && element != kCharacter)
            ++(current.capitals ? mActionCapitals : mActionOther);
        return;
    }
    // Lines at the left edge are not recorded, since an indent of 0 would match all unindented
    // text.
    if (current.indent != 0 && (element == kCharacter || element == kParenthetical || element == kDialogue)) {
        const auto held = std::find_if(mIndents.begin(), mIndents.end(), [&](const IndentEntry& entry) {
            return entry.indent == current.indent && entry.element == element;
        });
        if (held != mIndents.end())
            ++held->count;
        else
            mIndents.push_back({1, current.indent, element});
    }
    if (element >= 0 && element < static_cast<std::int32_t>(mLengths.size())) {
        LengthEntry& entry = mLengths[element];
        const auto length = static_cast<std::int32_t>(current.text.size());
        ++entry.count;
        entry.total += length;
        entry.longest = std::max(entry.longest, length);
    }
    if (element == kAction)
        ++(current.capitals ? mActionCapitals : mActionOther);
    if (element == kDialogue)
        ++(current.blankLinesBefore > 0 ? mDialogueSpaced : mDialogueUnspaced);
}

void MQTextImportObject::FinishStatistics()
{
    for (LengthEntry& entry : mLengths) {
        if (entry.count > 0)
            entry.average = entry.total / entry.count;
    }
    // The comparisons are strict, so a tie, or no evidence at all, leaves both false.
    mActionInCapitals = mActionOther < mActionCapitals;
    mDialogueDoubleSpaced = mDialogueUnspaced < mDialogueSpaced;
    mMultiCamera = mActionInCapitals && mDialogueDoubleSpaced;
    // Even the longest sure dialogue line must be within the limit, and at least one must have
    // been seen.
    mShortDialogue = mLengths[kDialogue].count > 0 && mLengths[kDialogue].longest <= kShortDialogueLimit;
    // From here on CompareLength and IndentElement answer from the measures, so the averages above
    // must be ready.
    mStatisticsMode = false;
    if (mMultiCamera)
        ApplyImportElementSet(Script());
}

void MQTextImportObject::StatisticsStep()
{
    // The first step starts the counts afresh and reads the first line; the stream stands at its
    // end after the scan and has to be rewound.
    if (!mPhaseStarted) {
        mPhaseStarted = true;
        mActionCapitals = mActionOther = mDialogueSpaced = mDialogueUnspaced = 0;
        mActionInCapitals = mDialogueDoubleSpaced = mMultiCamera = false;
        mStatisticsMode = true;
        Input().Rewind();
        mCountedBlankLines = 0;
        mPrevious = LineInfo();
        ReadNext(mCurrent, mCurrentRaw);
    }
    if (!mCurrentRaw.empty()) {
        ReadNext(mNext, mNextRaw);
        // Page numbers and continuation marks are neither classified nor counted. ClassifyLine is
        // done before CountStatistics begins, so the latter finds the element already stored in
        // mCurrent.
        if (!IsPageArtefact(mCurrent))
            CountStatistics(ClassifyLine(mCurrent, mNext, mPrevious), mCurrent, mPrevious);
        Shift();
    }
    // Tested after the shift, so the step that takes the last line also closes the pass, and an
    // input without text closes it at once.
    if (mCurrentRaw.empty()) {
        FinishStatistics();
        mPhase = 2;
        mPhaseStarted = false;
    }
}

void MQTextImportObject::InsertLine(const LineInfo& line, const std::string& raw, bool continuation)
{
    // This starts from the raw line, which still has its scene number, and not from line.text.
    std::string text = TrimmedOf(raw);
    // Only a number the analysis took for the scene's goes; "3 men" keeps
    // its 3.
    if (!line.sceneNumber.empty()) {
        std::size_t at = 0;
        while (at < text.size() && !IsBlankByte(text[at]))
            ++at;
        while (at < text.size() && IsBlankByte(text[at]))
            ++at;
        // TrimmedOf makes a copy before the assignment, so the view into text is not read while
        // text changes.
        text = TrimmedOf(std::string_view(text).substr(at));
    }
    MQSmartTypeMgr::Get().LearnParagraph(text, Script(), line.element);
    if (continuation) {
        // The caller has checked that a paragraph exists. "He walks" and "to the door." become one
        // paragraph, joined by a space.
        mParagraphs.back().text += " " + text;
        return;
    }
    mParagraphs.push_back({std::move(text), line.element, line.element == kSceneHeading ? line.sceneNumber : ""});
}

void MQTextImportObject::InsertionStep()
{
    if (!mPhaseStarted) {
        mPhaseStarted = true;
        Input().Rewind();
        mCountedBlankLines = 0;
        mPrevious = LineInfo();
        ReadNext(mCurrent, mCurrentRaw);
    }
    if (!mCurrentRaw.empty()) {
        ReadNext(mNext, mNextRaw);
        if (!IsPageArtefact(mCurrent)) {
            ClassifyLine(mCurrent, mNext, mPrevious);
            const std::int32_t element = mCurrent.element;
            const std::int32_t blanks = mCurrent.blankLinesBefore;
            // Lines are joined only where the file breaks its paragraphs into short lines and both
            // have the same element; headings and transitions stay apart. Action also looks at the
            // blank lines: none may lie between, or up to one in a file with many blank lines.
            const bool continuation =
                !mParagraphs.empty() && !Input().AtEnd() && (mShortLines || (mShortDialogue && element == kDialogue))
                && element == mPrevious.element && element != kSceneHeading && element != kTransition
                && (element != kAction || (mBlankPercent < kDoubleSpacedPercent ? blanks == 0 : blanks <= 1));
            InsertLine(mCurrent, mCurrentRaw, continuation);
        }
        Shift();
    }
    if (mCurrentRaw.empty()) {
        // Nothing has been inserted until now, so this one step writes the whole import.
        WriteParagraphs();
        mPhase = 3;
    }
}

void MQTextImportObject::SetCollecting(bool collecting) { gCollecting = collecting; }

std::int32_t MQTextImportObject::ElementOf(const Paragraph& paragraph)
{
    // 0 means no element was decided; such a paragraph becomes general text.
    return paragraph.element == 0 ? kGeneral : paragraph.element;
}

void MQTextImportObject::WriteParagraphs()
{
    MQSPText& script = Script();
    MQScript& model = *script.GetScript();
    // Read before anything is written, as the paragraph starts below are counted from the old end
    // of the text.
    const std::int32_t existing = script.GetTextLength();
    // With no paragraphs found, an empty script is given a scene heading and a script with text is
    // left alone.
    if (mParagraphs.empty()) {
        if (existing == 0)
            model.ApplyElementType(kSceneHeading, MQRangeSpec(0), true, false);
        return;
    }
    if (gCollecting)
        WriteParagraphsCollected();
    else
        WriteParagraphsAlone();
    // Both ways of writing put one mark between paragraphs, and this count relies on it. After 100
    // existing characters, texts of 12 and 30 characters start at 101 and 114.
    std::int32_t start = existing + (existing > 0 ? 1 : 0);
    MQSceneNumberMgr& numbers = script.GetSceneNumberMgr();
    for (const Paragraph& paragraph : mParagraphs) {
        if (!paragraph.sceneNumber.empty())
            numbers.SetSceneNumberOfParagraph(paragraph.sceneNumber, start);
        start += static_cast<std::int32_t>(paragraph.text.size()) + 1;
    }
    mParagraphs.clear();
}

void MQTextImportObject::WriteParagraphsAlone()
{
    MQSPText& script = Script();
    MQScript& model = *script.GetScript();
    const std::int32_t existing = script.GetTextLength();
    std::string all;
    std::size_t size = 0;
    for (const Paragraph& paragraph : mParagraphs)
        size += paragraph.text.size() + 1;
    all.reserve(size + 1);
    if (existing > 0)
        all.push_back('\r');
    for (std::size_t i = 0; i < mParagraphs.size(); ++i) {
        if (i > 0)
            all.push_back('\r');
        all += mParagraphs[i].text;
    }
    // All the text goes in at once; the elements are then applied one by one, which leaves the
    // starts counted here valid.
    script.InsertText(MQString(all), MQRangeSpec(existing));
    std::int32_t start = existing + (existing > 0 ? 1 : 0);
    for (const Paragraph& paragraph : mParagraphs) {
        model.ApplyElementType(ElementOf(paragraph), MQRangeSpec(start), true, false);
        start += static_cast<std::int32_t>(paragraph.text.size()) + 1;
    }
}

void MQTextImportObject::WriteParagraphsCollected()
{
    // A script has a handful of elements: each is applied once or twice at
    // the end of the text, and the paragraphs after those take what that
    // did, collected into one append.
    MQSPText& script = Script();
    MQScript& model = *script.GetScript();
    MQParagraphAppendBatch batch(script);
    std::size_t i = 0;
    // An empty script has no paragraph to follow, so the first text goes in without a leading
    // mark; the others begin with one. The caller makes sure there is a first paragraph.
    if (script.GetTextLength() == 0) {
        script.InsertText(MQString(mParagraphs[0].text), MQRangeSpec(0));
        model.ApplyElementType(ElementOf(mParagraphs[0]), MQRangeSpec(0), true, false);
        ++i;
    }
    bool collected = false;
    for (; i < mParagraphs.size(); ++i) {
        const Paragraph& paragraph = mParagraphs[i];
        const std::int32_t element = ElementOf(paragraph);
        std::vector<std::int32_t> lengths;
        if (!paragraph.text.empty())
            lengths.push_back(static_cast<std::int32_t>(paragraph.text.size()));
        // The key holds what an outcome may depend on: the element, whether the paragraph is empty
        // and, when the batch is usable, its current state.
        std::string key(reinterpret_cast<const char*>(&element), sizeof(element));
        key += paragraph.text.empty() ? '\0' : '\1';
        if (batch.Usable()) {
            const int state = batch.CurrentState();
            key.append(reinterpret_cast<const char*>(&state), sizeof(state));
            if (const MQParagraphAppendBatch::Outcome* outcome = batch.Find(key)) {
                batch.Collect(*outcome, paragraph.text, lengths);
                collected = true;
                continue;
            }
        }
        // What was collected has to be in the script before its length is taken, or this paragraph
        // would land ahead of earlier ones.
        batch.Flush();
        const std::int32_t before = script.GetTextLength();
        script.InsertText(MQString("\r" + paragraph.text), MQRangeSpec(before));
        // before + 1 lies past the mark just inserted, in the new paragraph and not the one before
        // it.
        model.ApplyElementType(element, MQRangeSpec(before + 1), true, false);
        batch.Forget();
        if (batch.Usable())
            batch.Learn(std::move(key), before, lengths);
    }
    // Flush stands first in the test so that it always runs and the last collected paragraphs are
    // written. One collected paragraph is enough to go on to the notifications, which are sent
    // once for the whole batch.
    if (batch.Flush() < 0 && !collected)
        return;
    script.NotifyTextChanged(kMQTextContentChanged | kMQTextAppearance, 0);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(&script));
    center.PostNotification(MQString(MQNotificationNames::kCheckMaxScrollChanged),
                            static_cast<MQTextInterface*>(&script));
    center.PostNotification(MQString(kMQElementChangedNotification), &model);
}

bool MQTextImportObject::TakeStep(int* progress)
{
    if (GetInput() == nullptr || GetTarget() == nullptr)
        return false;
    // The length is fixed at the first step, so the total stays the same through all passes.
    if (mTotal < 0)
        mTotal = GetInput()->GetLength();
    // The step may move mPhase on, yet its progress belongs to the pass it ran in.
    const int phase = mPhase;
    switch (phase) {
    case 0: ScanStep(); break;
    case 1: StatisticsStep(); break;
    case 2: InsertionStep(); break;
    default: break;
    }
    // A finished phase counts its whole stream.
    const std::int32_t position = mPhase != phase ? mTotal : GetInput()->GetPosition();
    // For a stream of 1000 the scan ends at 500, the statistics at 1000 and the insertion at 2000,
    // so progress carries on where the pass before stopped, although the stream is rewound.
    switch (phase) {
    case 0: *progress = position / 2; break;
    case 1: *progress = (mTotal + position) / 2; break;
    case 2: *progress = mTotal + position; break;
    default: *progress = GetTotalSteps(); break;
    }
    if (mPhase == 3)
        *progress = GetTotalSteps();
    return mPhase != 3;
}
