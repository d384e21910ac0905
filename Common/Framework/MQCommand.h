// Copyable holder of a command implementation; an empty command does
// nothing and answers false.
#pragma once

#include <memory>

class MQCommandImp;
class MQCommandUIObject;

class MQCommand {
public:
    MQCommand() = default;
    // Takes ownership of a newly made implementation (null gives an empty command).
    explicit MQCommand(MQCommandImp* imp);
    explicit MQCommand(std::shared_ptr<MQCommandImp> imp) : mImp(std::move(imp)) {}

    bool IsEmpty() const { return mImp == nullptr; }
    bool IsEnabled() const;
    bool Execute() const;
    bool Update(const MQCommandUIObject& item) const;

    MQCommandImp* GetImp() const { return mImp.get(); }

private:
    std::shared_ptr<MQCommandImp> mImp;
};
