#include "Common/ScriptModel/MQScriptNoteWindow.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/TeDocRecord.h"

#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQFontDesc.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace {

// The gap left of the leftmost indent.
constexpr std::int32_t kLeftGap = 18;

// A copied text keeps its paragraph formats, whose right edges the engine
// holds from the page's right: on a new text's page (100 points wide) a
// screenplay's right edges fall left of its indents and every line holds
// one letter. The copy gets the page width of the text it came from; the
// page then starts left of its edge, so the view opens on the leftmost
// indent rather than on the margin.
void FitPageToParagraphs(MQTelaText& text, std::int32_t pageWidth)
{
    const MQRect page = text.GetPageRect();
    text.SetPageRect(MQRect(0, page.origin.y, pageWidth, page.size.height));
    const std::string content = text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
    std::int32_t left = std::numeric_limits<std::int32_t>::max();
    for (std::size_t start = 0;;) {
        const MQParagraphDesc desc = text.GetParagraphDesc(MQRangeSpec(static_cast<std::int32_t>(start)));
        left = std::min({left, desc.GetLeftIndent(), desc.GetLeftIndent() + desc.GetFirstIndent()});
        start = content.find('\r', start);
        if (start == std::string::npos || ++start >= content.size())
            break;
    }
    const std::int32_t offset = std::max(0, left - kLeftGap);
    if (offset > 0)
        text.SetPageRect(MQRect(-offset, page.origin.y, pageWidth, page.size.height));
}

} // namespace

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
    const MQTelaText* source = mManager ? mManager->GetHostText() : nullptr;
    FitPageToParagraphs(*mText, (source ? source : mText.get())->GetPageRect().size.width);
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
