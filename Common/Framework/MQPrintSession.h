// Keeps a print session open on a specification's page set-up for its life;
// a specification that is not a platform one gets none.
#pragma once

#include <memory>

class MQPrintSessionImp;
class MQPrintSpec;

class MQPrintSession {
public:
    explicit MQPrintSession(const MQPrintSpec& spec);
    MQPrintSession(const MQPrintSession&) = delete;
    MQPrintSession& operator=(const MQPrintSession&) = delete;
    ~MQPrintSession();

    bool IsOpen() const { return mImp != nullptr; }

private:
    std::unique_ptr<MQPrintSessionImp> mImp;
};
