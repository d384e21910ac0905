#include "Common/WritingTools/MQSmartTypeMgr.h"

MQSmartTypeWindow::~MQSmartTypeWindow() = default;

MQSmartTypeMgr::MQSmartTypeMgr() = default;

MQSmartTypeMgr::~MQSmartTypeMgr() = default;

MQSmartTypeMgr& MQSmartTypeMgr::Get()
{
    if (GetInstance() == nullptr)
        SetInstance(std::make_unique<MQSmartTypeMgr>());
    return *GetInstance();
}

bool MQSmartTypeMgr::HandleKey(MQTextKeyEvent&)
{
    return false;
}

bool MQSmartTypeMgr::HandleSpecialKey(MQTextKeyEvent&)
{
    return false;
}

bool MQSmartTypeMgr::IsSessionActive() const
{
    return false;
}

void MQSmartTypeMgr::SelectSession(MQSPText*, std::int32_t) {}

void MQSmartTypeMgr::EndSession(bool) {}

MQSmartTypeWindow* MQSmartTypeMgr::GetWindow()
{
    return nullptr;
}
