// The editable rich text: owns one engine record with the text objects'
// hooks installed and turns the engine's offset interface into range specs,
// undo groups, notifications and key handling.
#pragma once

#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQScrollable.h"
#include "TelaText/Common/MQTelaData.h"
#include "TelaText/Common/MQTelaWrapper.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQPlug.h"
#include "Common/Framework/MQKeyListener.h"
#include "Common/Framework/MQPaintSurface.h"
#include "Common/Framework/MQUndoable.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MQAbstractParagraphDataMgr;
class MQColor;
class MQEmbeddedRef;
class MQFontDesc;
class MQFontSpec;
class MQMultiPageText;
class MQParagraphDesc;
class MQParagraphSpec;
class MQStyleSheetID;
struct TeFontRecord;
struct TeStyleRecord;
class MQTabStop;
class MQDrawPrepMgr;
class MQKeyEvent;
class MQMouseListener;
class MQMemObject;
class MQSentence;
class MQGraphics;
class MQTelaGraphics;
class MQTelaScrapBase;
class MQTelaScrapText;
class MQString;
class MQTelaTextScroller;
class MQTextListener;
class MQUndoMgr;

// One change of a batch: removed characters at offset give way to inserted.
struct MQTextEdit {
    std::int32_t offset = 0;
    std::int32_t removed = 0;
    std::string inserted;
};

// Change flags handed to the text's listener.
inline constexpr std::uint32_t kMQTextContentChanged = 1;
inline constexpr std::uint32_t kMQTextSelectionOnly = 2;
inline constexpr std::uint32_t kMQTextAppearance = 4;
inline constexpr std::uint32_t kMQTextScrolled = 8;
// With the content flag: the change concerned the selection.
inline constexpr std::uint32_t kMQTextAtSelection = 64;

// Undo group types the text opens.
inline constexpr std::int32_t kMQUndoTyping = 1;
inline constexpr std::int32_t kMQUndoDeleteKey = 2;
inline constexpr std::int32_t kMQUndoFwdDeleteKey = 3;
inline constexpr std::int32_t kMQUndoArrowKey = 6;
inline constexpr std::int32_t kMQUndoDeleteWord = 11;
// Undo group types of format changes.
inline constexpr std::int32_t kMQUndoFontName = 5;
inline constexpr std::int32_t kMQUndoFontSize = 6;
inline constexpr std::int32_t kMQUndoFontStyle = 7;
inline constexpr std::int32_t kMQUndoAlignment = 8;
inline constexpr std::int32_t kMQUndoSpacing = 9;
inline constexpr std::int32_t kMQUndoLeading = 10;
inline constexpr std::int32_t kMQUndoTextColor = 15;
inline constexpr std::int32_t kMQUndoStyleSheet = 16;
inline constexpr std::int32_t kMQUndoIndents = 17;
inline constexpr std::int32_t kMQUndoPageBreak = 19;
inline constexpr std::int32_t kMQUndoToggleCase = 21;
inline constexpr std::int32_t kMQUndoSpaceBefore = 22;
inline constexpr std::int32_t kMQUndoNewTab = 23;
inline constexpr std::int32_t kMQUndoRemoveTab = 24;
inline constexpr std::int32_t kMQUndoPaste = 4;

