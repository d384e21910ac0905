// Drawing a text through graphics that know engine records.
#include "TelaText/Common/MQTelaGraphics.h"

#include "TelaText/Common/MQTelaWrapper.h"

bool MQTelaGraphics::DrawText(const MQTelaWrapper& text, const MQRect& rect)
{
    auto* imp = dynamic_cast<MQTelaGraphicsImp*>(GetImp());
    return imp != nullptr && imp->DrawRecord(text.GetEngineRef(), rect);
}
