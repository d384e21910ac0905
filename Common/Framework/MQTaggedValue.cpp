// Keyed strings.
#include "Common/Framework/MQTaggedValue.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"

MQIStream& ReadTaggedValue(MQIStream& stream, const MQTaggedString& tagged)
{
    // EndKey is called only after a BeginKey that returned true, so a missing key leaves no
    // bracket to close.
    if (stream.BeginKey(MQString(tagged.first))) {
        stream.ReadString(*tagged.second);
        stream.EndKey();
    }
    return stream;
}

MQOStream& WriteTaggedValue(MQOStream& stream, const MQConstTaggedString& tagged)
{
    stream.BeginKey(MQString(tagged.first));
    // The pair's string pointer is dereferenced unchecked, so it must not be null.
    stream.WriteString(*tagged.second);
    stream.EndKey();
    return stream;
}
