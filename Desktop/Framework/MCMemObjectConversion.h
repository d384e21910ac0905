// Byte blocks of the core to and from Qt byte arrays, for the clipboard and
// the other desktop code that hands data blocks to the platform.
#pragma once

#include <memory>

class MQMemObject;
class QByteArray;

// Every byte of the block.
QByteArray ByteArrayFromMemObject(const MQMemObject& block);
// A new block (growth step 256) positioned at 0.
std::unique_ptr<MQMemObject> MemObjectFromByteArray(const QByteArray& bytes);
