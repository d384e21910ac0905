// The menu commands of a text pane that carry a value of their own (a font,
// a size, lines of space before, a colour) over a text's selection.
#pragma once

#include "TelaText/Common/MQTelaCmdHandler.h"

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQCommandImp.h"

#include <cstdint>
#include <string>

class MQSubject;

// A menu command over a text object; built over anything else it holds no
// text, is disabled and refuses to run.
class MQTelaCommand : public MQCommandImp {
public:
    explicit MQTelaCommand(MQTextInterface* text);
    ~MQTelaCommand() override;
    bool IsEnabled() override { return GetText() != nullptr; }
    bool Execute() override { return false; }
    // Enabled when there is a text.
    bool Update(const MQCommandUIObject& item) override;
    MQTelaText* GetText() const { return mHandler.GetText(); }

protected:
    MQTelaCmdHandler& Handler() { return mHandler; }

private:
    MQTelaCmdHandler mHandler;
};

class MQFontMenuCommand : public MQTelaCommand {
public:
    MQFontMenuCommand(MQTextInterface* text, std::string name) : MQTelaCommand(text), mName(std::move(name)) {}
    bool Execute() override { return Handler().ApplyFontName(mName); }

private:
    std::string mName;
};

class MQFontSizeMenuCommand : public MQTelaCommand {
public:
    MQFontSizeMenuCommand(MQTextInterface* text, std::string size) : MQTelaCommand(text), mSize(std::move(size)) {}
    bool Execute() override { return Handler().ApplyFontSize(mSize); }

private:
    std::string mSize;
};

class MQSpaceBeforeMenuCommand : public MQTelaCommand {
public:
    MQSpaceBeforeMenuCommand(MQTextInterface* text, std::int32_t lines) : MQTelaCommand(text), mLines(lines) {}
    bool Execute() override { return Handler().SetSpaceBefore(mLines); }

private:
    std::int32_t mLines;
};

class MQColorMenuCommand : public MQTelaCommand {
public:
    MQColorMenuCommand(MQTextInterface* text, const MQColor& color) : MQTelaCommand(text), mColor(color) {}
    bool Execute() override;

private:
    MQColor mColor;
};

class MQHiliteColorMenuCommand : public MQTelaCommand {
public:
    MQHiliteColorMenuCommand(MQTextInterface* text, const MQColor& color) : MQTelaCommand(text), mColor(color) {}
    bool Execute() override;

private:
    MQColor mColor;
};

// A zoom scale of the pane's text, in thousandths; its item is checked
// while the text shows that scale.
class MQScalingMenuCommand : public MQTelaCommand {
public:
    // The pane is the subject of the appearance notice; not owned, may be null.
    MQScalingMenuCommand(MQTextInterface* text, MQSubject* pane, std::int32_t scale)
        : MQTelaCommand(text), mPane(pane), mScale(scale)
    {
    }
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    MQSubject* mPane;
    std::int32_t mScale;
};
