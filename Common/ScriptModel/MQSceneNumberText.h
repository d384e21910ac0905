// What the scene number manager needs of the script text: its paragraphs
// with their element types, and the per-paragraph runs (in document order)
// that hold each paragraph's number, label, bookmark and summary.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <string>

class MQSubject;

class MQSceneNumberText {
public:
    virtual ~MQSceneNumberText() = default;

    virtual std::int32_t GetTextLength() const = 0;
    virtual std::int32_t GetSelectionStart() const = 0;
    virtual MQRange GetParagraphRange(std::int32_t offset) const = 0;
    // The element type code of the paragraph holding the offset.
    virtual std::int32_t GetElementTypeAt(std::int32_t offset) const = 0;
    // The start of the next paragraph after the one holding the offset that
    // has the element's paragraph style; -1 for none.
    virtual std::int32_t FindNextParagraphWithElement(std::int32_t offset, std::int32_t elementType) const = 0;
    // The start of the nearest paragraph from the one holding the offset
    // back that has the element type, stopping before the second
    // paragraph's predecessor; -1 for none. A text can answer it faster
    // than a paragraph at a time.
    virtual std::int32_t FindPreviousParagraphWithElement(std::int32_t offset, std::int32_t elementType) const
    {
        std::int32_t start = GetParagraphRange(offset).start;
        for (;;) {
            if (GetElementTypeAt(start) == elementType)
                return start;
            if (start <= 1)
                return -1;
            start = GetParagraphRange(start - 1).start;
        }
    }

    virtual std::int32_t GetRunCount() const = 0;
    virtual MQRange GetRunRange(std::int32_t index) const = 0;
    // Kinds 0 to 3: number, label, bookmark, summary.
    virtual std::string GetRunText(std::int32_t index, std::uint32_t kind) const = 0;
    virtual void SetRunText(std::int32_t index, std::uint32_t kind, const std::string& text) = 0;
    // The run of the paragraph holding the offset, -1 when it has none.
    virtual std::int32_t FindRunAt(std::int32_t offset) const = 0;
    // Makes the run for the paragraph holding the offset; returns its index.
    virtual std::int32_t CreateRunAt(std::int32_t offset) = 0;

    // The subject of "Scene Numbers Changed".
    virtual MQSubject* GetSubject() = 0;
};
