// The open panel, the other script and the result window of script compare.
#include "Desktop/Reports/MCScriptCompareController.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QWidget>

namespace {

// "Marrowquill": the panel's button, message halves and title.
constexpr std::int32_t kPanelPrompt = 520;
// The two halves stand directly against the quotes that Run puts around the front script's name,
// so a space there has to come from these texts.
constexpr std::int32_t kPanelMessageBefore = 521;
constexpr std::int32_t kPanelMessageAfter = 522;
constexpr std::int32_t kPanelTitle = 523;

// One chooser shared by all controllers, created on first use. An empty function means that the
// real panel runs.
MCScriptCompareController::Chooser& TheChooser()
{
    static MCScriptCompareController::Chooser chooser;
    return chooser;
}

QString Text(const std::string& core) { return StringWithStdString(core); }

// Null for a null document, for one without a platform document and for one whose core document is
// not a script, so callers need a single test.
MQSPDocument* ScriptOf(MCNSDocument* document)
{
    MCDocument* platform = document != nullptr ? document->mcDocument() : nullptr;
    return platform != nullptr ? dynamic_cast<MQSPDocument*>(platform->GetDocument()) : nullptr;
}

// Null while the document has no window controllers, which callers have to allow for.
QWidget* WindowOf(MCNSDocument& document)
{
    const auto controllers = document.windowControllers();
    return controllers.empty() ? nullptr : controllers.front()->GetWindow();
}

} // namespace

// The base class is built before mFront is bound, so the script is taken from the parameter. The
// controller keeps only a reference to the front document, which has to outlive it.
MCScriptCompareController::MCScriptCompareController(MCNSDocument& front)
    : MQScriptCompareController(ScriptOf(&front)), mFront(front),
      mReadPlatform(std::make_unique<MQNullPlatformDocument>())
{
}

MCScriptCompareController::~MCScriptCompareController() = default;

void MCScriptCompareController::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }

QString MCScriptCompareController::ResultTitle(const QString& frontTitle)
{
    return Text(MQScriptCompareController::ResultTitle(StdString(frontTitle)));
}

// The document gets a raw pointer to mReadPlatform, which this controller goes on owning, so the
// document must not outlast the controller.
std::unique_ptr<MQSPDocument> MCScriptCompareController::MakeDocument()
{
    return std::make_unique<MQSPDocument>(mReadPlatform.get());
}

void MCScriptCompareController::Run()
{
    // Sent before the panel is shown, so a cancelled compare counts as well.
    SendUsageEvent(MQString("ScriptCompare"));
    const QString message = Text(MarrowquillString(kPanelMessageBefore)) + QLatin1Char('"') + mFront.displayName()
                            + QLatin1Char('"') + Text(MarrowquillString(kPanelMessageAfter));
    const QString title = Text(MarrowquillString(kPanelTitle));
    const QString prompt = Text(MarrowquillString(kPanelPrompt));
    QString path;
    if (TheChooser()) {
        path = TheChooser()(message, title, prompt);
    } else {
        QFileDialog panel(WindowOf(mFront), title);
        panel.setLabelText(QFileDialog::Accept, prompt);
        panel.setFileMode(QFileDialog::ExistingFile);
        // The message is shown as the description of the file filter; Qt takes the patterns from
        // the parentheses at its end.
        panel.setNameFilter(message + QStringLiteral(" (*.mqx *.mqr)"));
        // In all other cases path stays empty, which FinishPanel takes as Cancel.
        if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
            path = panel.selectedFiles().front();
        // The panel goes before the work starts.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    FinishPanel(path);
}

void MCScriptCompareController::FinishPanel(const QString& path)
{
    if (!path.isEmpty())
        CompareWithFile(path);
}

MCNSDocument* MCScriptCompareController::CompareWithFile(const QString& path)
{
    // Cleared first so that the result of an earlier run can't be answered for this one;
    // MakeResultDocument is the one place that sets it.
    mResult = nullptr;
    // The path as the system spells it: names outside Mac Roman too.
    const MQFile file{MQFileSpec::FromNativePath(MCNativePath(path))};
    // An MQFile argument picks the base class's overload, which the using declaration in the class
    // keeps visible beside this one.
    return CompareWithFile(file) ? mResult : nullptr;
}

std::string MCScriptCompareController::GetFrontTitle() const { return StdString(mFront.displayName()); }

MQSPDocument* MCScriptCompareController::MakeResultDocument(const std::string& title)
{
    // A new untitled script, not shown until it is complete.
    QString error;
    MCNSDocument* result = MCDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(false, &error);
    MQSPDocument* script = ScriptOf(result);
    // A document that opened but holds no script is closed again, so no unseen document is left
    // behind.
    if (script == nullptr) {
        if (result != nullptr)
            result->close();
        return nullptr;
    }
    // Recorded before the script is filled, because ShowResultDocument and CloseResultDocument
    // find the window document through mResult and not through their argument.
    mResult = result;
    // Takes out whatever a new untitled script starts with, so that the comparison is its whole
    // content.
    script->GetScript().GetText().DeleteRange(MQDocumentRangeSpec());
    script->SetTitle(MQString(title));
    // The result opens at the front window's place and size; if either window is missing it keeps
    // its own.
    if (QWidget* frontWindow = WindowOf(mFront); frontWindow != nullptr) {
        if (QWidget* window = WindowOf(*result))
            window->setGeometry(frontWindow->geometry());
    }
    return script;
}

void MCScriptCompareController::ShowResultDocument(MQSPDocument& /*result*/)
{
    if (mResult == nullptr)
        return;
    mResult->showWindows();
    // Posted after the windows are shown, so observers find the document on screen.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentHasFinishedOpening);
}

void MCScriptCompareController::CloseResultDocument(MQSPDocument& result)
{
    MCNSDocument* closing = mResult;
    // Cleared before the close, so CompareWithFile answers null and nothing reached while closing
    // can use the old pointer.
    mResult = nullptr;
    if (closing == nullptr)
        return;
    // Observers get the result's address, so this has to be posted while the document still
    // exists.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowDeactivated, &result);
    closing->close();
}
