#include "Desktop/Framework/MCGenericPrintDialog.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"

#include "Common/Framework/MQPrintSpec.h"

#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace {

// The panel's file name completer starts listing its folder on a thread
// when the panel is made, and the panel's event loop then sorts what the
// thread found: most prints never type a name. The folder is listed when
// the name's field first takes the focus instead.
class PrintPanelFileListing : public QObject {
public:
    PrintPanelFileListing(QCompleter& completer, QString root)
        : QObject(&completer), mCompleter(completer), mRoot(std::move(root))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            watched->removeEventFilter(this);
            auto* files = new QFileSystemModel(&mCompleter);
            files->setRootPath(mRoot);
            mCompleter.setModel(files);
            deleteLater();
        }
        return false;
    }

private:
    QCompleter& mCompleter;
    QString mRoot;
};

void ListPrintPanelFilesOnFocus(QPrintDialog& panel)
{
    for (QCompleter* completer : panel.findChildren<QCompleter*>()) {
        auto* files = qobject_cast<QFileSystemModel*>(completer->model());
        QWidget* field = completer->widget();
        // Only a model of the panel's own, held by the completer or its field.
        if (files == nullptr || field == nullptr || (files->parent() != completer && files->parent() != field))
            continue;
        const QString root = files->rootPath();
        const bool completerOwns = files->parent() == completer;
        // The completer deletes a model of its own when it is replaced;
        // deleting the model stops its thread.
        completer->setModel(nullptr);
        if (!completerOwns)
            delete files;
        field->installEventFilter(new PrintPanelFileListing(*completer, root));
    }
}

QPointer<QPrintDialog>& RunningPanel()
{
    static QPointer<QPrintDialog> panel;
    return panel;
}

// What the panel may change on the printer, to put back on Cancel.
struct PrinterState {
    explicit PrinterState(const QPrinter& printer)
        : layout(printer.pageLayout()), range(printer.printRange()), from(printer.fromPage()), to(printer.toPage()),
          copies(printer.copyCount()), collate(printer.collateCopies()), format(printer.outputFormat()),
          file(printer.outputFileName()), name(printer.printerName()), color(printer.colorMode()),
          duplex(printer.duplex()), docName(printer.docName())
    {
    }
    void Restore(QPrinter& printer) const
    {
        printer.setOutputFormat(format);
        if (format == QPrinter::NativeFormat)
            printer.setPrinterName(name);
        printer.setOutputFileName(file);
        printer.setPageLayout(layout);
        printer.setPrintRange(range);
        printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setColorMode(color);
        printer.setDuplex(duplex);
        printer.setDocName(docName);
    }

    QPageLayout layout;
    QPrinter::PrintRange range;
    int from;
    int to;
    int copies;
    bool collate;
    QPrinter::OutputFormat format;
    QString file;
    QString name;
    QPrinter::ColorMode color;
    QPrinter::DuplexMode duplex;
    QString docName;
};

} // namespace

MCGenericPrintDialog::~MCGenericPrintDialog() = default;

QPrintDialog* MCGenericPrintDialog::GetRunningPanel() { return RunningPanel().data(); }

bool MCGenericPrintDialog::Run(MQPrintSpec& spec, bool /*flag*/)
{
    auto* desktop = dynamic_cast<MCPrintSpec*>(spec.GetImp());
    if (desktop == nullptr)
        return false;
    MCPrintInfo& info = desktop->GetRecord();
    // A page set-up no session has bound yet has no printer.
    if (info.GetPrinter() == nullptr)
        info.Validate();
    QPrinter* printer = info.GetPrinter();
    if (printer == nullptr)
        return false;
    const PrinterState before(*printer);
    BeforeRun(spec);
    // Left empty, the panel offers the file in the home folder. Only a
    // printer already writing PDF takes the name: on another it would turn
    // the printer to PDF.
    if (printer->outputFileName().isEmpty() && printer->outputFormat() == QPrinter::PdfFormat && !mFolder.isEmpty()
        && !printer->docName().isEmpty())
        printer->setOutputFileName(QDir(mFolder).filePath(printer->docName() + ".pdf"));
    const int last = std::max(mPageCount, 1);
    info.SetAllowedPageRange(1, std::uint32_t(last));
    QPrintDialog panel(printer, mParent);
    ListPrintPanelFilesOnFocus(panel);
    panel.setMinMax(1, last);
    panel.setOption(QAbstractPrintDialog::PrintPageRange, true);
    RunningPanel() = &panel;
    bool confirmed = false;
    try {
        CustomizePanel(panel);
        confirmed = MCModalStack::RunModal(panel) == QDialog::Accepted;
    } catch (...) {
        RunningPanel() = nullptr;
        throw;
    }
    RunningPanel() = nullptr;
    if (!confirmed)
        before.Restore(*printer);
    else
        info.RefreshRects();
    AfterRun(spec, confirmed);
    return confirmed;
}
