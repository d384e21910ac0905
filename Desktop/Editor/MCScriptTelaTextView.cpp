/*
 * Gives the text view a script display as its pane and rebuilds the paragraph controls on each
 * resize.
 */
#include "Desktop/Editor/MCScriptTelaTextView.h"

#include "Desktop/Editor/MCParagraphControls.h"
#include "Desktop/Editor/MCScriptDisplay.h"

// While the base constructor runs, virtual calls do not reach this class's CreateDisplayPaneImp,
// so the pane is made again here.
MCScriptTelaTextView::MCScriptTelaTextView(QWidget* parent)
    : MCTelaTextView(parent), mControls(new MCParagraphControls(*this))
{
    // The base made its pane before this class was built.
    CreateDisplayPane();
}

MCScriptTelaTextView::~MCScriptTelaTextView() = default;

MCScriptDisplay* MCScriptTelaTextView::GetScriptDisplay() const
{
    // The unchecked cast relies on CreateDisplayPaneImp making the pane; a null pane stays null.
    return static_cast<MCScriptDisplay*>(GetDisplayPane());
}

std::unique_ptr<MCTelaTextPP> MCScriptTelaTextView::CreateDisplayPaneImp()
{
    return std::make_unique<MCScriptDisplay>(this);
}

void MCScriptTelaTextView::ResetCursorRects()
{
    mControls->Rebuild();
}

void MCScriptTelaTextView::resizeEvent(QResizeEvent* event)
{
    MCTelaTextView::resizeEvent(event);
    ResetCursorRects();
}
