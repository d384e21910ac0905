// The questions a range specification asks of the text it resolves
// against: paragraph, word, line and page bounds, the selection, the size,
// positions, points and characters. Every text object answers them.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>

class MQRangeSpec;
class MQTextPosition;

class MQRangeSpecAccessor {
public:
    virtual ~MQRangeSpecAccessor() = default;

    // The one entry point through which ranges are resolved.
    MQRange ResolveRange(const MQRangeSpec& spec) const;

    // The end of every paragraph but the last lies after its carriage return.
    virtual MQRange ParagraphRangeAt(int32_t offset) const = 0;
    // The paragraph's text: its range without the carriage return closing it.
    MQRange WithoutReturn(MQRange paragraph) const;
    MQRange ParagraphTextRangeAt(int32_t offset) const { return WithoutReturn(ParagraphRangeAt(offset)); }
    virtual MQRange WordRangeAt(int32_t offset) const = 0;
    // The end lies after the line's last character.
    virtual MQRange LineRangeAt(int32_t offset) const = 0;
    virtual MQRange PageRange(int32_t page) const = 0;
    // (lowest, highest) offset of the selection.
    virtual MQRange SelectionRange() const = 0;
    virtual MQRange DocumentRange() const = 0;
    // A fixed offset, or the start or end of what its specification resolves to.
    virtual int32_t ResolvePosition(const MQTextPosition& position) const;
    virtual int32_t OffsetAtPoint(const MQPoint& point) const = 0;
    // The end of the selection that stays while it is extended.
    virtual int32_t SelectionAnchor() const = 0;
    virtual MQRange VisibleRange() const = 0;
    // 0 at or beyond the end of the text.
    virtual signed char CharAt(int32_t offset) const = 0;
};
