// The interface through which code outside the text objects reads and
// changes a text; the framework uses the read-only test and change batches.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQPaintSurface.h"

#include <cstdint>

class MQFontDesc;
class MQFontSpec;
class MQKeyEvent;
class MQMouseListener;
class MQParagraphDesc;
class MQParagraphSpec;
class MQRangeSpec;
class MQString;
class MQStyleSheetID;
class MQTextPosition;

class MQTextInterface : public MQSubject {
public:
    ~MQTextInterface() override = default;

    // True when the text may not be changed (its document is secure).
    virtual bool IsReadOnly() const = 0;

    // Opens one level of a batch of changes.
    virtual void BeginChanges() = 0;
    // Closes one level; redraw 1 redraws the text once no batch is open
    // and the text is shown in a display.
    virtual void EndChanges(int redraw) = 0;

    // The operations of a text, in the order the text object lists them.
    virtual std::int32_t GetTextLength() const = 0;
    // keepFormat gives the inserted text the replaced text's character format.
    virtual void InsertTextAt(const MQString& text, const MQRangeSpec& range, bool keepFormat, int redraw) = 0;
    // A blank (32) at or beyond the end of the text; case forms applied.
    virtual signed char GetCharAt(std::int32_t offset) const = 0;
    virtual void DeleteRange(const MQRangeSpec& range) = 0;
    virtual MQFontDesc GetFontDesc(const MQRangeSpec& range) const = 0;
    // False when the change needed no new format (an adornment alone).
    virtual bool ApplyFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo) = 0;
    virtual MQParagraphDesc GetParagraphDesc(const MQRangeSpec& range) const = 0;
    virtual void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) = 0;
    virtual MQStyleSheetID GetStyleSheetID(const MQRangeSpec& range) const = 0;
    virtual void DefineStyleSheet(const MQFontSpec& font, MQParagraphSpec& paragraph, bool redefine) = 0;
    virtual void ApplyStyleSheetToParagraphs(const MQStyleSheetID& id, std::int32_t position, bool wholeParagraph) = 0;
    virtual MQRange ResolveRange(const MQRangeSpec& range) const = 0;
    virtual std::int32_t ResolvePositionOf(const MQTextPosition& position) const = 0;
    virtual void SetSelectionRange(const MQRangeSpec& range, int drawMode) = 0;
    // False when the caret cannot move (the start or end of the text).
    virtual bool MoveCaret(int verb, bool forward, bool extend) = 0;
    virtual void ExtendSelectionBy(std::int32_t count, int drawMode) = 0;
    virtual void BeginNoDraw() = 0;
    virtual bool EndNoDraw(int redraw) = 0;
    virtual bool IsDrawingSuppressed() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    virtual void KeyDown(MQKeyEvent& event) = 0;

    // How the text is shown. A text that is never shown may leave these:
    // the rectangles are empty, the setters and the caret blink do nothing.
    virtual MQRect GetPaintSurfaceRect() const { return kZeroRect; }
    virtual void InvalidateView() {}
    virtual MQRect GetLineRect(bool /*relative*/, bool /*scaled*/, const MQTextPosition&) const { return kZeroRect; }
    virtual MQRect GetDefaultCharRect(const MQTextPosition&) const { return kZeroRect; }
    virtual MQRect GetCharRect(bool /*viewRelative*/, bool /*scaled*/, const MQTextPosition&) const
    {
        return kZeroRect;
    }
    virtual MQPaintSurface GetPaintSurface() { return MQPaintSurface(); }
    virtual void SetPaintSurface(const MQPaintSurface&, bool /*force*/) {}
    virtual void SetMouseListener(MQMouseListener*) {}
    virtual bool IsShowInvisibles() const { return false; }
    virtual void SetShowInvisibles(bool) {}
    virtual void BlinkCaret() {}
    // Per thousand.
    virtual std::int32_t GetScale() const { return 1000; }
    virtual void SetScale(std::int32_t) {}
    virtual bool IsSmartQuotes() const { return false; }
    virtual void SetSmartQuotes(bool) {}
    virtual void InvalidateRange(const MQRangeSpec&) {}
    virtual std::int32_t CountParagraphs() { return 0; }
    // The characters of the range; caseForms applies the all-caps and
    // lower-case styles, stripBrackets drops the "[]" that stands for each
    // embedded object.
    virtual MQString GetText(const MQRangeSpec& range, bool caseForms, bool stripBrackets) const = 0;
};
