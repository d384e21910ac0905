#include "Common/XMLFormat/MQXMLWritingAidNodes.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/ScriptDocuments/MQActor.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQVoicePrefs.h"
#include "Common/ScriptModel/MQVoiceNames.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr char kActivateInEnd = '\xFF';
constexpr const char* kNone = "None";
constexpr const char* kDefaultNarratorActor = "Man 1";

constexpr std::array<const char*, 5> kRateNames{"Very Slow", "Slow", "Medium", "Fast", "Very Fast"};
constexpr std::array<const char*, 5> kPitchNames{"Very Low", "Low", "Normal", "High", "Very High"};

std::string CodeName(const std::array<const char*, 5>& names, std::int32_t code)
{
    return code >= 0 && code < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(code)] : "";
}

// The exact word's code; anything else is the middle one.
std::int32_t CodeOfName(const std::array<const char*, 5>& names, const std::string& name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<std::int32_t>(i);
    return 2;
}

std::string NoneWhenEmpty(const std::string& text) { return text.empty() ? kNone : text; }

struct AliasFlag {
    const char* name;
    std::uint32_t bit;
};
constexpr std::array<AliasFlag, 4> kAliasFlags{{{"SmartReplace", MQMacroObject::kSmartReplace},
                                                {"Confirm", MQMacroObject::kConfirm},
                                                {"WordOnly", MQMacroObject::kWordOnly},
                                                {"MatchCase", MQMacroObject::kMatchCase}}};

bool HasActor(const std::vector<MQActor>& actors, const std::string& name)
{
    return std::any_of(actors.begin(), actors.end(), [&](const MQActor& actor) { return actor.GetName() == name; });
}

} // namespace

void MQXMLMacrosNode::Write()
{
    MQXMLNewNode section(mXML, "Macros");
    for (const MQMacroObject& macro : mText.GetMacroList()) {
        MQXMLNewNode node(mXML, "Macro");
        node.SetAttribute("Name", MQString(macro.GetName()));
        node.SetAttribute("Shortcut", MQString(NoneWhenEmpty(macro.GetShortcutString())));
        node.SetAttribute("Element", MQString(NoneWhenEmpty(macro.GetElement())));
        node.SetAttribute("Text", MQString(macro.GetText()));
        node.SetAttribute("Transition", MQString(NoneWhenEmpty(macro.GetTransition())));
        MQXMLNewNode alias(mXML, "Alias");
        alias.SetAttribute("Text", MQString(macro.GetAliasText()));
        for (const AliasFlag& flag : kAliasFlags)
            alias.SetAttribute(flag.name, MQString(FormatXMLBool((macro.GetAliasFlags() & flag.bit) != 0)));
        std::vector<std::string> pieces;
        const std::string activateIn = macro.GetActivateIn();
        for (std::size_t start = 0; start < activateIn.size();) {
            std::size_t end = activateIn.find(kActivateInEnd, start);
            if (end == std::string::npos)
                end = activateIn.size();
            if (end > start)
                pieces.push_back(activateIn.substr(start, end - start));
            start = end + 1;
        }
        if (pieces.empty())
            for (const MQElement& element : mText.GetElementVector())
                pieces.push_back(element.GetName());
        for (const std::string& piece : pieces) {
            MQXMLNewNode in(mXML, "ActivateIn");
            in.SetAttribute("Element", MQString(piece));
        }
    }
}

void MQXMLMacrosNode::Read()
{
    const MQXMLReadNode section(mXML, "Macros");
    if (!section.Exists())
        return;
    MQMacroList macros;
    MQXMLCollectionReader::ForEach(mXML, "Macro", [&] {
        MQMacroObject macro;
        macro.SetName(mXML.GetAttribute("Name").str());
        const std::string shortcut = mXML.GetAttribute("Shortcut").str();
        if (shortcut != kNone)
            macro.ParseShortcut(shortcut);
        macro.SetElement(mXML.GetAttribute("Element").str());
        macro.SetText(mXML.GetAttribute("Text").str());
        macro.SetTransition(mXML.GetAttribute("Transition").str());
        const MQXMLReadNode alias(mXML, "Alias");
        if (alias.Exists()) {
            std::uint32_t flags = 0;
            for (const AliasFlag& flag : kAliasFlags)
                if (ParseXMLBool(mXML.GetAttribute(flag.name).str(), false))
                    flags |= flag.bit;
            macro.SetAliasFlags(flags);
            macro.SetAliasText(mXML.GetAttribute("Text").str());
            std::string activateIn;
            MQXMLCollectionReader::ForEach(mXML, "ActivateIn", [&] {
                activateIn += mXML.GetAttribute("Element").str();
                activateIn += kActivateInEnd;
            });
            macro.SetActivateIn(activateIn);
        }
        macros.push_back(macro);
    });
    mText.SetMacroList(macros);
}

