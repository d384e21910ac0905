/*
 * Moves a text document into and out of the native format and offers a dated copy of it.
 * CheckFileVersion gets a reader from the factory and passes it to ReadXML, which brackets the
 * read with two notifications and then leaves the document unmodified. WriteXML goes the other way
 * with a writer made for the document. SaveDatedCopy joins the document's name to the current date
 * and leaves the rest to the save dialog.
 */
#include "Common/XMLFormat/MQTelaDocumentXML.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLFormat.h"

#include <array>
#include <ctime>
#include <memory>

void ReadXML(MQTelaDocument& document, MQXMLDocument& reader)
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQNotificationNames::kDocumentIsBeingOpened, nullptr);
    if (reader.GetVersion() > MQXMLDocument::GetCurrentVersion())
        ShowAlert(kMQNewerVersionWarning, MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr,
                  MQString(), MQString());
    reader.ReadInto(document);
    center.PostNotification(MQNotificationNames::kDocumentHasFinishedOpening, nullptr);
    document.ObserveText();
    // Reading builds the document through edits; what was read has no
    // unsaved changes and no step to undo until the user makes one.
    document.Clear();
    document.SetModified(false);
}

bool CheckFileVersion(MQTelaDocument& document, const MQFileSpec& file)
{
    const std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenFile(file);
    if (!reader)
        return false;
    ReadXML(document, *reader);
    // True says only that a reader was found for the file; ReadXML reports nothing back.
    return true;
}

void WriteXML(MQTelaDocument& document, const MQFileSpec& file)
{
    const std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(document);
    writer->WriteFile(file);
}

MQString DatedCopyName(const MQString& name, std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    // localtime_r fills this local struct, so no static buffer is shared with other threads.
    std::tm local{};
    localtime_r(&time, &local);
    // The pattern needs ten characters and a terminator, well within the 32.
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%m-%d-%Y", &local);
    return MQString(MQDocument::RemoveExtension(name).str() + " " + date.data());
}

bool SaveDatedCopy(MQTelaDocument& document)
{
    const MQString name = DatedCopyName(document.GetDocumentName(), MQClock::CurrentSeconds());
    const std::vector<MQSaveAsFormat> formats{MQSaveAsFormat(std::make_shared<MQXMLFormat>())};
    return document.RunSaveAsDialog(formats, name, MQString(), true);
}
