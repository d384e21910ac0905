// The new-from-template window: the template categories as large icons,
// the chosen category's templates in a list with the one used last
// preselected, and the chosen template opened as a new document.
#pragma once

#include "Common/Dialogs/MQTemplateCatalog.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class MCNewDocDialogController : public QDialog {
public:
    // Opens a template as a new untitled document.
    using TemplateOpener = std::function<void(const std::filesystem::path& file)>;

    explicit MCNewDocDialogController(QWidget* parent = nullptr);
    ~MCNewDocDialogController() override;

    // Through the document controller by default; empty restores it.
    static void SetTemplateOpener(TemplateOpener opener);

    // The category at the index is shown, its templates listed.
    void selectionChange(int index);
    void populateCategory(int index);
    void selectDefaultStationaryTemplate();
    // The template of the row becomes the default and opens; without a
    // category or a row the writer is asked to choose and the window
    // stays. True when it opened.
    bool openTemplate(int row);
    void newTemplate();
    void doubleAction();
    void cancel();

    const std::vector<MQTemplateCategory>& templateControlArray() const { return mCategories; }
    const std::vector<std::string>& templateItemsArray() const { return mTemplates; }
    int indexSelected() const { return mIndexSelected; }
    QListWidget* imageBrowser() const { return mImageBrowser; }
    QListWidget* templateItemsTable() const { return mTemplateTable; }
    QPushButton* newTemplateItemButton() const { return mNewButton; }
    QLabel* templatesLink() const { return mTemplatesLink; }
    // The template files listed since the window was made.
    std::size_t templatesRead() const { return mTemplatesRead; }

private:
    std::filesystem::path TemplateAt(int row) const;

    std::vector<MQTemplateCategory> mCategories;
    std::vector<std::string> mTemplates;
    int mIndexSelected = -1;
    std::size_t mTemplatesRead = 0;
    QListWidget* mImageBrowser = nullptr;
    QListWidget* mTemplateTable = nullptr;
    QPushButton* mNewButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QLabel* mTemplatesLink = nullptr;
};

class MCNewDocDialog {
public:
    MCNewDocDialog();
    ~MCNewDocDialog();
    // Application-modal; answers when the window is done.
    void Run();
    MCNewDocDialogController& controller() const { return *mController; }

    // The application's new-from-template command.
    static void RunNewFromTemplateDialog();

private:
    std::unique_ptr<MCNewDocDialogController> mController;
};
