// The capitalisation policy of a script: a parenthetical's words start in
// lower case, "(beat)", so the checker lets them through there.
#pragma once

#include "TelaText/Common/MQSpellCheck.h"

#include <memory>

class MQSPText;

class MQIgnoreUncapInParentheticals : public MQIgnoreUncapPolicy {
public:
    // A text that is gone lets nothing through.
    explicit MQIgnoreUncapInParentheticals(const std::shared_ptr<MQSPText>& text);
    ~MQIgnoreUncapInParentheticals() override;

    bool ShouldIgnore(std::int32_t offset) const override;

private:
    std::weak_ptr<MQSPText> mText;
};
