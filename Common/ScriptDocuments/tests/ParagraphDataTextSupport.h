// A text that keeps script paragraph data, as the script text does, for
// tests of the runs a text's edits leave.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"

#include "TelaText/Common/MQTelaText.h"

class DataText : public MQTelaText {
public:
    DataText() : MQTelaText(nullptr, nullptr)
    {
        manager.SetText(this);
        SetPageRect(MQRect(0, 0, 1000, 3000));
    }
    MQAbstractParagraphDataMgr& GetParagraphDataMgr() override { return manager; }

    MQSPParagraphDataMgr manager;
};
