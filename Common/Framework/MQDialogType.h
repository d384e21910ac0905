// The kind of an alert (warning or informational); copies share one
// platform object and compare by alert style.
#pragma once

#include <cstdint>
#include <memory>

class MQDialogTypeImp;

class MQDialogType {
public:
    // Alert styles handed to the platform.
    enum AlertStyle : std::int32_t { kWarningStyle = 0, kInformationalStyle = 1 };

    explicit MQDialogType(std::shared_ptr<MQDialogTypeImp> imp);

    std::int32_t GetAlertStyle() const;
    MQDialogTypeImp* GetImp() const { return mImp.get(); }

    // The framework's four constants: 0 warning (most messages), 1 and 2
    // informational, 3 warning.
    static const MQDialogType& GetConstant(int index);

    friend bool operator==(const MQDialogType& a, const MQDialogType& b)
    {
        return a.GetAlertStyle() == b.GetAlertStyle();
    }

private:
    std::shared_ptr<MQDialogTypeImp> mImp;
};
