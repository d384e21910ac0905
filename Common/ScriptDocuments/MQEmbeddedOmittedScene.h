// An omitted scene: the whole scene, heading included, kept as a text of
// its own in an object of kind 4 at the start of the placeholder line that
// replaces it. Drawn as a small triangle in a box.
#pragma once

#include "TelaText/Common/MQEmbeddedRef.h"

#include "Common/Framework/MQColor.h"

class MQEmbeddedOmittedScene : public MQEmbeddedTextRef {
public:
    // Loaded from the record's object.
    explicit MQEmbeddedOmittedScene(TeMemRef embed);
    explicit MQEmbeddedOmittedScene(const TeEmbedRecord& embed);
    // A new one: its text's selection in Times 12, black on white.
    MQEmbeddedOmittedScene();

    // Kind 4, the first value, the scene's text, the frame when the record
    // holds one. A record that is not kind 4, ends inside the text, or
    // whose text holds omitted scenes raises "Corrupted file" and leaves
    // the object as it was.
    void Read(MQIStream& stream) override;
    // ... then 44 reserved zero bytes.
    void Write(MQOStream& stream) const override;

    MQDimension GetSize(MQGraphics& graphics) const override;
    void Draw(MQGraphics& graphics, const MQRect& rect) const override;

    void SetMarkColor(const MQColor& color) { mMarkColor = color; }
    void SetBoxColor(const MQColor& color) { mBoxColor = color; }

private:
    MQColor mMarkColor = MQColor::kBlack;
    MQColor mBoxColor = MQColor::kBlack;
};
