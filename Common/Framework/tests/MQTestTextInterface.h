// A text interface for the framework's tests: the text operations do
// nothing; tests give the read-only test and the change batches.
#pragma once

#include "TelaText/Common/MQTextInterface.h"

#include "Common/Framework/MQFontDesc.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQStyleSheetID.h"

#include <stdexcept>
#include "Common/Foundation/MQString.h"

class MQTestTextInterface : public MQTextInterface {
public:
    std::int32_t GetTextLength() const override { return 0; }
    void InsertTextAt(const MQString&, const MQRangeSpec&, bool, int) override {}
    signed char GetCharAt(std::int32_t) const override { return 0; }
    void DeleteRange(const MQRangeSpec&) override {}
    MQFontDesc GetFontDesc(const MQRangeSpec&) const override { return {}; }
    bool ApplyFontDesc(const MQFontDesc&, const MQRangeSpec&, bool) override { return false; }
    // The paragraph types live in the text objects' library, which these
    // tests do not link: they are never made here.
    MQParagraphDesc GetParagraphDesc(const MQRangeSpec&) const override { throw std::logic_error("no paragraphs"); }
    void SetParagraphDesc(const MQParagraphDesc&, const MQRangeSpec&) override {}
    MQStyleSheetID GetStyleSheetID(const MQRangeSpec&) const override { throw std::logic_error("no style sheets"); }
    void DefineStyleSheet(const MQFontSpec&, MQParagraphSpec&, bool) override {}
    void ApplyStyleSheetToParagraphs(const MQStyleSheetID&, std::int32_t, bool) override {}
    MQRange ResolveRange(const MQRangeSpec&) const override { return {}; }
    std::int32_t ResolvePositionOf(const MQTextPosition&) const override { return 0; }
    void SetSelectionRange(const MQRangeSpec&, int) override {}
    bool MoveCaret(int, bool, bool) override { return false; }
    void ExtendSelectionBy(std::int32_t, int) override {}
    void BeginNoDraw() override {}
    bool EndNoDraw(int) override { return false; }
    bool IsDrawingSuppressed() const override { return false; }
    void SetActive(bool) override {}
    bool IsActive() const override { return false; }
    void KeyDown(MQKeyEvent&) override {}
    MQString GetText(const MQRangeSpec&, bool, bool) const override { return MQString(); }
};
