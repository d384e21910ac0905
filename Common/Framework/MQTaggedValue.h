// Strings read and written as keyed values: the key brackets the value in
// keyed streams; the data streams store the value alone.
#pragma once

#include <string>
#include <utility>

class MQIStream;
class MQOStream;
class MQString;

// A key and the string it names.
using MQTaggedString = std::pair<const char*, std::string*>;
using MQConstTaggedString = std::pair<const char*, const std::string*>;

// The target keeps its value when the stream has no such key.
MQIStream& ReadTaggedValue(MQIStream& stream, const MQTaggedString& tagged);
MQOStream& WriteTaggedValue(MQOStream& stream, const MQConstTaggedString& tagged);