class MQTelaText : public MQTelaWrapper,
                   public MQPlug<MQTelaText>,
                   public MQScrollable,
                   public MQTextInterface,
                   public MQUndoable,
                   public MQKeyListener {
public:
    MQTelaText(MQUndoMgr* undoMgr, MQTextListener* listener);
    // Adopts a record (a copy's, a pasted range's).
    MQTelaText(TeMemRef record, MQUndoMgr* undoMgr, MQTextListener* listener);
    // A detached text only borrows the record: no hooks, no defaults.
    MQTelaText(TeMemRef record, bool detached, MQUndoMgr* undoMgr, MQTextListener* listener);
    // A copy of the other's content with no undo manager and no listener.
    explicit MQTelaText(const MQTelaText& other);
    MQTelaText& operator=(const MQTelaText&) = delete;
    ~MQTelaText() override;

    // The text object that owns a record, or null.
    static MQTelaText* FromRecord(TeMemRef record);
    MQTelaText* AsTelaText() override { return this; }
    // The multi-page text this is, or null: the page hooks ask at every
    // page the engine lays out or draws.
    virtual MQMultiPageText* AsMultiPageText() { return nullptr; }

    // Where failures caught at the event loop's edge are reported (the
    // standard error stream when none is set).
    using FailureReporter = std::function<void(const std::string&)>;
    static void SetFailureReporter(FailureReporter reporter);
    static void ReportFailure(const std::string& what);
    // Runs work for an event-loop handler: an engine failure, an
    // MQException or any standard exception is reported, never let out.
    // False when the work failed.
    static bool RunGuarded(const std::function<void()>& work);

    // A damaged stream leaves the text's notifications on.
    void Read(MQIStream& stream) override;
    // The page area (x, y, width, height); the view area follows it until a
    // view gives the text its paint surface. A move keeps the selection.
    void SetPageRect(const MQRect& rect);
    // After SetPageRect changed the page's width: formats whose right
    // indent counts from the left edge are placed again.
    virtual void PageWidthChanged() {}

    // MQTextInterface
    bool IsReadOnly() const override { return mReadOnly; }
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    void BeginChanges() override;
    void EndChanges(int redraw) override;
    std::int32_t GetTextLength() const override { return MQTelaWrapper::GetTextLength(); }
    void InsertTextAt(const MQString& text, const MQRangeSpec& range, bool keepFormat, int redraw) override;
    signed char GetCharAt(std::int32_t offset) const override;
    void DeleteRange(const MQRangeSpec& range) override;
    MQRange ResolveRange(const MQRangeSpec& range) const override { return MQRangeSpecAccessor::ResolveRange(range); }
    std::int32_t ResolvePositionOf(const MQTextPosition& position) const override { return ResolvePosition(position); }
    void SetSelectionRange(const MQRangeSpec& range, int drawMode) override;
    bool MoveCaret(int verb, bool forward, bool extend) override;
    void ExtendSelectionBy(std::int32_t count, int drawMode) override;
    void BeginNoDraw() override { ++mDrawSuppressCount; }
    bool EndNoDraw(int redraw) override;
    bool IsDrawingSuppressed() const override { return mDrawSuppressCount > 0; }
    void SetActive(bool active) override;
    bool IsActive() const override;
    // Called from the event loop: engine failures and exceptions are
    // reported, never let out; the text stays as the engine left it.
    void KeyDown(MQKeyEvent& event) override;
    // The last character a key typed at a caret, between the change
    // stamps around its insertion: no break, no selection replaced, so
    // the text before the offset and its paragraph's format are as they
    // were. A value found at the offset at the first stamp holds one
    // character on at the second.
    struct TypedCharacter {
        std::int64_t stampBefore = -1;
        std::int64_t stampAfter = -1;
        std::int32_t offset = -1;
        bool Carries(std::int64_t stamp, std::int32_t from, std::int64_t now, std::int32_t to) const
        {
            return stamp == stampBefore && now == stampAfter && from == offset && to == offset + 1;
        }
    };
    const TypedCharacter& LastTypedCharacter() const { return mTypedCharacter; }

    // MQUndoable
    MQUndoMgr* GetUndoMgr() override { return mUndoMgr; }
    // A window that edits the text with a history of its own takes its
    // undo steps and change events while it is open.
    void SetUndoMgr(MQUndoMgr* undoMgr) { mUndoMgr = undoMgr; }
    MQTextListener* GetTextListener() const { return mTextListener; }
    void SetTextListener(MQTextListener* listener) { mTextListener = listener; }
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;
    MQSubject* GetUndoSubject() override { return static_cast<MQTextInterface*>(this); }

    // Selection. SetSelection notifies "Selection Changed" when the
    // selection really changes (a caret set again is notified again).
    void SetSelection(const MQRangeSpec& range, int drawMode);
    void ShowCaret();
    void ReselectCaret();
    void SetSelectionList(const std::vector<MQRange>& pairs);

    // Editing: inserts as a block with no notification, recorded in the
    // open undo group if there is one.
    std::int16_t InsertText(const MQString& text, const MQRangeSpec& range);
    virtual void TypeText(const MQString& text);
    void DeleteRanges(const MQRangeSpec& range);
    MQRange ReplaceText(const MQString& text, const MQRangeSpec& range);
    // Many edits as one change, their offsets in the text as it is, no two
    // at one offset or overlapping (MQException otherwise, nothing changed). Each is
    // recorded in the open undo group; the selection only moves with the
    // text; drawing and notifications wait until all are in, then one
    // "Text Changed". Lines are laid out when next needed, once. Answers
    // the span the edits cover in the new text ({0, 0} when none changes).
    virtual MQRange ApplyEdits(std::vector<MQTextEdit> edits);
    virtual void HandleNavigationKey(MQKeyEvent& event);

    // Drawing: 0 while drawing is suppressed, else the mode.
    std::int16_t GetDrawMode(std::int16_t mode) const { return IsDrawingSuppressed() ? 0 : mode; }
    MQDrawPrepMgr* GetDisplay() const { return mDisplay; }
    void SetDisplay(MQDrawPrepMgr* display) { mDisplay = display; }
    // Redraws through the display; false without one.
    virtual bool Redraw();
    // Whether a zoomed scroll by whole pixels may move the view's pixels:
    // false where the margins show what a moved drawing does not match.
    virtual bool ZoomedScrollMovesPixels() { return true; }

    // A text without paragraph data answers the shared null manager.
    virtual MQAbstractParagraphDataMgr& GetParagraphDataMgr();

    // Scrolling (MQScrollable): the scroller's work, and what the view
    // needs around it (its surface's scroll position, the notifications).
    MQTelaTextScroller& GetScroller() { return *mScroller; }
    void ScrollToSelectionStart() override;
    bool ScrollSelectionIntoView() override;
    bool CanScrollHorizontally() const override;
    bool SetScrollHorizontally(bool allow) override;
    bool CanScrollVertically() const override;
    bool SetScrollVertically(bool allow) override;
    void ScrollToRange(int mode, const MQRangeSpec& range) override;
    // Posts "Scroll Position Changed"; the quiet form posts nothing.
    void ScrollByUnits(int horizontal, int vertical) override;
    void ScrollByUnitsQuietly(int horizontal, int vertical);
    void ScrollTo(std::int32_t horizontal, std::int32_t vertical) override;
    void KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range) override;
    MQPoint GetScrollValues() const override;
    void SetScrollValuesAndNotify(const MQPoint& values) override;
    void SetScrollValues(const MQPoint& values) override;
    MQPoint GetScrollMaxima() const override;
    std::int32_t GetVerticalUnit() const override;
    std::int32_t GetHorizontalUnit() const override;

    // ---- Display, geometry and pagination (MQTelaTextDisplay.cpp).
    // Rectangles are (x, y, width, height); positions resolve as ranges do.
    MQRect GetPageRect() const;
    // The area shown.
    void SetVisibleRect(const MQRect& rect);
    MQRect GetVisibleRect() const;
    std::int32_t GetPageGap() const;
    void SetPageGap(std::int32_t gap);
    // Per thousand: the scale the text is drawn at, 1000 a unit a pixel.
    std::int32_t GetScale() const override;
    void SetScale(std::int32_t permille) override;
    // The zoom the writer chose, per thousand (1000 is 100 %): the scale
    // over the screen's own, so that 100 % shows a page at its printed size.
    std::int32_t GetZoom() const;
    void SetZoom(std::int32_t permille);
    // The screen's pixels to a page's point, per thousand (its logical dots
    // per inch over 72); a change keeps the zoom.
    void SetScreenScale(std::int32_t permille);
    std::int32_t GetScreenScale() const { return mScreenScale; }
    MQRect UnscaleRect(const MQRect& rect) const;
    // The text has no surface until a view gives it one; asked for one
    // before, it makes a surface without a view from the graphics factory.
    MQPaintSurface GetPaintSurface() override;
    void SetPaintSurface(const MQPaintSurface& surface, bool force) override;
    bool HasPaintSurface() const { return mPaintSurface.has_value(); }
    // Gives the text a surface without a view.
    void DetachPaintSurface();
    // The text draws on the globals' default device again: a device of its
    // own is closed.
    void CloseDevice();
    // Graphics on the text's own drawing target, from the text engine's
    // factory; null without a factory or a target.
    std::unique_ptr<MQTelaGraphics> GetGraphics() const;
    // Draws the whole text into the graphics (bound to the text for the
    // call) as the view draws it, inside a drawing preparation of the
    // display; nothing for graphics that cannot take a text.
    void DrawInto(MQGraphics& graphics);
    // After every DrawInto; nothing here.
    virtual void AfterDrawInto() {}
    MQRect GetPaintSurfaceRect() const override;
    // Through the surface's conversions; unchanged without a surface.
    MQPoint SurfaceToScreen(const MQPoint& point) const;
    MQPoint ScreenToSurface(const MQPoint& point) const;
    MQPoint SurfaceToWindow(const MQPoint& point) const;
    MQPoint WindowToSurface(const MQPoint& point) const;
    // The page at the display's scale, as high as the surface and at its top.
    MQRect GetPageRectInView() const;
    // Fits the page to the surface (fit-width flag) and centres it in the
    // surface's width (centre flag). Nothing without a surface.
    void FitPageToView();
    // The text of a floating window: its page follows its view's width.
    void SetFloatingWindowText(bool floating);
    bool IsFloatingWindowText() const { return mFloatingWindowText; }
    // Off: the text takes no sideways scroll (its page fits the view);
    // scrolling down to its end stays.
    void SetScrollerOption(bool on) { mScrollerOption = on; }
    bool GetScrollerOption() const { return mScrollerOption; }
    // Posts "Text About To Draw" (the display prepares its drawing).
    void PostTextAboutToDraw();
    void InvalidateView() override;
    void InvalidateRange(const MQRangeSpec& range) override;
    // Text in the selection list marked for locating is located now.
    void LocateSelection();
    bool IsShowInvisibles() const override;
    void SetShowInvisibles(bool show) override;
    bool IsSmartQuotes() const override;
    void SetSmartQuotes(bool smart) override;
    bool IsCaretOff() const;
    void SetCaretOff(bool off);
    // Printing-style drawing: no background or page frame.
    bool IsBackgroundSuppressed() const;
    // The bounds of the range's highlight (its last character's end).
    MQRect GetRangeRect(const MQRangeSpec& range, bool relative, bool scaled) const;
    // The rectangles the range's highlight covers, a line or less each, in
    // the coordinates of the highlight drawn in the view; none when empty.
    std::vector<MQRect> GetRangeRects(const MQRangeSpec& range) const;
    MQRect GetCharRect(bool viewRelative, bool scaled, const MQTextPosition& position) const override;
    MQRect GetDefaultCharRect(const MQTextPosition& position) const override;
    MQRect GetCaretRect(const MQTextPosition& position) const;
    // The line segment holding the position; never narrower than 1.
    MQRect GetLineRect(bool relative, bool scaled, const MQTextPosition& position) const override;
    // The scroll position (horizontal, vertical).
    MQPoint GetViewOrigin() const;
    // With paginate the whole text is laid out first; otherwise only the
    // pages laid out so far count.
    std::int32_t CountPages(bool paginate) const;
    // Page layout: the text shown as pages, one below the other.
    void SetPageLayout(bool on);
    bool IsPageView() const;
    void PaginateTo(const MQTextPosition& position);
    // Lays out block by block up to the page; false when the text ends first.
    bool RelayoutAll(std::int32_t pageLimit);
    void RelayoutDocument();
    std::int32_t CountParagraphs() override;
    std::int32_t GetDocumentHeight() const;
    // The end of the first block still to be laid out or placed, or -1.
    std::int32_t GetFirstDirtyBlockEnd() const;
    std::int32_t GetFirstVisiblePage() const;
    std::int32_t GetLastVisiblePage() const;
    // Page indexes from 0; page numbers as the user reads them.
    virtual std::int32_t GetPageIndexAt(const MQTextPosition& position, bool rebuild) const;
    virtual std::string GetPageNumberText(const MQTextPosition& position, bool rebuild) const;
    virtual std::string FormatPageNumber(std::int32_t index) const;
    // -2 when the text is no number (also with anything after its digits).
    virtual std::int32_t ParsePageNumber(const std::string& text) const;
    // The caret blinks while the text is active (the idle step).
    void BlinkCaret() override;
    // Told of the mouse in the text's panes; not owned.
    void SetMouseListener(MQMouseListener* listener) override { mMouseListener = listener; }
    MQMouseListener* GetMouseListener() const { return mMouseListener; }
    // The processor clock when the text was made; derived texts time typing by it.
    std::clock_t GetTypingClock() const { return mTypingClock; }

    // Change flags go to the listener; deliverNow 1 hands them over at once.
    void NotifyTextChanged(std::uint32_t flags, int deliverNow);
    void SetNotifyEnabled(bool enabled);
    // Hands the accumulated flags to the listener (the display does after drawing).
    void DeliverChangeFlags();
    std::int32_t GetBatchDepth() const { return mBatchDepth; }

    // ---- Formats (MQTelaTextFormats.cpp). A range that is the caret of a
    // caret selection reads the insertion style.
    MQFontDesc GetFontDesc(const MQRangeSpec& range) const override;
    // Applies the valid parts (the name through the font mapping); false,
    // with nothing posted, when nothing but the adornment was to change.
    bool ApplyFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo) override;
    // ApplyFontDesc unrecorded and without its notices, for a caller that
    // applies a font piece by piece and tells of it once (PostFontChanged
    // and its own scroll check).
    bool ApplyFontDescWithoutNotices(const MQFontDesc& desc, const MQRangeSpec& range);
    void PostFontChanged();
    virtual void SetFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo);
    // Only what the whole range shares is valid. The right indent counts
    // from the page's left edge.
    MQParagraphDesc GetParagraphDesc(const MQRangeSpec& range) const override;
    // The caret's left, right and first-line indents as GetParagraphDesc
    // gives them, read without the rest: false for a selection or a caret
    // whose paragraph has more than one format.
    bool GetCaretIndents(std::int32_t& left, std::int32_t& right, std::int32_t& first) const;
    // Changes the valid values that differ; notifies even when none did.
    void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) override;
    // Takes the range off its character and paragraph sheets.
    void ClearFormatting(const MQRangeSpec& range);
    // Space before counted in lines of the range's sheet (or own style).
    std::int32_t GetSpaceBeforeLines(const MQRangeSpec& range) const;
    // The same from the range's paragraph format, which the caller has read.
    std::int32_t GetSpaceBeforeLines(const MQRangeSpec& range, const MQParagraphDesc& desc) const;
    // Sets it on the selection; the range gives the line height.
    void SetSpaceBeforeLines(std::int32_t lines, const MQRangeSpec& range);
    // The height of one line of the font, as the engine measures it: the
    // unit of a paragraph format's space before counted in lines.
    std::int32_t LineHeightOfFont(const MQFontSpec& font) const;
    // The engine keeps a right indent as the distance from the page's right
    // edge; formats give it as the distance from the left edge.
    std::int32_t RightIndentFromPageEdge(std::int32_t rightIndent) const { return GetPageWidth() - rightIndent; }
    double GetDefaultTabInches(const MQRangeSpec& range) const;
    // Absolute sheet ids at the range start; the style id is -1 without
    // style runs; consistent when one paragraph format covers the range.
    MQStyleSheetID GetStyleSheetID(const MQRangeSpec& range) const override;
    virtual void ApplyStyleSheet(const MQStyleSheetID& id, const MQRangeSpec& range);
    // The paragraph holding the position takes the sheets; unless
    // wholeParagraph, the soft returns around it become paragraph breaks.
    void ApplyStyleSheetToParagraphs(const MQStyleSheetID& id, std::int32_t position, bool wholeParagraph) override;
    // The nearest soft return before and the first after the offset (-1:
    // the selection) in its paragraph become carriage returns.
    void BreakSoftLinesAround(std::int32_t offset);
    // New sheets when the paragraph spec has no sheet id (it then gets the
    // new ones); otherwise its paragraph sheet changes, and with redefine
    // its character sheet too. Space before is counted in lines.
    void DefineStyleSheet(const MQFontSpec& font, MQParagraphSpec& paragraph, bool redefine) override;
    // The last character of the nearest paragraph at or before the
    // position with the id's paragraph sheet; -1 when none.
    std::int32_t FindParagraphWithStyleSheet(const MQStyleSheetID& id, std::int32_t position) const;
    // From the position on, the first style run with the id's sheets
    // (character and paragraph, either sign): its paragraph's text without
    // the break and with "[]" pairs removed goes to text, and the end of the
    // paragraph after its break is answered; -1 when no run has them.
    std::int32_t FindParagraphTextWithStyleSheet(const MQStyleSheetID& id, MQString& text,
                                                 std::int32_t position) const;
    // The start of the next paragraph with the id's paragraph sheet (with
    // skipCurrent, after the position's paragraph); -1 when none. sawOther
    // (may be null) tells whether a paragraph of otherId's came between.
    // With a limit, paragraphs starting at or after it are not looked at.
    std::int32_t FindNextParagraphWithStyle(const MQStyleSheetID& id, bool skipCurrent, const MQStyleSheetID& otherId,
                                            bool* sawOther, std::int32_t position, std::int32_t limit = -1) const;
    // Stops of kind none are left out; kinds other than centre, right and
    // decimal read as left.
    std::vector<MQTabStop> GetTabStops(const MQRangeSpec& range) const;
    // A kind outside none..decimal changes nothing.
    void SetTabStop(const MQTabStop& tab, const MQRangeSpec& range);
    MQColor GetBackgroundColor() const;
    virtual void SetBackgroundColor(const MQColor& color);
    // ---- Copy, paste, plain text and the text's own data.
    MQString GetText(const MQRangeSpec& range, bool caseForms, bool stripBrackets) const override;
    // The characters of [start, end) as stored, NULs and all; the ends are
    // kept inside the text.
    std::string GetStoredBytes(std::int32_t start, std::int32_t end) const;
    static MQString RemoveBrackets(const MQString& text);
    // The sentence around the position (ends are '!', '.' and '?'; a
    // carriage return also ends one) with its start offset.
    MQSentence GetSentenceAt(std::int32_t position) const;

    // A new text (no undo manager, no listener) holding a copy of the range.
    std::unique_ptr<MQTelaText> CopyRange(const MQRangeSpec& range) const;
    std::unique_ptr<MQTelaScrapText> CopyToScrap(const MQRangeSpec& range);
    // A scrap for the kind read from a clipboard; null refuses that kind.
    virtual std::unique_ptr<MQTelaScrapText> NewScrap(const MQTelaScrapBase* kind);
    virtual void CopyToScrap(MQTelaScrapText& scrap, const MQRangeSpec& range);
    // Replaces the range by the source's content (one undo record) and
    // answers where it went. A source that is not a text object is refused:
    // nothing changes and the unset range is answered.
    virtual MQRange PasteText(const MQTextInterface& source, const MQRangeSpec& range);
    // The source's content at the position, without undo or notification.
    void InsertTextObject(const MQTelaText& source, std::int32_t position);
    // A scrap in its clipboard form (a data stream); raises the stream's
    // exceptions for data that is not one.
    virtual MQRange ScrapMemoryPaste(MQMemObject& memory, const MQRangeSpec& range);
    // A paste over a whole paragraph keeps the target's break unless the
    // scrap ends with one; smart spaces come from the scrap's state.
    virtual MQRange ScrapPaste(MQTelaScrapText& scrap, const MQRangeSpec& range);
    virtual std::int32_t AdjustScrapForPaste(MQTelaScrapText& scrap, std::int32_t offset);
    virtual void AfterScrapPaste(MQTelaScrapText&, std::int32_t) {}
    // The paste stopped with an exception after AdjustScrapForPaste.
    virtual void ScrapPasteFailed(MQTelaScrapText&) {}
    // The range ends at the text's end with an embedded object as its last character.
    bool EndsWithEmbeddedObject(const MQRangeSpec& range) const;

    // The Edit menu over the general pasteboard: the text scrap and its
    // plain text. Called from the event loop: failures are reported, and a
    // paste of data that is not a scrap changes nothing. False when nothing
    // was done.
    bool CopySelectionToClipboard();
    bool CutSelectionToClipboard();
    bool PasteFromClipboard();
    bool PastePlainTextFromClipboard();

    MQTelaData& GetData() { return mData; }
    const MQTelaData& GetData() const { return mData; }
    MQSpellCheckDocData& GetSpellCheckDocData() { return mData.GetSpellCheckDocData(); }
    // ---- End of copy and paste.

    // Embedded objects (MQTelaTextEmbeds.cpp). The object goes in at the
    // position as a client-kind engine object answered by this text's
    // handler; a range there is replaced.
    void InsertEmbeddedObject(const MQEmbeddedRef& object, const MQTextPosition& position, bool recordUndo);
    // The object of the style run at the offset; empty at the end of the text.
    MQEmbeddedRef GetEmbeddedRefAt(std::int32_t offset) const;
    // The next object of the kind from offset on (direction 0 forward, else
    // backward); offset is left at its start. Empty when there is none.
    MQEmbeddedRef FindEmbeddedRef(int direction, std::int32_t& offset, std::int32_t kind) const;
    // The same forward, among objects starting before end only.
    MQEmbeddedRef FindEmbeddedRefInRange(std::int32_t& offset, std::int32_t end, std::int32_t kind) const;
    // Deletes the previous handler.
    void SetEmbeddedMsgHandler(std::unique_ptr<MQEmbeddedRefMsgHandler> handler);
    MQEmbeddedRefMsgHandler* GetEmbeddedMsgHandler() const { return mEmbedHandler.get(); }

    // The edits the change hook reported, counted from the text's making:
    // bytes inserted at an offset (delta > 0) or removed from it (delta <
    // 0). A pane that does not drive the text follows them with its own
    // selection and draws only the lines they touched.
    struct Edit {
        std::int32_t offset;
        std::int32_t delta;
    };
    std::uint64_t GetEditCount() const { return mEditCount; }
    // The edits after the first count ones, oldest first; false when only
    // the latest are kept and some of those are gone.
    bool GetEditsSince(std::uint64_t count, std::vector<Edit>& edits) const;

    // Hooks derived texts override. The base keeps the edit for
    // GetEditsSince: an override calls it.
    virtual void TextChangedAt(std::int32_t offset, std::int32_t count);
    // The scroller kept the caret in view by scrolling from the earlier
    // scroll position (horizontal, vertical).
    virtual void ScrolledFrom(const MQPoint&) {}
    virtual bool IsAutoCapitalizeOn() const { return false; }
    // A speech laid out again after its cue changed, and every paragraph
    // formatted again from its element: only texts with elements have them.
    virtual void RelayoutSpeech() {}
    virtual void RefreshElements() {}
    // Abbreviations after which a typed letter is not capitalised.
    static bool EndsInAbbreviation(const std::string& word);

