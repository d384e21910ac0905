// The format interface.
#include "Common/Framework/MQSaveAsFormatImp.h"

// Guards a format's save: an empty extension or display name ends the call silently, before Save
// is reached.
MQSaveAsFormatImp::~MQSaveAsFormatImp() = default;

void MQSaveAsFormatImp::SaveIfUsable(MQDocument& document, const MQFileSpec& file, bool saveCopy)
{
    if (GetExtension().empty())
        return;
    if (GetDisplayName().empty())
        return;
    Save(document, file, saveCopy);
}
