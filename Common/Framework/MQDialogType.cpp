// Dialog types and the framework's constants.
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDialogTypeImp.h"

#include <array>

MQDialogType::MQDialogType(std::shared_ptr<MQDialogTypeImp> imp) : mImp(std::move(imp))
{
    MQ_ASSERT(mImp != nullptr);
}

std::int32_t MQDialogType::GetAlertStyle() const { return mImp->GetAlertStyle(); }

const MQDialogType& MQDialogType::GetConstant(int index)
{
    static const std::array<MQDialogType, 4> constants{
        MQDialogType(std::make_shared<MQDialogTypeImp>(kWarningStyle)),
        MQDialogType(std::make_shared<MQDialogTypeImp>(kInformationalStyle)),
        MQDialogType(std::make_shared<MQDialogTypeImp>(kInformationalStyle)),
        MQDialogType(std::make_shared<MQDialogTypeImp>(kWarningStyle)),
    };
    if (index < 0 || index >= int(constants.size()))
        throw MQException("No dialog type constant " + std::to_string(index));
    return constants[std::size_t(index)];
}
