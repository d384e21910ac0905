// Replace Character: renames one character throughout the script in a
// dialog the platform shows.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include "Common/Foundation/MQAbstractSingleton.h"

class MQScript;

namespace MQCommandIDs {
inline constexpr MQCommandID kReplaceCharacter = 1470;
} // namespace MQCommandIDs

// Runs the rename dialog for a script, modally; the platform installs one.
class MQReplaceCharacterDlgFactory : public MQAbstractSingleton<MQReplaceCharacterDlgFactory> {
public:
    ~MQReplaceCharacterDlgFactory() override;
    virtual void RunReplaceCharacterDialog(MQScript& script) = 0;
};

class MQReplaceCharacterCommand : public MQCommandImp {
public:
    // Not owned; null for a text that is no script.
    explicit MQReplaceCharacterCommand(MQScript* script) : mScript(script) {}

    bool Execute() override;
    // Enabled with a script and a dialog to show.
    bool Update(const MQCommandUIObject& item) override;

private:
    MQScript* mScript;
};
