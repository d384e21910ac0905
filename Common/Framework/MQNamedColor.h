// A colour with a name, as documents keep them in lists.
#pragma once

#include "Common/Foundation/MQNameObject.h"
#include "Common/Framework/MQColor.h"

class MQNamedColor : public MQNameObject {
public:
    // No name, and the no-colour value.
    MQNamedColor();
    MQNamedColor(const MQColor& color, const std::string& name);
    ~MQNamedColor() override;

    const MQColor& GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }

    // The name, then the colour.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    friend bool operator==(const MQNamedColor& a, const MQNamedColor& b)
    {
        return a.GetName() == b.GetName() && a.mColor == b.mColor;
    }

private:
    MQColor mColor{-1, -1, -1};
};
