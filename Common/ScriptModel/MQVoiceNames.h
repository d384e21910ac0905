// How voices are named in files: the speech engine's display name of an
// installed voice, and the voice a display name stands for. Until a speech
// engine installs its own, names stay as they are, so that voices this
// machine lacks keep their names through a save.
#pragma once

#include <string>

class MQVoiceNames {
public:
    virtual ~MQVoiceNames();

    // The display name of the voice; the stored value when none has one.
    virtual std::string GetVoiceNameOrDefault(const std::string& voice) const;
    // The installed voice whose display name is the text; the text when none.
    virtual std::string FindVoiceOrName(const std::string& name) const;

    // Null puts the plain naming back; the naming stays the caller's.
    static void SetInstance(const MQVoiceNames* names);
    static const MQVoiceNames& Get();
};
