// Neutral printing options for the life of an export.
#include "Common/Framework/StSavePrintingPrefs.h"

StSavePrintingPrefs::StSavePrintingPrefs(MQPrintSpec& spec, MQPrintingPrefs& prefs)
    : mSpec(spec), mPrefs(prefs), mSaved(prefs), mPageRange(spec.GetPageRangeText())
{
    mSpec.SetPageRangeText(MQString());
    mPrefs.Reset();
}

StSavePrintingPrefs::~StSavePrintingPrefs()
{
    mSpec.SetPageRangeText(mPageRange);
    mPrefs = mSaved;
}
