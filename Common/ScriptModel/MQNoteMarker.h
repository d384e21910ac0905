// A ScriptNote type: its name, the character shown for its notes, its id
// and its colour.
#pragma once

#include "Common/Foundation/MQNameObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQNoteMarker : public MQNameObject {
public:
    MQNoteMarker() = default;
    MQNoteMarker(std::int32_t id, char marker, const std::string& name, const MQColor& color = MQColor::kBlack);
    MQNoteMarker(const MQNoteMarker&) = default;
    MQNoteMarker& operator=(const MQNoteMarker&) = default;
    ~MQNoteMarker() override;

    // The name, the marker, the id, the colour.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // "[!] - Name"; "[] - Name" without a marker.
    std::string GetLabel() const;

    // 0 for no marker.
    std::int32_t GetMarker() const { return mMarker; }
    void SetMarker(std::int32_t marker) { mMarker = marker; }
    std::int32_t GetID() const { return mId; }
    void SetID(std::int32_t id) { mId = id; }
    MQColor GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }

private:
    std::int32_t mMarker = 0;
    std::int32_t mId = 1;
    MQColor mColor = MQColor::kBlack;
};
