// Drawing after an edit that only moves the lines below it: their pixels
// are moved on the canvas instead of being drawn again.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The view's lines from an edit down, taken just before the edit while the
// view still shows them. After the edit, LayoutRange draws as TeLayoutRange
// does, except that the runs of lines below the edit that came out with the
// same text and segments on the same page, only higher or lower (or, past
// the first run, where they were), are moved by pixels or left alone; the
// lines that changed, the strips the moves uncover, the rows between the
// runs and the lines that left the page or the view are drawn as usual. Nothing is taken
// where moving pixels could not give what drawing gives (a scaled, printed,
// many-rectangle or offset view, a selection, line decorations that were not
// declared line-bound, no canvas): LayoutRange then only draws.
class TeViewShift {
public:
    // at: where the edit starts; removed: the bytes it takes out from there.
    // keyPages: whether to take what the pages' decorations draw, so that
    // the rows between runs are drawn only where it changed, and the line
    // holding at, so that it is not drawn again when it came out of the
    // edit as it was (an edit that seldom moves lines, typing within a
    // paragraph, spares the cost and draws those rows whole when it does).
    TeViewShift(TeMemRef record, std::int32_t at, std::int32_t removed, bool keyPages = true);
    ~TeViewShift();
    TeViewShift(const TeViewShift&) = delete;
    TeViewShift& operator=(const TeViewShift&) = delete;

    // After the edit put inserted bytes in at the same place.
    std::int32_t LayoutRange(std::int32_t first, std::int32_t last, std::int16_t drawMode, std::int32_t inserted);

    // Declares that a line decoration draws only what its own line and the
    // line's page decide, in the rows of its line: lines with it then move
    // with their whole width, margins and all.
    static void DeclareLineBound(TeProcId decoration);
    static bool IsLineBound(TeProcId decoration);

    // Declares that a line decoration reads neither the line nor the
    // paragraph number it is handed: a drawing whose paragraphs have no
    // other decoration does not count the lines before the first it draws.
    static void DeclareNumbersUnread(TeProcId decoration);
    static bool ReadsNumbers(TeProcId decoration);

    // What a page decoration hook would draw for a page on screen now, with
    // the arguments it is drawn with: the drawing calls as bytes (equal
    // bytes draw equal pixels) and the canvas rectangle they may ink;
    // false when it cannot tell. With a clip, what it draws told that it
    // draws there alone (a key's line), else the view. placed: whether what
    // it draws there is decided by the page's place, the view's settings
    // and where the text's lines lie alone, not by what the text says (no
    // mark telling of the text meets it). With no key asked for, only
    // placed is told, and inked only when it draws nothing there (left as
    // it came, the clip, when it may).
    using PageKeyProc = bool (*)(TeMemRef record, const TeRect* areas, std::int32_t count, std::int32_t page,
                                 const TePoint* offset, std::int32_t marker, const TeRect* clip, std::string* key,
                                 TeRect& inked, bool& placed);
    // Declares how a page decoration hook tells its pages' keys: rows
    // between moved lines whose pages draw the same there before and after
    // an edit are then left as they are.
    static void DeclarePageKeys(TeProcId decoration, PageKeyProc keys);
    // While the view shift asks the record's page decoration hook for its
    // pages' keys, one page after the other, or draws what an edit changed
    // (the keys after it too), with nothing edited between: a number of
    // that pass, never 0; else 0. What the hook learns of the text for one
    // page (where the next page starts) holds for the next page's key and
    // drawing within the same pass.
    static std::uint32_t KeyingPass(TeMemRef record);

    // What a run drawing shows of each line starting at starts[i] beyond
    // its text and shape, that other paragraphs decide (a colour taken from
    // the paragraphs above), as bytes in keys[i]; empty when nothing. Asked
    // once for all the lines collected, keys as many empty strings.
    using LineKeyProc = void (*)(TeMemRef record, const std::vector<std::int32_t>& starts,
                                 std::vector<std::string>& keys);
    // Declares how a run drawing tells its lines' keys: a line whose key
    // changed with an edit is drawn, not moved.
    static void DeclareLineKeys(TeProcId runDraw, LineKeyProc keys);

