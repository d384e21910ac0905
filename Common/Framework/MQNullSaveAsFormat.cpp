// The null format.
#include "Common/Framework/MQNullSaveAsFormat.h"

MQNullSaveAsFormat::~MQNullSaveAsFormat() = default;

const std::shared_ptr<MQSaveAsFormatImp>& MQNullSaveAsFormat::GetInstance()
{
    // Made on the first call; the language runs this initialisation once, even with several
    // threads.
    static const std::shared_ptr<MQSaveAsFormatImp> instance = std::make_shared<MQNullSaveAsFormat>();
    return instance;
}
