// Characters and cue names.
#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"

MQCharacter::MQCharacter(const std::string& name) : MQNameObject(name) {}

MQCharacter::MQCharacter(const MQNameObject& nameObject) : MQNameObject(nameObject.GetName())
{
    SetStreamID(nameObject.GetStreamID());
}

MQCharacter::~MQCharacter() = default;

void MQCharacter::Read(MQIStream& stream)
{
    // The base part comes first and the actor name second, the same order Write uses; the two must
    // change together.
    MQNameObject::Read(stream);
    stream.ReadString(mActorName);
}

void MQCharacter::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    stream.WriteString(mActorName);
}

std::string GetCueName(const std::string& cue)
{
    std::string name = cue;
    TrimLeft(name, kWhitespaceChars);
    const std::size_t parenthesis = name.find('(');
    if (parenthesis != std::string::npos)
        name.erase(parenthesis);
    // Trimmed again after the cut, because "JOHN (V.O.)" leaves "JOHN " once the parenthesis is
    // gone.
    TrimRight(name, kWhitespaceChars);
    return name;
}

std::string GetCueExtension(const std::string& cue)
{
    // Takes the last "(" where GetCueName takes the first, so "(V.O.)" in "JOHN (V.O.) (CONT'D)"
    // is in neither result.
    const std::size_t parenthesis = cue.rfind('(');
    if (parenthesis == std::string::npos)
        return std::string();
    std::string extension = cue.substr(parenthesis);
    Trim(extension, kWhitespaceChars);
    return extension;
}
