// The format a document answers when it has none for a request: no
// extension, no name, and saving does nothing.
#pragma once

#include "Common/Framework/MQSaveAsFormatImp.h"

#include <memory>

class MQNullSaveAsFormat : public MQSaveAsFormatImp {
public:
    ~MQNullSaveAsFormat() override;

    MQString GetExtension() const override { return {}; }
    MQString GetDisplayName() const override { return {}; }
    void Save(MQDocument&, const MQFileSpec&, bool) override {}

    // The one process-wide instance.
    static const std::shared_ptr<MQSaveAsFormatImp>& GetInstance();
};
