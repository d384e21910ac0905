// Keeps a text's caret hidden and undrawn for a scope (drag and drop,
// display changes, work that must not blink it), then puts back what was
// there: nested deactivators restore the outer state.
#pragma once

#include <cstdint>

class MQTelaText;

class MQTelaDeactivator {
public:
    explicit MQTelaDeactivator(MQTelaText& text);
    MQTelaDeactivator(const MQTelaDeactivator&) = delete;
    MQTelaDeactivator& operator=(const MQTelaDeactivator&) = delete;
    // Lets nothing out.
    ~MQTelaDeactivator();

private:
    MQTelaText& mText;
    std::int16_t mCaretVerb;
    bool mWasNoCaret;
};
