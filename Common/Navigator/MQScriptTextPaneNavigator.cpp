/*
 * Moves a text display to a scene or note by setting a selection and then scrolling to that
 * selection, so the two steps must keep this order. Before either move the pane's text must prove
 * to be script text, and the script note helper is released. The factory at the end chooses a
 * navigator by the pane's type and never answers null.
 */
#include "Common/Navigator/MQScriptTextPaneNavigator.h"

#include "Common/Editor/MQScriptPaneInterface.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

namespace {

MQSPText* ScriptTextOf(MQTextDisplay* pane)
{
    return pane != nullptr ? dynamic_cast<MQSPText*>(pane->GetTelaText()) : nullptr;
}

} // namespace

void MQScriptTextPaneNavigator::NavigateToScene(std::int32_t sceneIndex)
{
    MQSPText* text = ScriptTextOf(mPane);
    if (text == nullptr)
        return;
    text->ReleaseScriptNoteHelper();
    std::int32_t offset = 0;
    if (sceneIndex >= 0) {
        MQScript* script = text->GetScript();
        const MQSceneRef heading = script != nullptr ? script->GetSceneHeading(sceneIndex) : MQSceneRef();
        // A scene index without a heading leaves the caret and the scroll where they were.
        if (heading.IsEmpty())
            return;
        offset = heading.GetRange().start;
    }
    mPane->SetSelection(MQRangeSpec(offset), false);
    mPane->ScrollToRange(0, SelectionSpec);
}

void MQScriptTextPaneNavigator::NavigateToNote(std::int32_t noteId, bool scroll)
{
    MQSPText* text = ScriptTextOf(mPane);
    if (text == nullptr || text->GetScriptNoteMgr().GetNote(noteId) == nullptr)
        return;
    text->ReleaseScriptNoteHelper();
    const std::int32_t anchor = text->GetScriptNoteMgr().FindNoteParagraph(noteId);
    if (anchor < 0)
        return;
    // Walk back sentence by sentence, so that some text before the note
    // shows once it is scrolled to.
    std::int32_t position = anchor;
    MQRange range{anchor, anchor};
    // Each step looks at the character just before the current sentence. With sentences starting
    // at 0, 10 and 25 and the note at 25, position goes to 10, then to 0, where the loop stops
    // early.
    for (int i = 0; i < kSentencesBeforeNote && position >= 1; ++i) {
        range = text->ResolveRange(MQSentenceRangeSpec(MQRangeSpec(position - 1)));
        position = range.start;
    }
    mPane->SetSelection(MQRangeSpec(range), false);
    if (scroll)
        mPane->ScrollToRange(0, SelectionSpec);
    // The earlier selection only served the scrolling. The caret returns to the note before the
    // selection is widened to its paragraph.
    mPane->SetSelection(MQRangeSpec(anchor), false);
    mPane->SetSelection(SelectionParagraphSpec, false);
}

std::unique_ptr<MQPaneNavigator> MakePaneNavigator(MQDisplayPane* pane)
{
    if (pane == nullptr)
        return std::make_unique<MQNullPaneNavigator>();
    // Tested first, so a text display gets this navigator even if it is a script pane too.
    if (auto* display = dynamic_cast<MQTextDisplay*>(pane))
        return std::make_unique<MQScriptTextPaneNavigator>(display);
    if (auto* scriptPane = dynamic_cast<MQScriptPaneInterface*>(pane)) {
        if (std::unique_ptr<MQPaneNavigator> own = scriptPane->NewPaneNavigator())
            return own;
    }
    return std::make_unique<MQNullPaneNavigator>();
}
