// The platform side of a dialog type: the alert style it asks for.
#pragma once

#include <cstdint>

class MQDialogTypeImp {
public:
    explicit MQDialogTypeImp(std::int32_t alertStyle) : mAlertStyle(alertStyle) {}
    MQDialogTypeImp(const MQDialogTypeImp&) = delete;
    MQDialogTypeImp& operator=(const MQDialogTypeImp&) = delete;
    virtual ~MQDialogTypeImp();

    std::int32_t GetAlertStyle() const { return mAlertStyle; }

private:
    std::int32_t mAlertStyle;
};