protected:
    virtual void AfterKeyInsert() {}
    virtual void BeforeReplaceSelection() {}
    virtual void AfterReplaceSelection() {}
    virtual void AfterKey(MQKeyEvent&) {}

    void WillWrite() const override;
    void DidWrite() const override;
    void WillRead() override;
    void DidRead() override;
    // The text's own data follows its engine record.
    void ReadOwnData(MQIStream& stream) override;
    void WriteOwnData(MQOStream& stream) const override;

private:
    void Initialise();
    void InstallHooks();
    void ApplyLayoutDefaults();
    void PostNotification(const char* name);
    void KeyDownUnguarded(MQKeyEvent& event);
    MQRange ReplacementRange(MQRange selection, bool deleteKey) const;
    void DeleteWordBackward();
    void DeleteWordForward();
    std::int16_t DrawArg() const { return IsDrawingSuppressed() ? 0 : 1; }
    // Formats.
    void ApplyDefaultFont();
    std::int32_t GetPageWidth() const;
    bool IsSelection(const MQRangeSpec& range) const;
    std::int32_t LineHeightOfSheet(const MQRangeSpec& range) const;
    void EngineStyleOf(const MQFontSpec& font, TeStyleRecord& style, TeFontRecord& fontRecord) const;
    // The line height of a style EngineStyleOf built; the records given
    // stay as they are.
    std::int32_t LineHeightOfStyle(TeStyleRecord style, TeFontRecord fontRecord) const;

    // Sentence starts while typing, for IsAutoCapitalizeOn.
    struct Capitaliser {
        std::int32_t state = 0;
        std::int32_t lastOffset = 0;
        std::string word;
        void See(MQKeyEvent& event, const MQTelaText& text);
    };

    std::unique_ptr<MQTelaTextScroller> mScroller;
    std::unique_ptr<MQEmbeddedRefMsgHandler> mEmbedHandler = std::make_unique<MQEmbeddedMsgHandler>();
    MQTelaData mData;
    Capitaliser mCapitaliser;
    std::optional<MQPaintSurface> mPaintSurface;
    std::int32_t mScreenScale = 1000;
    // The surface the pending change flags were gathered for.
    mutable const void* mChangeSurface = nullptr;
    MQMouseListener* mMouseListener = nullptr;
    std::clock_t mTypingClock = 0;
    std::uint64_t mEditCount = 0;
    std::deque<Edit> mEdits; // the latest
    TypedCharacter mTypedCharacter;
    MQUndoMgr* mUndoMgr = nullptr;
    MQDrawPrepMgr* mDisplay = nullptr;
    MQTextListener* mTextListener = nullptr;
    std::int32_t mDrawSuppressCount = 0;
    // The listener's flags waiting for delivery (mutable: writing a text
    // turns notifications off without changing its content).
    mutable std::uint32_t mPendingChangeFlags = 0;
    mutable bool mNotifyEnabled = false;
    std::int32_t mBatchDepth = 0;
    bool mReadOnly = false;
    // Neither is stored with the text.
    bool mFloatingWindowText = false;
    bool mScrollerOption = true;
};