void MQXMLActorsNode::Write()
{
    const MQVoiceNames& voices = MQVoiceNames::Get();
    MQXMLNewNode section(mXML, "Actors");
    for (const MQActor& actor : mText.GetTextData().GetActors()) {
        const MQVoiceSpec voice = actor.GetVoiceSpec();
        MQXMLNewNode node(mXML, "Actor");
        node.SetAttribute("Name", MQString(actor.GetName()));
        node.SetAttribute("MacVoice", MQString(voices.GetVoiceNameOrDefault(voice.GetMacVoice())));
        node.SetAttribute("WinVoice", MQString(voices.GetVoiceNameOrDefault(voice.GetWinVoice())));
        node.SetAttribute("Speed", MQString(CodeName(kRateNames, voice.GetRate())));
        node.SetAttribute("Pitch", MQString(CodeName(kPitchNames, voice.GetPitch())));
    }
}

void MQXMLActorsNode::Read()
{
    const MQXMLReadNode section(mXML, "Actors");
    if (!section.Exists())
        return;
    const MQVoiceNames& voices = MQVoiceNames::Get();
    std::vector<MQActor> actors;
    MQXMLCollectionReader::ForEach(mXML, "Actor", [&] {
        const std::string name = mXML.GetAttribute("Name").str();
        if (name.empty() || HasActor(actors, name))
            return;
        MQVoiceSpec voice;
        voice.SetMacVoice(voices.FindVoiceOrName(mXML.GetAttribute("MacVoice").str()));
        voice.SetWinVoice(voices.FindVoiceOrName(mXML.GetAttribute("WinVoice").str()));
        voice.SetRate(CodeOfName(kRateNames, mXML.GetAttribute("Speed").str()));
        voice.SetPitch(CodeOfName(kPitchNames, mXML.GetAttribute("Pitch").str()));
        voice.SetGender(0);
        voice.SetAge(2);
        actors.emplace_back(name, voice);
    });
    mText.GetTextData().GetActors() = actors;
}

void MQXMLCastNode::Write()
{
    MQSPTextData& data = mText.GetTextData();
    const MQVoicePrefs& prefs = data.GetVoicePrefs();
    MQXMLNewNode section(mXML, "Cast");
    {
        MQXMLNewNode narrator(mXML, "Narrator");
        // Written as it reads back, so that a save of an opened file is the
        // file: a narrator without a known actor reads as the default one.
        const std::string actor = prefs.GetNarrator().GetActorName();
        narrator.SetAttribute("Actor", MQString(HasActor(data.GetActors(), actor) ? actor : kDefaultNarratorActor));
        const MQVoicePrefs::ElementSet read = prefs.GetSkippedElements();
        for (const MQElement& element : mText.GetElementVector()) {
            if (read.contains(UpperCopy(element.GetName()))) {
                MQXMLNewNode type(mXML, "Element");
                type.SetAttribute("Type", MQString(element.GetName()));
            }
        }
    }
    for (const MQCharacter& character : data.GetSmartTypeCharacters()) {
        MQXMLNewNode member(mXML, "Member");
        member.SetAttribute("Character", MQString(character.GetName()));
        member.SetAttribute("Actor", MQString(character.GetActorName()));
    }
}

void MQXMLCastNode::Read()
{
    MQSPTextData& data = mText.GetTextData();
    const std::vector<MQActor>& actors = data.GetActors();
    std::vector<MQCharacter>& characters = data.GetSmartTypeCharacters();
    if (!actors.empty())
        for (MQCharacter& character : characters)
            character.SetActorName(actors.front().GetName());
    const MQXMLReadNode section(mXML, "Cast");
    if (!section.Exists())
        return;
    {
        const MQXMLReadNode narratorNode(mXML, "Narrator");
        if (narratorNode.Exists()) {
            MQCharacter narrator("Narrator");
            const std::string actor = mXML.GetAttribute("Actor").str();
            narrator.SetActorName(!actor.empty() && HasActor(actors, actor) ? actor : kDefaultNarratorActor);
            MQVoicePrefs& prefs = data.GetVoicePrefs();
            prefs.SetNarrator(narrator);
            MQVoicePrefs::ElementSet read;
            MQXMLCollectionReader::ForEach(mXML, "Element", [&] {
                const std::string type = UpperCopy(mXML.GetAttribute("Type").str());
                if (!type.empty())
                    read.insert(type);
            });
            // An empty name matches no element: the narrator reads none.
            if (read.empty())
                read.insert(std::string());
            prefs.SetSkippedElements(read);
        }
    }
    MQXMLCollectionReader::ForEach(mXML, "Member", [&] {
        const std::string actor = mXML.GetAttribute("Actor").str();
        if (!HasActor(actors, actor))
            return;
        const std::string name = mXML.GetAttribute("Character").str();
        const auto character = std::find_if(characters.begin(), characters.end(),
                                            [&](const MQCharacter& c) { return c.GetName() == name; });
        if (character != characters.end())
            character->SetActorName(actor);
    });
}
