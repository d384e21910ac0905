// The format holder.
#include "Common/Framework/MQSaveAsFormat.h"

#include "Common/Framework/MQNullSaveAsFormat.h"

// Forwards to a shared format implementation. The constructors put the null format's instance in
// place of a null pointer, so the forwarding methods call through without a test.
MQSaveAsFormat::MQSaveAsFormat() : mImp(MQNullSaveAsFormat::GetInstance()) {}

// The shared pointer made here will delete the object, so one raw pointer must not be given to two
// holders.
MQSaveAsFormat::MQSaveAsFormat(MQSaveAsFormatImp* imp)
    : mImp(imp ? std::shared_ptr<MQSaveAsFormatImp>(imp) : MQNullSaveAsFormat::GetInstance())
{
}

MQSaveAsFormat::MQSaveAsFormat(std::shared_ptr<MQSaveAsFormatImp> imp)
    : mImp(imp ? std::move(imp) : MQNullSaveAsFormat::GetInstance())
{
}

MQString MQSaveAsFormat::GetExtension() const { return mImp->GetExtension(); }

MQString MQSaveAsFormat::GetDisplayName() const { return mImp->GetDisplayName(); }

void MQSaveAsFormat::SaveIfUsable(MQDocument& document, const MQFileSpec& file, bool saveCopy) const
{
    mImp->SaveIfUsable(document, file, saveCopy);
}

// Compares extension and display name, not pointers, so an implementation that returns the same
// two strings as the null format counts as null too.
bool MQSaveAsFormat::IsNull() const { return *this == MQSaveAsFormat(); }

bool operator==(const MQSaveAsFormat& a, const MQSaveAsFormat& b)
{
    return a.GetExtension() == b.GetExtension() && a.GetDisplayName() == b.GetDisplayName();
}

MQSaveAsFormat FindFormatByDisplayName(const std::vector<MQSaveAsFormat>& formats, const MQString& name)
{
    for (const MQSaveAsFormat& format : formats) {
        if (format.GetDisplayName().str() == name.str())
            return format;
    }
    return MQSaveAsFormat();
}
