// Report documents over the program's document makers.
#include "Desktop/Reports/MCReportFactory.h"

#include "Desktop/Reports/MCReportDialogs.h"

#include "Common/Reports/MQReportFormat.h"
#include "Common/Reports/MQReports.h"

#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQMacRoman.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QLocale>
#include <QWidget>

namespace {

// Goes from the core document to its platform document, then to the desktop document and the
// window of its first window controller. A break at any step, such as a document without
// controllers, gives null, which both the sheet and PlaceLike take as nothing to do.
QWidget* WindowOf(MQDocument& document)
{
    auto* platform = dynamic_cast<MCDocument*>(document.GetPlatformDocument());
    MCNSDocument* ns = platform != nullptr ? platform->GetNSDocument() : nullptr;
    if (ns == nullptr)
        return nullptr;
    const auto controllers = ns->windowControllers();
    return controllers.empty() ? nullptr : controllers.front()->GetWindow();
}

} // namespace

MCReportFactory::MCReportFactory(Maker newText, Maker newScript)
    : mNewText(std::move(newText)), mNewScript(std::move(newScript))
{
}

void MCReportFactory::Install(Maker newText, Maker newScript)
{
    MQReportFactory::SetInstance(std::make_unique<MCReportFactory>(std::move(newText), std::move(newScript)));
    RegisterReportMakers();
    // The callback asks for the instance at each call instead of holding this factory, so it
    // follows a later replacement and does nothing when none is installed.
    MQSPDocument::SetReportShower([](std::int32_t command, MQSPDocument& document) {
        if (MQReportFactory* factory = MQReportFactory::GetInstance())
            factory->ShowReportDialog(command, document);
    });
    // Counts grouped as the user's locale groups them.
    SetReportGroupingSeparator([] {
        // The locale is read when the separator is asked for, not at installation. The UTF-8 text
        // is converted to Mac Roman, with a space given for what does not convert.
        const std::string separator = MQMacRoman::FromUtf8Lossy(QLocale().groupSeparator().toStdString(), ' ');
        return separator;
    });
}

void MCReportFactory::ShowReportDialog(std::int32_t command, MQSPDocument& document)
{
    // A sheet on the document's window; a document without one shows none.
    MCShowReportSheet(command, WindowOf(document), document);
}

// Unwraps a made document to its core document and the text a report writes into. A null at any
// step passes through the casts as null, and a document that is neither script nor text gives an
// empty result too.
MQReportFactory::NewDocument MCReportFactory::Made(MCNSDocument* document)
{
    MCDocument* platform = document != nullptr ? document->mcDocument() : nullptr;
    auto* core = platform != nullptr ? dynamic_cast<MQTelaDocument*>(platform->GetDocument()) : nullptr;
    if (auto* script = dynamic_cast<MQSPDocument*>(core))
        return {core, &script->GetScript().GetText()};
    if (auto* text = dynamic_cast<MQRTDocument*>(core))
        return {core, &text->GetText()};
    return {};
}

// An empty maker is treated like one that returned null: the result is empty, so callers must
// check it.
MQReportFactory::NewDocument MCReportFactory::NewTextDocument() { return Made(mNewText ? mNewText() : nullptr); }

MQReportFactory::NewDocument MCReportFactory::NewScriptDocument()
{
    return Made(mNewScript ? mNewScript() : nullptr);
}

// Copies both position and size, and leaves the window as it is when either document has none.
void MCReportFactory::PlaceLike(MQTelaDocument& document, MQDocument& source)
{
    QWidget* window = WindowOf(document);
    QWidget* sourceWindow = WindowOf(source);
    if (window != nullptr && sourceWindow != nullptr)
        window->setGeometry(sourceWindow->geometry());
}
