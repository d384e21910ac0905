// The new-from-template window.
#include "Desktop/Dialogs/MCNewDocDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQHelpCommands.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One slot serves the whole process. It comes back by reference so that SetTemplateOpener can
// assign into it, and an opener set there stays in force for later windows until it is replaced.
MCNewDocDialogController::TemplateOpener& NewDocTemplateOpener()
{
    static MCNewDocDialogController::TemplateOpener opener;
    return opener;
}

// A bundle image by name; an empty icon when the bundle has none.
QIcon NewDocBundleIcon(const char* name, const char* type)
{
    const MCCURL url = MCCBundle().CopyResourceURL(name, type, "Images");
    return url.IsNull() ? QIcon() : QIcon(QString::fromStdString(url.GetNativePath().native()));
}

} // namespace

MCNewDocDialogController::MCNewDocDialogController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewDocDialog"));
    setWindowTitle(QStringLiteral("New From Template"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    mImageBrowser = new QListWidget(this);
    mImageBrowser->setObjectName(QStringLiteral("imageBrowser"));
    mImageBrowser->setViewMode(QListView::IconMode);
    mImageBrowser->setResizeMode(QListView::Adjust);
    mImageBrowser->setMovement(QListView::Static);
    mImageBrowser->setIconSize(QSize(64, 64));
    mImageBrowser->setSelectionMode(QAbstractItemView::SingleSelection);
    mTemplateTable = new QListWidget(this);
    mTemplateTable->setObjectName(QStringLiteral("templateItemsTable"));
    mTemplateTable->setSelectionMode(QAbstractItemView::SingleSelection);
    lists->addWidget(mImageBrowser, 1);
    lists->addWidget(mTemplateTable, 1);
    layout->addLayout(lists, 1);
    mTemplatesLink = new QLabel(this);
    mTemplatesLink->setObjectName(QStringLiteral("templatesLink"));
    const std::string& host = MQHelpSites::Get().webSite;
    // With no site configured the label stays plain text and no link handler is connected.
    // Otherwise the address is escaped, because it is placed inside a quoted HTML attribute.
    if (host.empty()) {
        mTemplatesLink->setText(QStringLiteral("Download more templates"));
    } else {
        const QString address = QString::fromStdString("https://" + host + "/templates");
        mTemplatesLink->setText(QStringLiteral("<a href=\"%1\">Download more templates</a>").arg(address.toHtmlEscaped()));
        mTemplatesLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // Only the application's own sites open.
        connect(mTemplatesLink, &QLabel::linkActivated, this, [](const QString& link) {
            MCRunGuarded([&link] { MQApplicationLauncher::GetInstance()->OpenSitePage(link.toStdString()); });
        });
    }
    layout->addWidget(mTemplatesLink);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    mNewButton = new QPushButton(QStringLiteral("OK"), this);
    mNewButton->setObjectName(QStringLiteral("newTemplateItemButton"));
    mNewButton->setDefault(true);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mNewButton);
    layout->addLayout(buttons);

    connect(mCancelButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { cancel(); }); });
    connect(mNewButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { newTemplate(); }); });
    connect(mTemplateTable, &QListWidget::itemDoubleClicked, this, [this] { MCRunGuarded([this] { doubleAction(); }); });
    // Clearing the list moves the current row to -1, so OK goes grey while a category is being
    // refilled and comes back once a row is current again.
    connect(mTemplateTable, &QListWidget::currentRowChanged, this,
            [this](int row) { mNewButton->setEnabled(row >= 0); });
    connect(mImageBrowser, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            MCRunGuarded([this, row] { populateCategory(row); });
    });

    // The lists are filled only after the signals are connected, because the first category is
    // shown through the image browser's currentRowChanged handler. Filled earlier, the browser
    // would select a category without listing its templates.
    mCategories = MQTemplateCatalog::ListCategories(MQTemplateCatalog::GetTemplatesRoot());
    const QIcon templateIcon = NewDocBundleIcon("TemplateIcon", "icns");
    // Kept on the table as a dynamic property, where populateCategory fetches it for the rows it
    // makes. It has to be set before selectionChange(0) below, or the first category's rows would
    // get an empty icon.
    mTemplateTable->setProperty("templateIcon", templateIcon);
    for (const MQTemplateCategory& category : mCategories) {
        auto* item = new QListWidgetItem(NewDocBundleIcon(category.iconName.c_str(), "png"),
                                         QString::fromStdString(category.fileName), mImageBrowser);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    if (!mCategories.empty())
        selectionChange(0);
    // Set by hand because the table starts at row -1 and sends no change when there are no
    // categories or no row became current. The button would then stay enabled.
    mNewButton->setEnabled(mTemplateTable->currentRow() >= 0);
}

MCNewDocDialogController::~MCNewDocDialogController() = default;

