// The platform's maker of print areas, default print specifications and
// print sessions; installed at start-up.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQPrintAreaImp;
class MQPrintSessionImp;
class MQPrintSpec;

class MQPrintFactory : public MQAbstractSingleton<MQPrintFactory> {
public:
    ~MQPrintFactory() override;

    virtual std::unique_ptr<MQPrintAreaImp> NewPrintArea() = 0;
    // Over the application's default page set-up.
    virtual MQPrintSpec NewDefaultPrintSpec() = 0;
    // Null when the specification is not a platform one.
    virtual std::unique_ptr<MQPrintSessionImp> NewPrintSession(const MQPrintSpec& spec) = 0;

protected:
    MQPrintFactory() = default;
};
