// The least of a board item that its rich-text controls need until the
// boards land: whether it is editable or hidden, its changed flag, its
// colour, and a text attribute whose text object a control edits; and the
// description of one attribute control.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQValueBase.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <functional>
#include <memory>

class MQTelaText;

class MQItem {
public:
    virtual ~MQItem() = default;

    virtual bool IsEditable() const { return mEditable; }
    void SetEditable(bool editable) { mEditable = editable; }
    virtual bool IsHidden() const { return mHidden; }
    void SetHidden(bool hidden) { mHidden = hidden; }
    // Marked when one of its attributes was edited.
    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }
    // The "Color" attribute.
    const MQColor& GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }

private:
    bool mEditable = true;
    bool mHidden = false;
    bool mChanged = false;
    MQColor mColor;
};

// An attribute value whose datum is a rich text.
class MQTextAttributeValue : public MQValueBase {
public:
    explicit MQTextAttributeValue(std::shared_ptr<MQTelaText> text) : mText(std::move(text)) {}
    MQString ToString() const override;
    MQValueBase& FromString(const MQString& text) override;
    const std::shared_ptr<MQTelaText>& GetText() const { return mText; }

private:
    std::shared_ptr<MQTelaText> mText;
};

struct MQAttributeControlSpec {
    // Editable unless 0.
    std::int32_t mType = 0;
    MQRect mRect;
    // The control's place in the tab order, its edit control id.
    std::uint32_t mTabOrder = 0;
    std::function<MQString(const MQString&)> mFormatter;
    bool mWantsFirstFocus = false;
    bool mShowTruncWhenIdle = false;
    MQString mCueBanner;
    MQFontSpec mFontSpec;
};
