// The scoped caret hider of a text.
#include "TelaText/Common/MQTelaDeactivator.h"

#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeSelectList.h"

// Both members are read from the engine before the body changes anything. A nested deactivator
// therefore finds the caret already hidden and the flag already set, and leaves both that way for
// the outer one to restore.
MQTelaDeactivator::MQTelaDeactivator(MQTelaText& text)
    : mText(text),
      mCaretVerb(TeIsCaretShown(text.GetEngineRef()) ? kTeCaretShow : kTeCaretHide),
      mWasNoCaret((TeGetScrollFlags(text.GetEngineRef()) & kTeScrollNoCaret) != 0)
{
    const TeMemRef record = text.GetEngineRef();
    TeDrawCursor(record, kTeCaretHide);
    TeSetScrollFlags(record, TeGetScrollFlags(record) | kTeScrollNoCaret);
}

MQTelaDeactivator::~MQTelaDeactivator()
{
    const TeMemRef record = mText.GetEngineRef();
    if (!mWasNoCaret)
        TeSetScrollFlags(record, TeGetScrollFlags(record) & ~kTeScrollNoCaret);
    // An exception leaving a destructor ends the program, so the drawing runs guarded.
    MQTelaText::RunGuarded([&] { TeDrawCursor(record, mCaretVerb); });
}
