// Pastes offered to the command delegate. The other copies get the pasted
// content itself, in the scrap form the clipboard holds, since their
// clipboards hold something else.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"

namespace {

using MQSPTextPasteToken = MQSPTextDelegateToken<const MQMemObject&, MQGenericRange<int>>;

// Only a session needs the bytes: a text without a delegate pays nothing.
std::unique_ptr<MQMemObject> PasteOfferData(const MQSPText& text, const MQStreamObject* scrap)
{
    if (text.GetCollabCommandDelegate() == nullptr || scrap == nullptr)
        return std::make_unique<MQMemObject>();
    return MQClipboard::ObjectData(*scrap);
}

} // namespace

MQRange MQSPText::PasteText(const MQTextInterface& source, const MQRangeSpec& range)
{
    std::unique_ptr<MQMemObject> data;
    const auto* content = dynamic_cast<const MQTelaText*>(&source);
    if (content != nullptr && GetCollabCommandDelegate() != nullptr) {
        MQTelaScrapText scrap;
        scrap.SetContent(content->CopyRange(MQDocumentRangeSpec()));
        data = PasteOfferData(*this, &scrap);
    } else {
        data = PasteOfferData(*this, nullptr);
    }
    MQSPTextPasteToken token(*this, "PasteText", kOfferedFlag, *data, Resolved(range));
    MQRange pasted = kUnsetRange;
    Offer(token, [&] { pasted = MQTelaText::PasteText(source, range); });
    return pasted;
}

MQRange MQSPText::ScrapMemoryPaste(MQMemObject& memory, const MQRangeSpec& range)
{
    MQSPTextPasteToken token(*this, "ScrapMemoryPaste", kOfferedFlag, memory, Resolved(range));
    MQRange pasted = kUnsetRange;
    Offer(token, [&] { pasted = MQTelaText::ScrapMemoryPaste(memory, range); });
    return pasted;
}

MQRange MQSPText::ScrapPaste(MQTelaScrapText& scrap, const MQRangeSpec& range)
{
    const std::unique_ptr<MQMemObject> data = PasteOfferData(*this, &scrap);
    MQSPTextPasteToken token(*this, "ScrapPaste", kOfferedFlag, *data, Resolved(range));
    MQRange pasted = kUnsetRange;
    Offer(token, [&] { pasted = MQTelaText::ScrapPaste(scrap, range); });
    return pasted;
}
