// Save and Save As of a cloud project copy: the copy is saved like any
// document, then uploaded as a new version while the user is signed in, or
// marked changed here while not.
#pragma once

#include "Common/Framework/MQCommandImp.h"
#include "Common/Framework/MQSaveDocumentCommand.h"

#include <string>

class MQTelaDocument;

inline constexpr int kStrCorvelSave = 61595;
inline constexpr int kStrCorvelSaveAs = 61597;

class MQCorvelSaveCommand : public MQSaveDocumentCommand {
public:
    explicit MQCorvelSaveCommand(MQTelaDocument* document);
    MQCorvelSaveCommand(MQTelaDocument* document, std::string versionComment, std::string draftName);

    bool Execute() override;
    // Enabled for a changed script while no cloud request is pending.
    bool Update(const MQCommandUIObject& item) override;

private:
    std::string mVersionComment;
    std::string mDraftName;
};

// Asks for a comment and a draft name in a sheet, then saves with them.
class MQCorvelSaveAsCommand : public MQCommandImp {
public:
    explicit MQCorvelSaveAsCommand(MQTelaDocument* document) : mDocument(document) {}

    bool Execute() override;
    // Enabled while signed in and no cloud request is pending.
    bool Update(const MQCommandUIObject& item) override;

private:
    MQTelaDocument* mDocument;
};

// Makes script documents that are project copies save through these, and
// gives every script document the add and version history items.
void InstallCorvelDocumentCommands();
