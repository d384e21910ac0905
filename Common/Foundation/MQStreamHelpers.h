// Stream helpers over the typed operations: keyed integers and memory blocks.
#pragma once

#include <cstdint>

class MQIStream;
class MQMemObject;
class MQOStream;
class MQStreamObject;
class MQString;

// Reads one integer under the key; the target keeps its value when the
// stream has no such key or no data left.
MQIStream& ReadNamedInt(MQIStream& stream, const MQString& key, int32_t* value);
MQOStream& WriteNamedInt(MQOStream& stream, const MQString& key, const int32_t* value);
// A flag (16 bits in data streams) and a nested object under a key, with
// the same rule: nothing is read when the key is absent.
MQIStream& ReadKeyedFlag(MQIStream& stream, const MQString& key, bool* value);
MQOStream& WriteKeyedFlag(MQOStream& stream, const MQString& key, bool value);
MQIStream& ReadNamedObject(MQIStream& stream, const MQString& key, MQStreamObject& object);
MQOStream& WriteNamedObject(MQOStream& stream, const MQString& key, const MQStreamObject& object);

// A memory block as its length and its bytes, read into the block from its
// start. A length that is negative or larger than what is left raises
// "Corrupted file" before the block is touched.
void ReadMemObject(MQIStream& stream, MQMemObject& block);
void WriteMemObject(MQOStream& stream, const MQMemObject& block);
