// The page layout command.
#include "TelaText/Common/MQPageLayoutCommand.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

// Carries out the document commands: each first asks whether its document is available, then hands
// that document to a platform factory that shows the sheet or dialog. The check is virtual, so a
// script's narrower rule governs both the enabling of the item and its execution.
MQDocumentCommand::~MQDocumentCommand() = default;

bool MQDocumentCommand::IsAvailable() const
{
    return mDocument != nullptr && !mDocument->IsSecure();
}

bool MQDocumentCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(IsAvailable());
    return true;
}

MQPageLayoutCommand::~MQPageLayoutCommand() = default;

bool MQPageLayoutCommand::Execute()
{
    SendUsageEvent(MQString("Page Layout"));
    // Guards the dereference below, since an available document is never null. The usage event has
    // gone out by now, so refused attempts are counted too.
    if (!IsAvailable())
        return true;
    if (MQPageLayoutDialogFactory* factory = MQPageLayoutDialogFactory::GetInstance())
        factory->RunPageLayoutSheet(*GetDocument());
    return true;
}

MQScriptPageLayoutCommand::~MQScriptPageLayoutCommand() = default;

bool MQScriptPageLayoutCommand::IsAvailable() const
{
    if (!MQPageLayoutCommand::IsAvailable())
        return false;
    // Without a collaboration factory nothing counts as shared, and the base answer stands.
    MQCollabFactory* collaboration = MQCollabFactory::GetInstance();
    return collaboration == nullptr || !collaboration->IsSharedDocument(GetDocument());
}

MQPageLayoutDialogFactory::~MQPageLayoutDialogFactory() = default;

MQDocumentDialogCommand::~MQDocumentDialogCommand() = default;

bool MQDocumentDialogCommand::Execute()
{
    if (!IsAvailable())
        return true;
    // With no factory installed the command does nothing, yet still reports itself handled.
    if (MQDocumentDialogFactory* factory = MQDocumentDialogFactory::GetInstance())
        factory->RunDocumentDialog(mID, *GetDocument());
    return true;
}

MQDocumentDialogFactory::~MQDocumentDialogFactory() = default;
