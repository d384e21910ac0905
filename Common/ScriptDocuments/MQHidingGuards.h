// Printing, previews and exports show neither ScriptNotes nor omitted-scene
// placeholders: each guard hides one of them for its lifetime and gives the
// user's setting back at its end, on every exit. Guards nest: an inner one
// finds the setting hidden and leaves it alone.
#pragma once

class MQSPCommandHndlr;

class StHideScriptNotes {
public:
    explicit StHideScriptNotes(MQSPCommandHndlr& document);
    StHideScriptNotes(const StHideScriptNotes&) = delete;
    StHideScriptNotes& operator=(const StHideScriptNotes&) = delete;
    virtual ~StHideScriptNotes();

private:
    MQSPCommandHndlr& mDocument;
    bool mRestore = false;
};

class StHideOmittedScenes {
public:
    explicit StHideOmittedScenes(MQSPCommandHndlr& document);
    StHideOmittedScenes(const StHideOmittedScenes&) = delete;
    StHideOmittedScenes& operator=(const StHideOmittedScenes&) = delete;
    virtual ~StHideOmittedScenes();

private:
    MQSPCommandHndlr& mDocument;
    bool mRestore = false;
};
