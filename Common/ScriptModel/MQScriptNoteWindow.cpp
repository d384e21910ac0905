#include "Common/ScriptModel/MQScriptNoteWindow.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/TeDocRecord.h"

#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQFontDesc.h"

#include <utility>

MQScriptNoteWindow::MQScriptNoteWindow() : mText(std::make_shared<MQTelaText>(nullptr, nullptr)) {}

MQScriptNoteWindow::~MQScriptNoteWindow() = default;

void MQScriptNoteWindow::Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object,
                              const MQRect& anchor)
{
    mManager = manager;
    mObject = std::move(object);
    if (!mObject)
        return;
    MQRect frame = mObject->GetFrame();
    if (frame.IsEmpty() || IsFrameObscured(frame))
        frame = MQRect(anchor.origin.x + 20, anchor.origin.y, kDefaultWidth, kDefaultHeight);
    SetFrame(frame);
    TakeObjectText();
}

bool MQScriptNoteWindow::IsFrameObscured(const MQRect&) const
{
    return false;
}

void MQScriptNoteWindow::TakeObjectText()
{
    mText->Assign(*mObject->GetText());
    if (mText->GetTextLength() == 0) {
        if (MQApp* app = MQApp::Instance())
            mText->ApplyFontDesc(MQFontDesc::FromName(app->GetDefaultFontName().str()),
                                 MQRangeSpec(mText->DocumentRange()), false);
    }
    MarkTextCommitted();
}

bool MQScriptNoteWindow::IsTextEdited() const
{
    return TeGetChangeCount(mText->GetEngineRef()) != mCommittedChanges;
}

void MQScriptNoteWindow::MarkTextCommitted()
{
    mCommittedChanges = TeGetChangeCount(mText->GetEngineRef());
}

void MQScriptNoteWindow::Reload(std::shared_ptr<MQEmbeddedTextRef> object)
{
    if (!object)
        return;
    mObject = std::move(object);
    TakeObjectText();
}
