// The window interface.
#include "Common/Framework/MQWindow.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQWindow::~MQWindow() = default;

void MQWindow::Read(MQIStream& stream)
{
    // The record is read over the window's default state, and SetWindowState ignores the result
    // when its mode is kNoState.
    MQWindowState state = GetDefaultWindowState();
    stream.ReadObject(state);
    SetWindowState(state);
}

void MQWindow::Write(MQOStream& stream) const { stream.WriteObject(GetWindowState()); }

void MQWindow::SetWindowState(const MQWindowState& state)
{
    if (!state.IsValid())
        return;
    // The frame goes first, so the mode is applied to a window already given its stored frame.
    SetFrame(state.GetFrame());
    SetMode(state.GetMode());
}
