// The Format and Edit menu commands of a text pane over the selection of a
// text object: each do operation is one undo step, each update sets the
// state of the menu item that shows it. A handler over no text object (or
// over a text of another kind) refuses every command and disables its items.
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQCommandUIObject;
class MQFontDesc;
class MQParagraphDesc;
class MQRangeSpec;
class MQTelaText;
class MQTextInterface;

class MQTelaCmdHandler {
public:
    // The interface is not owned and must outlive the handler.
    explicit MQTelaCmdHandler(MQTextInterface* text);
    MQTelaCmdHandler(const MQTelaCmdHandler&) = delete;
    MQTelaCmdHandler& operator=(const MQTelaCmdHandler&) = delete;
    virtual ~MQTelaCmdHandler();

    virtual MQTextInterface* GetTextInterface() { return mInterface; }

    // Do operations: false when refused (no text object, or read-only where
    // that matters, or a dialog cancelled).
    bool ToggleInvisibles();
    bool AlignLeft();
    bool AlignCenter();
    bool AlignRight();
    bool AlignFull();
    bool SpacingSingle();
    bool SpacingOneAndHalf();
    bool SpacingDouble();
    bool LeadingVeryTight();
    bool LeadingTight();
    bool LeadingRegular();
    bool LeadingLoose();
    // Sizes are kept within 1..200; one that does not parse is 1.
    bool SetFontSize(const std::string& size);
    // The font dialog over the selection's font; one undo step when confirmed.
    bool ChooseFont();
    bool ChooseOtherFontSize();
    bool ToggleStyle(std::uint32_t styleBit);
    // Swaps the case of every letter of the selection; nothing else changes.
    bool ToggleCase();
    bool TogglePageBreak();
    bool SetSpaceBefore(std::int32_t lines);
    bool ChooseOtherSpaceBefore();
    bool Copy();
    bool Cut();
    bool Paste();
    bool PastePlainText();
    bool Clear(const MQRangeSpec& range);

    // Helpers of the command objects, one undo step each.
    bool ApplyFontName(const std::string& name);
    bool ApplyFontSize(const std::string& size);
    bool ApplyTextColor(const MQColor& color);
    bool ApplyHighlightColor(const MQColor& color);

    // Update operations.
    void UpdateInvisibles(const MQCommandUIObject& item);
    void UpdateAlignment(const MQCommandUIObject& item, std::int32_t value);
    void UpdateSpacing(const MQCommandUIObject& item, std::int32_t value);
    void UpdateLeading(const MQCommandUIObject& item, std::int32_t value);
    void UpdateFontName(const MQCommandUIObject& item, const std::string& name);
    void UpdateFontSize(const MQCommandUIObject& item, std::int32_t size);
    void UpdateStyle(const MQCommandUIObject& item, std::uint32_t styleBit);
    void UpdateTextColor(const MQCommandUIObject& item, const MQColor& color);
    void UpdateHighlightColor(const MQCommandUIObject& item, const MQColor& color);
    void UpdatePageBreak(const MQCommandUIObject& item);
    void UpdateSpaceBefore(const MQCommandUIObject& item, std::int32_t lines);
    void UpdateOtherSpaceBefore(const MQCommandUIObject& item);
    void EnableOnRange(const MQCommandUIObject& item);
    void EnableIfWritable(const MQCommandUIObject& item);
    void EnableIfWritableRange(const MQCommandUIObject& item);
    void EnableAlways(const MQCommandUIObject& item);
    // A text that is not a text object reads as read-only.
    bool IsTextReadOnly() const;

    // The text object behind the interface, or null.
    MQTelaText* GetText() const { return mText; }

    // The largest size the other-size dialog gives and the most lines of
    // space before the other-space-before dialog gives.
    static constexpr std::int32_t kMaxFontSize = 200;
    static constexpr std::int32_t kMaxSpaceBeforeLines = 30;

protected:
    // The selection's font, read over at most its first 10001 characters.
    MQFontDesc SelectionFontDesc() const;
    MQParagraphDesc SelectionParagraphDesc() const;

private:
    bool SetParagraph(const char* event, std::int32_t undoType, const MQParagraphDesc& desc);
    bool SetFont(std::int32_t undoType, const MQFontDesc& desc);
    bool StartsNewPage() const;
    void PostTextChanged();
    bool Enabled(const MQCommandUIObject& item, bool enabled) const;

    MQTextInterface* mInterface;
    MQTelaText* mText;
};
