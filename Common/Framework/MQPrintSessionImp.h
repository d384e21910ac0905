// The platform keeps a print session open on a page set-up while this lives.
#pragma once

class MQPrintSessionImp {
public:
    virtual ~MQPrintSessionImp();
};
