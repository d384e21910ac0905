// The open panel, the other script and the result window of script compare.
#include "Desktop/Reports/MCScriptCompareController.h"

#include "Common/Reports/MQCompareDocument.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {

// "Marrowquill": the panel's button, message halves and title;
// "Additional Strings": the file is no script.
constexpr std::int32_t kPanelPrompt = 520;
constexpr std::int32_t kPanelMessageBefore = 521;
constexpr std::int32_t kPanelMessageAfter = 522;
constexpr std::int32_t kPanelTitle = 523;
constexpr std::int32_t kNotAScript = 367;

MCScriptCompareController::Chooser& TheChooser()
{
    static MCScriptCompareController::Chooser chooser;
    return chooser;
}

QString Text(const std::string& core) { return StringWithStdString(core); }

MQSPDocument* ScriptOf(MCNSDocument* document)
{
    MCDocument* platform = document != nullptr ? document->mcDocument() : nullptr;
    return platform != nullptr ? dynamic_cast<MQSPDocument*>(platform->GetDocument()) : nullptr;
}

QWidget* WindowOf(MCNSDocument& document)
{
    const auto controllers = document.windowControllers();
    return controllers.empty() ? nullptr : controllers.front()->GetWindow();
}

} // namespace

MCScriptCompareController::MCScriptCompareController(MCNSDocument& front) : mFront(front) {}

void MCScriptCompareController::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }

QString MCScriptCompareController::ResultTitle(const QString& frontTitle)
{
    const qsizetype period = frontTitle.lastIndexOf(QLatin1Char('.'));
    return (period < 0 ? frontTitle : frontTitle.left(period)) + QStringLiteral(" Changes");
}

void MCScriptCompareController::Run()
{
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
        panel.setNameFilter(message + QStringLiteral(" (*.mqx *.mqr)"));
        if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
            path = panel.selectedFiles().front();
    }
    if (!path.isEmpty())
        CompareWithFile(path);
}

MCNSDocument* MCScriptCompareController::CompareWithFile(const QString& path)
{
    MQSPDocument* front = ScriptOf(&mFront);
    // Only scripts, by their type: an XML text document or any other file
    // is refused before a result is made.
    const QString extension = QFileInfo(path).suffix().toLower();
    const QString type = extension == QStringLiteral("mqx")   ? QString(MQDocumentTypes::kMQX)
                         : extension == QStringLiteral("mqr") ? QString(MQDocumentTypes::kMQR)
                                                              : QString();
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    std::shared_ptr<MCNSDocument> other;
    if (!type.isEmpty()) {
        QString error;
        bool told = false;
        other = controller.makeDocumentWithContentsOfURL(QUrl::fromLocalFile(path), type, &error, &told);
    }
    MQSPDocument* otherScript = ScriptOf(other.get());
    if (front == nullptr || otherScript == nullptr) {
        ShowAlert(MQString(AdditionalString(kNotAScript)), MQString(), kMQButtonsOK, MQDialogType::GetConstant(1), nullptr,
                  MQString(), MQString());
        if (other)
            other->close();
        return nullptr;
    }

    // The result: a new untitled script, not shown until it is complete.
    QString error;
    MCNSDocument* result = controller.openUntitledDocumentAndDisplay(false, &error);
    MQSPDocument* resultScript = ScriptOf(result);
    if (resultScript == nullptr) {
        other->close();
        return nullptr;
    }
    MQSPText& output = resultScript->GetScript().GetText();
    output.DeleteRange(MQDocumentRangeSpec());
    resultScript->SetTitle(MQString(StdString(ResultTitle(mFront.displayName()))));
    if (QWidget* frontWindow = WindowOf(mFront); frontWindow != nullptr) {
        if (QWidget* window = WindowOf(*result))
            window->setGeometry(frontWindow->geometry());
    }
    bool complete = false;
    try {
        MQCompareDocument compare(&front->GetScript(), &otherScript->GetScript(), &output);
        complete = compare.Compare();
    } catch (...) {
        result->close();
        other->close();
        throw;
    }
    other->close();
    if (!complete) {
        result->close();
        return nullptr;
    }
    result->showWindows();
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentHasFinishedOpening);
    return result;
}
