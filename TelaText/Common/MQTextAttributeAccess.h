// Reads and changes one character attribute of a range of a text at a time.
// Each getter answers the value and whether it is the same over the whole
// range; each setter applies only its own field.
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQRangeSpec;
class MQTelaText;

class MQTextAttributeAccess {
public:
    template <class T>
    struct Reading {
        T value{};
        bool consistent = false;
    };
    // Style bits with the mask of the bits that agree (or, when setting,
    // of the bits to change).
    struct StyleBits {
        std::uint32_t bits = 0;
        std::uint32_t mask = 0;
    };
    struct OptionalValue {
        std::int32_t value = 0;
        bool valid = false;
    };

    // The text is not owned; make one on the stack for each use.
    explicit MQTextAttributeAccess(MQTelaText& text) : mText(text) {}

    // A caret range at a caret selection reads the insertion style.
    StyleBits GetStyleBits(const MQRangeSpec& range) const;
    Reading<std::int32_t> GetCustomStyle(const MQRangeSpec& range) const;
    Reading<std::int32_t> GetAdornmentStyle(const MQRangeSpec& range) const;
    // Mac Roman; a substituted family reads as its substitute.
    Reading<std::string> GetFontName(const MQRangeSpec& range) const;
    // Whole points: the fraction is dropped.
    Reading<std::int32_t> GetPointSize(const MQRangeSpec& range) const;
    // Consistent when red, green and blue all agree.
    Reading<MQColor> GetTextColor(const MQRangeSpec& range) const;
    Reading<MQColor> GetBackgroundColor(const MQRangeSpec& range) const;
    // All of the above but the font name from one reading of the style,
    // for callers that want every attribute of a range at once.
    struct StyleReadings {
        StyleBits bits;
        Reading<std::int32_t> custom;
        Reading<std::int32_t> adornment;
        Reading<std::int32_t> size;
        Reading<MQColor> text;
        Reading<MQColor> background;
    };
    StyleReadings GetStyleReadings(const MQRangeSpec& range) const;
    // The font name and the style readings at once where the range is the
    // selection's lone caret (the insertion style's, read without listing
    // ranges); false, with nothing read, for any other range.
    bool GetCaretReadings(const MQRangeSpec& range, Reading<std::string>& name, StyleReadings& readings) const;

    // Bits under the mask; the twelfths and sheet-merge words are never
    // changed; small caps get 75 (per cent), super- and subscript 3 (points).
    void SetStyleBits(const StyleBits& style, std::int16_t drawMode, const MQRangeSpec& range);
    // Nothing when not valid or when the whole range has the value already;
    // true when applied.
    bool SetCustomStyle(const OptionalValue& style, std::int16_t drawMode, const MQRangeSpec& range);
    bool SetAdornmentStyle(const OptionalValue& style, std::int16_t drawMode, const MQRangeSpec& range);
    // At most 63 characters are kept; the font's other fields are cleared.
    void SetFontName(const std::string& name, std::int16_t drawMode, const MQRangeSpec& range);
    void SetPointSize(std::int32_t size, std::int16_t drawMode, const MQRangeSpec& range);
    void SetTextColor(const MQColor& color, std::int16_t drawMode, const MQRangeSpec& range);
    void SetBackgroundColor(const MQColor& color, std::int16_t drawMode, const MQRangeSpec& range);

private:
    void SetColor(const MQColor& color, bool foreground, std::int16_t drawMode, const MQRangeSpec& range);
    bool SetStyleWord(int attribute, const OptionalValue& style, std::int16_t drawMode, const MQRangeSpec& range);

    MQTelaText& mText;
};
