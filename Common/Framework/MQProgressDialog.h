// The determinate progress window: a caption, a bar with a range and an
// optional Cancel button.
#pragma once

#include "Common/Framework/MQBaseProgressDialog.h"

#include <cstdint>

class MQProgressDialog : public virtual MQBaseProgressDialog {
public:
    ~MQProgressDialog() override;

    // The bar's range becomes minimum .. minimum + count.
    virtual void SetMinAndCount(std::int32_t minimum, std::int32_t count) = 0;
    virtual void IncrementBy(std::int32_t steps) = 0;
    virtual void Refresh() = 0;
};
