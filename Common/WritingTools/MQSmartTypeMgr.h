// The SmartType manager: completion lists offered while a script is typed.
// The key handlers of the script panes consult it before the text sees a
// key. Until the completion lists land, the installed manager is this base,
// which never takes a key and never has a session.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQKeyEvent;
class MQSPText;
class MQTextKeyEvent;

// The popup list of a session; its key handling moves the highlight.
class MQSmartTypeWindow {
public:
    virtual ~MQSmartTypeWindow();
    virtual void KeyDown(const MQKeyEvent& event) = 0;
};

class MQSmartTypeMgr : public MQAbstractSingleton<MQSmartTypeMgr> {
public:
    MQSmartTypeMgr();
    ~MQSmartTypeMgr() override;

    // The installed manager; the inert base is installed on first use.
    static MQSmartTypeMgr& Get();

    // True when SmartType used the key (took a completion, for example).
    virtual bool HandleKey(MQTextKeyEvent& event);
    // True when SmartType used a key that moves in or ends its list.
    virtual bool HandleSpecialKey(MQTextKeyEvent& event);
    virtual bool IsSessionActive() const;
    // Makes the session for the element type current.
    virtual void SelectSession(MQSPText* text, std::int32_t elementType);
    // With accept the highlighted completion is inserted; the popup closes.
    virtual void EndSession(bool accept);
    // Null while no popup is shown.
    virtual MQSmartTypeWindow* GetWindow();
};
