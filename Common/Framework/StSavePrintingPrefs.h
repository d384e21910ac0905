// The neutral printing options an export or a save in another format is
// laid out with.
#pragma once

#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQPrintingPrefs.h"

#include "Common/Foundation/MQString.h"

// While it lives, the printing options are neutral (all pages, front to
// back, no sides, no revision filter, no colour, no title page) and the
// specification has no page range; afterwards both are as they were.
// Nothing is written to the preferences.
class StSavePrintingPrefs {
public:
    explicit StSavePrintingPrefs(MQPrintSpec& spec, MQPrintingPrefs& prefs = MQPrintingPrefs::Instance());
    ~StSavePrintingPrefs();
    StSavePrintingPrefs(const StSavePrintingPrefs&) = delete;
    StSavePrintingPrefs& operator=(const StSavePrintingPrefs&) = delete;

private:
    MQPrintSpec& mSpec;
    MQPrintingPrefs& mPrefs;
    MQPrintingPrefs mSaved;
    MQString mPageRange;
};
