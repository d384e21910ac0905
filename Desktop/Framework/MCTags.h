// The command id or view tag that a QAction or widget carries, as Cocoa
// items carry their tag.
#pragma once

#include "Common/Framework/MQCommandID.h"

class QObject;

void MCSetTag(QObject* object, MQCommandID tag);
// 0 when the object carries none.
MQCommandID MCGetTag(const QObject* object);
