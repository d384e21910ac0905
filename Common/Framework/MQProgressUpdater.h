// A long operation's handle on a progress display made by the dialog
// factory; without a factory it shows nothing.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>

class MQProgressUpdaterImp;

class MQProgressUpdater {
public:
    MQProgressUpdater();
    MQProgressUpdater(const MQProgressUpdater&) = delete;
    MQProgressUpdater& operator=(const MQProgressUpdater&) = delete;
    ~MQProgressUpdater();

    void Begin(const MQString& text, bool first, std::int32_t total, bool second);
    void SetProgress(std::int32_t value);
    void End();
    void ShowMessage(const MQString& text);

    MQProgressUpdaterImp* GetImp() const { return mImp.get(); }

private:
    std::unique_ptr<MQProgressUpdaterImp> mImp;
};
