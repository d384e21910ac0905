// The stored window state.
#include "Common/Framework/MQWindowState.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQWindowState::~MQWindowState() = default;

void MQWindowState::Read(MQIStream& stream)
{
    // The mode crosses the stream as an int in both directions, and the fields must be read in the
    // order Write puts them: frame, mode, visible flag.
    int mode = mMode;
    stream.ReadRect(mFrame);
    stream >> mode >> mVisible;
    mMode = mode;
    mFullScreen = false;
}

void MQWindowState::Write(MQOStream& stream) const
{
    stream.WriteRect(mFrame);
    stream << int(mMode) << mVisible;
}
