// The command UI object handle.
#include "Common/Framework/MQCommandUIObject.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQCommandUIObjectImp.h"

MQCommandUIObject::MQCommandUIObject(MQCommandUIObjectImp* imp) : MQCommandUIObject(std::shared_ptr<MQCommandUIObjectImp>(imp))
{
}

MQCommandUIObject::MQCommandUIObject(std::shared_ptr<MQCommandUIObjectImp> imp) : mImp(std::move(imp))
{
    // The only null check: the forwarding calls below dereference mImp directly. Copies keep it
    // non-null, and as the class declares its copy operations and no move, std::move copies too
    // and leaves the source usable.
    MQ_ASSERT(mImp != nullptr);
}

MQCommandUIObject::~MQCommandUIObject() = default;

void MQCommandUIObject::SetTitle(const MQString& title) const { mImp->SetTitle(title); }
MQString MQCommandUIObject::GetTitle() const { return mImp->GetTitle(); }
void MQCommandUIObject::SetEnabled(bool enabled) const { mImp->SetEnabled(enabled); }
void MQCommandUIObject::SetChecked(bool checked) const { mImp->SetChecked(checked); }
void MQCommandUIObject::SetSelected(bool selected) const { mImp->SetSelected(selected); }
MQCommandID MQCommandUIObject::GetTag() const { return mImp->GetTag(); }
bool MQCommandUIObject::IsToolbarItem() const { return mImp->IsToolbarItem(); }
