#include "Common/XMLFormat/MQXMLWindowStateNode.h"

#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQWindowState.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"

#include <algorithm>
#include <string>

namespace {

const char* ModeName(int mode)
{
    if (mode == MQWindowState::kMinimized)
        return "Minimized";
    if (mode == MQWindowState::kMaximized)
        return "Maximized";
    // A window never shown (no state) is written as a normal one.
    return "Normal";
}

int ParseMode(const std::string& text)
{
    if (text == "Maximized")
        return MQWindowState::kMaximized;
    if (text == "Minimized")
        return MQWindowState::kMinimized;
    return MQWindowState::kNormal;
}

} // namespace

void MQXMLWindowStateNode::Write()
{
    const MQWindowState state = mDocument.GetWindowState();
    const MQRect& frame = state.GetFrame();
    MQXMLNewNode node(mXML, "WindowState");
    node.SetIntAttribute("Left", frame.origin.x);
    node.SetIntAttribute("Top", frame.origin.y);
    node.SetIntAttribute("Width", frame.size.width);
    node.SetIntAttribute("Height", frame.size.height);
    node.SetAttribute("Mode", MQString(ModeName(state.GetMode())));
    // Only when set: every other window state keeps the bytes it had, and
    // readers that know no such attribute pass over it.
    if (state.GetFullScreen())
        node.SetAttribute("FullScreen", MQString("Yes"));
}

void MQXMLWindowStateNode::Read()
{
    MQXMLReadNode node(mXML, "WindowState");
    if (!node.Exists())
        return;
    const int mode = ParseMode(mXML.GetAttribute("Mode").str());
    // Missing and negative values read as 0.
    const auto value = [this](const char* name) { return std::max(mXML.GetIntAttribute(name), 0); };
    const MQRect frame(value("Left"), value("Top"), value("Width"), value("Height"));
    if (frame.size.width <= 0 || frame.size.height <= 0)
        return;
    MQWindowState state(frame, mode, true);
    state.SetFullScreen(mXML.GetAttribute("FullScreen").str() == "Yes");
    mDocument.SetWindowState(state);
}
