// The named, typed, observable attributes of a board list item: keys that
// name a value of one type, and values that post
// "MQAttributeValueChangeNotification" (subject: the value) on every change
// made through a setter, also when the new value equals the old one.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQValueBase.h"
#include "Common/Foundation/MQValueBaseDelegate.h"
#include "Common/Framework/MQColor.h"
#include "TelaText/Common/MQTelaText.h"

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

class MQKeyBase {
public:
    explicit MQKeyBase(std::string name) : mName(std::move(name)) {}
    MQKeyBase(const MQKeyBase&) = delete;
    MQKeyBase& operator=(const MQKeyBase&) = delete;
    virtual ~MQKeyBase() = default;

    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};

// Compared by identity: only the key objects below are ever used.
template <typename T>
class MQAttributeKey : public MQKeyBase {
public:
    using ValueType = T;
    using MQKeyBase::MQKeyBase;
};

// The five keys of the program, made on first use and kept until exit.
inline const MQAttributeKey<std::string>& TitleKey()
{
    static const MQAttributeKey<std::string> key("Title");
    return key;
}
inline const MQAttributeKey<std::shared_ptr<MQTelaText>>& ContentKey()
{
    static const MQAttributeKey<std::shared_ptr<MQTelaText>> key("Content");
    return key;
}
inline const MQAttributeKey<std::string>& PageGoalLabelKey()
{
    static const MQAttributeKey<std::string> key("PageGoalLabel");
    return key;
}
// In pages; -1 for none.
inline const MQAttributeKey<double>& PageGoalKey()
{
    static const MQAttributeKey<double> key("PageGoal");
    return key;
}
inline const MQAttributeKey<MQColor>& ColorKey()
{
    static const MQAttributeKey<MQColor> key("Color");
    return key;
}

// A value of a string, a double (-1 at first), a colour (black at first) or
// a rich text (a new, empty text owned by the value). Readers take the
// datum through GetValue; a value whose delegate has gone changes silently.
template <typename T>
class MQAttributeValue : public MQValueBase {
public:
    MQAttributeValue() : mValue(Initial()) { SetDelegate(MQValueBaseDelegate::GetDefault()); }
    MQAttributeValue(const MQAttributeValue&) = delete;
    MQAttributeValue& operator=(const MQAttributeValue&) = delete;
    ~MQAttributeValue() override = default;

    const T& GetValue() const { return mValue; }

    // Strings as they are, numbers in the stream's default form (six
    // significant digits); a colour or a rich text gives no text.
    MQString ToString() const override
    {
        if constexpr (std::is_same_v<T, std::string>) {
            return MQString(mValue);
        } else if constexpr (std::is_same_v<T, double>) {
            std::ostringstream out;
            out << mValue;
            return MQString(out.str());
        } else {
            return MQString();
        }
    }

    // A string is assigned; a number is read by stream extraction (a text
    // that is no number stores 0, an empty or blank text keeps the value),
    // and both notify; a colour or a rich text ignores the call.
    MQValueBase& FromString(const MQString& text) override
    {
        if constexpr (std::is_same_v<T, std::string>) {
            SetString(text.str());
        } else if constexpr (std::is_same_v<T, double>) {
            std::istringstream in(text.str());
            in >> mValue;
            AnnounceChange();
        }
        return *this;
    }

    void SetString(const std::string& value)
        requires std::is_same_v<T, std::string>
    {
        mValue = value;
        AnnounceChange();
    }
    void SetDouble(double value)
        requires std::is_same_v<T, double>
    {
        mValue = value;
        AnnounceChange();
    }
    void SetColor(const MQColor& value)
        requires std::is_same_v<T, MQColor>
    {
        mValue = value;
        AnnounceChange();
    }
    // Stores the colour without telling anyone (an item's first colour, a
    // colour read from a file).
    void Assign(const MQColor& value)
        requires std::is_same_v<T, MQColor>
    {
        mValue = value;
    }
    // Replaces the text object by another one.
    void SetRichText(std::shared_ptr<MQTelaText> text)
        requires std::is_same_v<T, std::shared_ptr<MQTelaText>>
    {
        mValue = std::move(text);
        AnnounceChange();
    }

private:
    static T Initial()
    {
        if constexpr (std::is_same_v<T, double>)
            return -1.0;
        else if constexpr (std::is_same_v<T, std::shared_ptr<MQTelaText>>)
            return std::make_shared<MQTelaText>(nullptr, nullptr);
        else
            return T{};
    }

    T mValue;
};

// The value an item's rich-text controls edit.
using MQTextAttributeValue = MQAttributeValue<std::shared_ptr<MQTelaText>>;