void MCNewDocDialogController::SetTemplateOpener(TemplateOpener opener) { NewDocTemplateOpener() = std::move(opener); }

// Lists the category exactly once on either path. Setting a row that is already current emits no
// signal, so that case populates directly; in the other case the row change calls populateCategory
// through the connected handler. An index outside the categories is ignored.
void MCNewDocDialogController::selectionChange(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCategories.size())
        return;
    if (mImageBrowser->currentRow() == index)
        populateCategory(index);
    else
        mImageBrowser->setCurrentRow(index);
}

void MCNewDocDialogController::populateCategory(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCategories.size())
        return;
    // mIndexSelected and mTemplates change together, since TemplateAt joins the folder of the one
    // with a name from the other. Both must be current before selectDefaultStationaryTemplate
    // runs, as it looks its rows up through TemplateAt.
    mIndexSelected = index;
    mTemplates = MQTemplateCatalog::ListTemplates(mCategories[static_cast<std::size_t>(index)].folder);
    // A running total, not the size of the present list: showing a category of 4 templates twice
    // adds 8.
    mTemplatesRead += mTemplates.size();
    const QIcon icon = mTemplateTable->property("templateIcon").value<QIcon>();
    // Table rows and mTemplates run in parallel, row n showing mTemplates[n]. Sorting or filtering
    // the table alone would make TemplateAt return a different file from the one shown.
    mTemplateTable->clear();
    for (const std::string& name : mTemplates)
        new QListWidgetItem(icon, QString::fromStdString(name), mTemplateTable);
    selectDefaultStationaryTemplate();
}

void MCNewDocDialogController::selectDefaultStationaryTemplate()
{
    // The whole path is compared, so a template of the same name in another category does not
    // match. When no default is stored, or it lies outside this category, no row is chosen here
    // and the table just takes the focus.
    const std::shared_ptr<MQFileSpec>& preferred = MQAppPrefs::Get().GetDefaultTemplate();
    if (preferred) {
        const std::filesystem::path wanted = preferred->GetNativePath();
        for (int row = 0; row < static_cast<int>(mTemplates.size()); ++row) {
            if (TemplateAt(row) != wanted)
                continue;
            mTemplateTable->setCurrentRow(row);
            mTemplateTable->scrollToItem(mTemplateTable->item(row), QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    mTemplateTable->setFocus();
}

// An empty path means there is no such template: no category shown yet, a row of -1, or a row past
// the end, such as row 3 of 3 templates. openTemplate takes it as nothing chosen.
std::filesystem::path MCNewDocDialogController::TemplateAt(int row) const
{
    if (mIndexSelected < 0 || row < 0 || static_cast<std::size_t>(row) >= mTemplates.size())
        return {};
    return mCategories[static_cast<std::size_t>(mIndexSelected)].folder / mTemplates[static_cast<std::size_t>(row)];
}

bool MCNewDocDialogController::openTemplate(int row)
{
    // Checked before the window goes: with nothing chosen it stays up for
    // the writer's next choice.
    const std::filesystem::path file = mCategories.empty() ? std::filesystem::path() : TemplateAt(row);
    if (file.empty()) {
        ShowAlert(MQString("Choose a template from the list, then click \"OK\""), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
        return false;
    }
    hide();
    // Stored before the opening starts, so the choice is remembered whatever the opening then
    // does.
    MQAppPrefs::Get().SetDefaultTemplate(std::make_shared<MQFileSpec>(MQFileSpec::FromNativePath(file.string())));
    if (const TemplateOpener& opener = NewDocTemplateOpener())
        opener(file);
    else
        MCDocumentController::sharedDocumentController().openDocumentOrAlert(
            QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return true;
}

// A false answer leaves the window up for another choice. On success openTemplate has already
// hidden it, and done only ends the dialog. The result is 0 here and in cancel alike, so it cannot
// tell the two apart.
void MCNewDocDialogController::newTemplate()
{
    if (openTemplate(mTemplateTable->currentRow()))
        done(0);
}

void MCNewDocDialogController::doubleAction() { newTemplate(); }

void MCNewDocDialogController::cancel()
{
    hide();
    done(0);
}

MCNewDocDialog::MCNewDocDialog() : mController(std::make_unique<MCNewDocDialogController>()) {}

MCNewDocDialog::~MCNewDocDialog()
{
    // Closing happens while the controller is still whole; the unique_ptr deletes it after this
    // body.
    if (mController)
        mController->close();
}

void MCNewDocDialog::Run() { MCModalStack::RunModal(*mController); }

void MCNewDocDialog::RunNewFromTemplateDialog()
{
    // Sent before the window appears, so a window that is later cancelled counts as well.
    SendUsageEvent(MQString("New From Template"));
    MCNewDocDialog dialog;
    dialog.Run();
}
