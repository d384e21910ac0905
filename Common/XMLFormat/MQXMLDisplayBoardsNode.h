// The view state of a script's display boards: each board's display area,
// scroll origin and zoom, and where the beat board shows its items. The
// items themselves are the "ListItems" section's; boards are matched by
// kind on reading, items by uuid.
#pragma once

#include "Common/ScriptModel/MQListMgr.h"

#include <memory>

class MQScript;
class MQXML;

class MQXMLDisplayBoardsNode {
public:
    MQXMLDisplayBoardsNode(MQXML& xml, MQScript& script) : mXML(xml), mScript(script) {}

    // Every board with a subscriber, by subscriber type.
    void Write();
    void Read();

private:
    void WriteBoard(const MQUUID& subscriber);
    void ReadBoardItems(const MQUUID& subscriber);
    // Looked up in the lists of the script's boards, in registry order.
    std::shared_ptr<MQListItem> FindBoardListItem(const MQUUID& item) const;

    MQXML& mXML;
    MQScript& mScript;
};