    // Whether what a line decoration draws for every line is decided by the
    // line's paragraph and page alone, not by the text the line holds.
    using LineMarksFixedProc = bool (*)(TeMemRef record);
    // Declares how a line decoration tells it: a line that typing only added
    // to is then drawn again from a little before where the typing began
    // (the rest of its rows keep their pixels).
    static void DeclareLineMarksFixed(TeProcId decoration, LineMarksFixedProc fixed);

private:
    // One line as drawing sees it: where its text is, where it lies, and
    // the segments that drawing hands to the styles.
    struct Line {
        std::int32_t start;
        std::int32_t end;
        std::int32_t area;
        TeRect extent;
        std::int32_t first_segment; // into mSegments
        std::int32_t segments;
        std::string key; // told by mLineKeys
        std::uint64_t shape = 0; // of where its characters stand in it
        // Collected before the edit, the shape is hashed only when asked
        // (ShapeOf) from the places kept in mPlaces from this index on; -1
        // when shape holds it.
        std::int32_t places_at = -1;
        std::int32_t places = 0;
    };
    // Lines now[begin, end) that kept their text and shape, all moved by dv
    // within page rectangle area; where they lie in the view and the rows
    // their move reads and writes.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::int32_t area;
        std::int32_t dv;
        TeRect target;
        TeRect moving;
    };
    // The lines that start at or after from and meet the view, rebuilt as
    // drawing would rebuild them, with their keys; false when one cannot be
    // read.
    // With places given, the lines' shapes are left to ShapeOf, their
    // characters' places copied there.
    bool Collect(std::int32_t from, std::vector<Line>& lines, std::vector<TeLineRecord>& segments,
                 std::size_t most = static_cast<std::size_t>(-1), std::vector<std::int32_t>* places = nullptr) const;
    bool CollectLines(std::int32_t from, std::vector<Line>& lines, std::vector<TeLineRecord>& segments,
                      std::size_t most = static_cast<std::size_t>(-1),
                      std::vector<std::int32_t>* places = nullptr) const;
    // The shape of a line collected before the edit, hashed as CollectLines
    // would have: typing compares only a few of the lines below, most of
    // the time none.
    std::uint64_t ShapeOf(const Line& line) const;
    // Takes the lines that start before from off lines, which Collect read
    // from start on, into line the first of them when it starts at start
    // and holds the edit's start past its own start (the line in view
    // holding it), with its segments and its bytes from the edit's start
    // on; false when there is none.
    bool TakeEditLine(std::vector<Line>& lines, const std::vector<TeLineRecord>& segments, std::int32_t start,
                      std::int32_t from, Line& line, std::vector<TeLineRecord>& lineSegments,
                      std::string& tail) const;
    // The line holding the edit's start as the edit left it.
    struct EditLineNow {
        bool read = false;
        Line line{};
        std::vector<TeLineRecord> segments;
        std::string tail;
    };
    // Where drawing may start instead of first: past the line that held the
    // edit's start when it came out of the edit as it was (a Return at a
    // paragraph's end), on the same rows, with no row it lies in due.
    std::int32_t FirstToDraw(std::int32_t first, std::int32_t last, std::int32_t offsetV,
                             const std::vector<std::pair<std::int32_t, std::int32_t>>& due,
                             const EditLineNow& edited) const;
    struct PageKey {
        std::int32_t page;
        std::string key;
        TeRect inked;
        bool operator==(const PageKey&) const = default;
    };
    // The keys of the pages from fromPage on that decorate the view (within
    // clip when one is given), and in placed whether every page's drawing
    // there is placed (see PageKeyProc); false when the decoration hook
    // cannot tell them. With no keys asked for, only placed is told, and
    // in blank whether no page's drawing inks anything there.
    bool PageKeys(std::vector<PageKey>* keys, std::int32_t fromPage, const TeRect* clip = nullptr,
                  bool* placed = nullptr, bool* blank = nullptr) const;
    // Drawing to last (not -1) leaves the lines collected before the edit
    // below those in now as they are: last becomes -1 when one of them,
    // where it would start had it stayed, at or past last, draws otherwise
    // now (its key), as it would had now held it.
    void KeysBelow(const std::vector<Line>& now, std::int32_t delta, std::int32_t& last) const;
    // The line collected before the edit that started at start; null
    // when none did.
    const Line* CollectedAt(std::int32_t start) const;
    // For typing: where the character before the edit's start begins, in
    // text units, on the edit line as collected, when that line is one
    // left-to-right segment that the edit can only add to at its place.
    bool EditLeft(std::int32_t& left) const;
    // For typing that only added to the edit line: draws the line from a
    // little before where the typing began, within the line's rows, and
    // answers true; false, with nothing drawn, when the line or the pages
    // came out otherwise.
    bool DrawEditLineTail(std::int32_t first, std::int32_t last, std::int16_t drawMode, std::int32_t inserted,
                          const EditLineNow& edited, std::int32_t& result) const;
    // The band from where the typing begins on the edit line to the view's
    // right, over the line's rows; false when none lies in view.
    bool TailBand(TeRect& band) const;
    // The keys of the pages' drawing in mTailBand; none when drawing brings
    // no page decorations. With placed given, none either when every page's
    // drawing there is placed, which placed then tells.
    bool TailPageKeys(std::vector<PageKey>& keys, bool* placed = nullptr) const;
    // Whether the pages' drawing inks nothing in mTailBand stopped short of
    // the edit line's page's edge; it then takes that band and answers true
    // (placed and blank), else leaves it.
    bool BlankTailBand();
    // Where the ink of a line with that segment may reach on the right, in
    // canvas coordinates; whether that lies within mTailBand.
    bool TailInkRight(const TeLineRecord& segment, std::int32_t& right) const;
    // Whether now[index], a line that kept its place on its page or moved
    // along it, is followed (below) or preceded by a line of the same page
    // before the edit and after.
    bool NeighbouredOnItsPage(const std::vector<Line>& now, std::size_t index, std::int32_t delta, bool below) const;
    static std::int32_t BelowFrom(const std::vector<Line>& now, std::size_t runStart, std::size_t runEnd,
                                  std::int32_t offsetV, std::int32_t clipTop, std::int32_t first);

    TeMemRef mRecord;
    std::int32_t mAt;
    std::int32_t mRemoved;
    bool mUsable = false;
    LineKeyProc mLineKeys = nullptr;
    std::vector<Line> mLines;
    std::vector<TeLineRecord> mSegments; // offsets from their line's start
    std::vector<std::int32_t> mPlaces;   // of mLines' characters, for ShapeOf
    // The line holding the edit's start before the edit, when known.
    bool mEditLineKnown = false;
    Line mEditLine{};
    std::vector<TeLineRecord> mEditSegments;
    std::string mEditTail;
    // The page rectangle of the line right after the last collected, before
    // the edit, taken with the pages' keys; -1 when there is none or it was
    // not taken.
    std::int32_t mAreaAfter = -1;
    // The view's page decorations before the edit, when known, from the
    // page of the line above the edit's on: the pages above that one draw
    // the same after the edit while their lines and the next page's first
    // line stay (the line above the first one drawn still lies on it or
    // below).
    bool mPagesKnown = false;
    std::int32_t mKeysFrom = 0;
    std::vector<PageKey> mPages;
    std::int32_t mPageCount = 0;
    TePoint mOffset{};
    // For typing, taken in place of the pages' keys: the edit line (in
    // mEditLine and mEditSegments, with mEditTail) and mPages, mPageCount
    // and mOffset, and where the typing begins on the line.
    bool mTailKnown = false;
    // Whether the pages' drawing in mTailBand was placed: typing that
    // leaves every line where it lay leaves it as it was, and mPages holds
    // no keys.
    bool mTailPlaced = false;
    // Whether, placed, the pages' drawing in mTailBand inks nothing: the
    // line's erase there is all a fresh drawing has of the pages.
    bool mTailBlank = false;
    std::int32_t mEditLeft = 0;
    // What is drawn again of the edit line, in canvas coordinates; the
    // pages' keys are taken told they draw there alone.
    TeRect mTailBand{};
};
