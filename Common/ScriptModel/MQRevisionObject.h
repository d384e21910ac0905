// One revision set: its name, id, mark, text and page colours and style.
#pragma once

#include "Common/Foundation/MQNameObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>
#include <utility>

// The measured font of the revision mark: ascent, descent and leading.
struct MQMarkFontMetrics {
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t leading = 0;
    friend bool operator==(const MQMarkFontMetrics&, const MQMarkFontMetrics&) = default;
};

class MQRevisionObject : public MQNameObject {
public:
    MQRevisionObject();
    ~MQRevisionObject() override;

    // The name, the text colour, the id, the style and the mark; the page
    // colour and the full-revision flag live only in the XML form.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::int32_t GetID() const { return mID; }
    void SetID(std::int32_t id) { mID = id; }
    const std::string& GetMark() const { return mMark; }
    // A new mark measures differently.
    void SetMark(const std::string& mark);
    MQColor GetPageColor() const { return mPageColor; }
    // Only the revision page colours are taken; any other is ignored.
    void SetPageColor(const MQColor& color);
    MQColor GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }
    std::int32_t GetStyle() const { return mStyle; }
    void SetStyle(std::int32_t style) { mStyle = style; }
    bool IsFullRevision() const { return mFullRevision; }
    void SetFullRevision(bool full) { mFullRevision = full; }

    // The mark's size and font as last measured at the display scale.
    void SetMarkSize(std::int32_t width, std::int32_t height);
    void SetMarkFontMetrics(const MQMarkFontMetrics& metrics);
    std::pair<std::int32_t, std::int32_t> GetMarkSize() const { return mMarkSize; }
    MQMarkFontMetrics GetMarkFontMetrics() const { return mMarkFont; }
    bool IsMarkCacheStale() const { return mMarkSizeStale || mMarkFontStale; }
    void InvalidateMarkCache();

    // White and the nine page colours of revised pages.
    static bool IsRevisionPageColor(const MQColor& color);

private:
    std::int32_t mID = 0;
    std::string mMark = "*";
    MQColor mPageColor = MQColor::kWhite;
    MQColor mColor = MQColor::kBlack;
    std::int32_t mStyle = 0;
    bool mFullRevision = false;
    std::pair<std::int32_t, std::int32_t> mMarkSize{0, 0};
    MQMarkFontMetrics mMarkFont;
    bool mMarkSizeStale = true;
    bool mMarkFontStale = true;
};
