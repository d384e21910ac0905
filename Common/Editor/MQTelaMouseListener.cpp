#include "Common/Editor/MQTelaMouseListener.h"

#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Edit/TeTrack.h"

#include "Common/Framework/MQDrawPrepGuard.h"

#include "Common/Foundation/MQMouseEvent.h"

namespace {

// Tracking flag of a drag.
constexpr int kDragFlag = 0x4000;

} // namespace

MQTelaMouseListener::MQTelaMouseListener(MQTelaText& text) : mText(text)
{
    mText.SetMouseListener(this);
}

MQTelaMouseListener::~MQTelaMouseListener()
{
    if (mText.GetMouseListener() == this)
        mText.SetMouseListener(nullptr);
}

void MQTelaMouseListener::Track(const MQMouseEvent& event, int verb, int flags)
{
    TeTrackClick(mText.GetEngineRef(), PointToEnginePoint(event.GetPoint()), static_cast<std::int16_t>(verb),
                 static_cast<std::int16_t>(flags), nullptr, true);
}

bool MQTelaMouseListener::MouseDown(const MQMouseEvent& event)
{
    MQDrawPrepGuard drawing(mText.GetDisplay());
    // A click ends a SmartType list and moves its session to the paragraph.
    if (auto* script = dynamic_cast<MQSPText*>(&mText))
        if (MQSmartTypeOffer* offer = MQSmartTypeOffer::GetInstance())
            offer->MouseDown(*script);
    // An action an earlier click left behind is dropped, and this click
    // counts as used by it.
    if (mPendingAction) {
        mPendingAction.reset();
        mClickConsumed = true;
    }
    Track(event, kTeTrackClick, EngineMouseFlags(event));
    // A script text's objects leave their work with their handler.
    if (auto* handler = dynamic_cast<MQEmbeddedMQTextMsgHandler*>(mText.GetEmbeddedMsgHandler())) {
        if (std::unique_ptr<MQMouseAction> left = handler->TakePendingMouseAction())
            mPendingAction = std::move(left);
    }
    if (mPendingAction) {
        mClickConsumed = true;
        const std::unique_ptr<MQMouseAction> action = std::move(mPendingAction);
        // Its work (an alert, an object read from the file) may fail: that
        // is reported, and the click is over.
        MQTelaText::RunGuarded([&] { action->Perform(); });
    }
    return true;
}

void MQTelaMouseListener::MouseDragged(const MQMouseEvent& event)
{
    if (mClickConsumed)
        return;
    MQDrawPrepGuard drawing(mText.GetDisplay());
    Track(event, kTeTrackDrag, EngineMouseFlags(event) | kDragFlag);
}

void MQTelaMouseListener::MouseUp(const MQMouseEvent& event)
{
    MQDrawPrepGuard drawing(mText.GetDisplay());
    Track(event, kTeTrackRelease, EngineMouseFlags(event));
    const MQRange selection = mText.SelectionRange();
    if (selection.start == selection.end && event.IsCommandDown())
        mText.SetSelection(MQSentenceRangeSpec(MQSelectionRangeSpec()), 1);
    mClickConsumed = false;
}
