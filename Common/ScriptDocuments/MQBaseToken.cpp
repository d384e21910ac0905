/*
 * Writes only the command name to the stream; the flag byte stays in the object, read through
 * GetFlag.
 */
#include "Common/ScriptDocuments/MQBaseToken.h"

#include "Common/Foundation/MQOStream.h"

#include <utility>

MQBaseToken::MQBaseToken(std::string commandName, std::uint8_t flag)
    : mCommandName(std::move(commandName)), mFlag(flag)
{
}

MQBaseToken::~MQBaseToken() = default;

void MQBaseToken::Write(MQOStream& stream) const
{
    stream.WriteString(mCommandName);
}
