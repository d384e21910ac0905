// The mouse listener a text pane installs for its text: mouse down, drag and
// up become the text engine's click tracking, with two extras. A click that
// a mouse action (left by the text during the click: editing an omitted
// scene, expanding dual dialogue) consumed ignores its drags, and a
// Command-click that leaves a caret selects its sentence.
#pragma once

#include "Common/ScriptDocuments/MQMouseAction.h"

#include "Common/Foundation/MQMouseListener.h"

#include <memory>

class MQMouseEvent;
class MQTelaText;

class MQTelaMouseListener : public MQMouseListener {
public:
    // Registers itself as the text's mouse listener; the text outlives it.
    explicit MQTelaMouseListener(MQTelaText& text);
    MQTelaMouseListener(const MQTelaMouseListener&) = delete;
    MQTelaMouseListener& operator=(const MQTelaMouseListener&) = delete;
    ~MQTelaMouseListener() override;

    void SetPendingAction(std::unique_ptr<MQMouseAction> action) { mPendingAction = std::move(action); }

    bool MouseDown(const MQMouseEvent& event) override;
    void MouseDragged(const MQMouseEvent& event) override;
    void MouseUp(const MQMouseEvent& event) override;

private:
    void Track(const MQMouseEvent& event, int verb, int flags);

    MQTelaText& mText;
    std::unique_ptr<MQMouseAction> mPendingAction;
    bool mClickConsumed = false;
};
