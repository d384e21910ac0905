// A text interface for the framework's tests: the text operations do
// nothing; tests give the read-only test and the change batches.
#pragma once

#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQString.h"

class MQTestTextInterface : public MQTextInterface {
public:
    std::int32_t GetTextLength() const override { return 0; }
    void InsertTextAt(const MQString&, const MQRangeSpec&, bool, int) override {}
    signed char GetCharAt(std::int32_t) const override { return 0; }
    void DeleteRange(const MQRangeSpec&) override {}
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
