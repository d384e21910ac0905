// A character of a script with the actor (reading-aloud voice) assigned to
// it, and the split of a cue into the character's name and its extension.
#pragma once

#include "Common/Foundation/MQNameObject.h"

#include <string>

class MQCharacter : public MQNameObject {
public:
    explicit MQCharacter(const std::string& name = std::string());
    // The name object's id and name, no actor.
    explicit MQCharacter(const MQNameObject& nameObject);
    MQCharacter(const MQCharacter&) = default;
    MQCharacter& operator=(const MQCharacter&) = default;
    ~MQCharacter() override;

    std::string GetActorName() const { return mActorName; }
    void SetActorName(const std::string& name) { mActorName = name; }

    // The name, then the actor name; the id is not stored.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::string mActorName;
};

// " JOHN (V.O.) (CONT'D)" gives "JOHN": what precedes the first "(",
// trimmed of tabs, returns and blanks.
std::string GetCueName(const std::string& cue);
// ... and "(CONT'D)": from the last "(" on, trimmed; "" without "(".
std::string GetCueExtension(const std::string& cue);
