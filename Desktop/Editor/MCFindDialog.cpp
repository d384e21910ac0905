/*
 * Runs the find and go-to window: a controller holds the values and the Qt controls, and two pages
 * link it to the shared find and go-to logic. Edits in a control go through SetValue, which stores
 * the value, shows it, signals it and lets ObserveValue react; mShowing marks the moments when
 * code fills a control, so that its signals are not taken for edits. Buttons act on the text
 * display in front at the time of the click. MCFindDialog owns the controller and both pages, and
 * has to drop the pages first.
 */
#include "Desktop/Editor/MCFindDialog.h"

#include "Desktop/Editor/MCTelaTextPP.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationNames.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Looked up anew at each call, because the front window can change while the find window stays
// open. Null without a display manager or a text display in front.
MQTextDisplay* FrontTextDisplay()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
}

// Where the find pasteboard is none (everywhere but the Mac), the find text
// is shared by the windows of this process only.
QString& LocalFindBuffer()
{
    static QString buffer;
    return buffer;
}

// The window's own deactivation: the find text goes to the find pasteboard.
class DeactivationFilter : public QObject {
public:
    // The controller is the filter's parent and deletes it, so the reference cannot outlive its
    // target.
    explicit DeactivationFilter(MCFindController& controller) : QObject(&controller), mController(controller) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate)
            MCRunTextGuarded([this] { mController.updateFindPasteboard(); });
        return QObject::eventFilter(watched, event);
    }

private:
    MCFindController& mController;
};

} // namespace

// ---- The controller.

MCFindController::MCFindController()
    : mFindReplace(
          []() -> MQTextInterface* {
              // The target is given as a function rather than a fixed text, so a search picks up
              // whichever text is in front when the function is called.
              MQTextDisplay* display = FrontTextDisplay();
              return display != nullptr ? display->GetTextInterface() : nullptr;
          },
          nullptr)
{
    // Two keys are missing from the map: goToScene then reads as an empty string, and
    // goToParElement is read with a default of -1, no element chosen.
    mData = QVariantMap{
        {"findText", QString()},  {"replaceText", QString()},   {"matchCase", false},
        {"wholeWords", false},    {"findBackwards", false},     {"isTextPaneActive", false},
        {"findGoToTab", 0},       {"goToType", 0},              {"goToParStart", QString()},
        {"goToPage", QString()},  {"result", QString()},
    };
    BuildWindow();
}

MCFindController::~MCFindController() = default;

void MCFindController::setFindReplaceDialog(MCFindDialog* dialog) { mDialog = dialog; }

// The value is stored before anyone is told, as the listeners and ObserveValue read it back from
// mData. There is no test for an unchanged value: setting the same one again signals again.
void MCFindController::SetValue(const QString& key, const QVariant& value)
{
    mData.insert(key, value);
    ShowValue(key);
    emit valueChanged(key);
    ObserveValue(key);
}

std::string MCFindController::findStdString() const { return StdString(mData.value("findText").toString()); }

std::string MCFindController::replaceStdString() const { return StdString(mData.value("replaceText").toString()); }

void MCFindController::setResultsLabel(const std::string& text) { SetValue("result", StringWithStdString(text)); }

// Concerns the find tab alone; the go-to buttons follow the value isTextPaneActive instead.
void MCFindController::enableButtons(bool enabled)
{
    mIsTextPane = enabled;
    for (QPushButton* button : {mFindButton, mReplaceButton, mReplaceAllButton})
        button->setEnabled(enabled);
}

// Whether Go has a definite target for the chosen kind: a page label that parses, a scene text
// that is not empty, or a selected row. It does not look at isTextPaneActive, which callers
// combine with it.
bool MCFindController::canGo() const
{
    switch (goToType()) {
    case MQGotoDialog::kPage: {
        const std::string label = StdString(mData.value("goToPage").toString());
        MQTextDisplay* display = FrontTextDisplay();
        MQTelaText* text = display != nullptr ? display->GetTelaText() : nullptr;
        MQMultiPageText* pages = text != nullptr ? text->AsMultiPageText() : nullptr;
        // The empty label is ruled out first, and a negative page number means the label names no
        // page. A front text that is not a multi-page one also gives false.
        return !label.empty() && pages != nullptr && pages->ParsePageNumber(label) >= 0;
    }
    case MQGotoDialog::kScene:
        return !mData.value("goToScene").toString().isEmpty();
    case MQGotoDialog::kBookmark:
        return mSelected[kBookmarks] >= 0;
    case MQGotoDialog::kHeaderLabel:
        return mSelected[kLabels] >= 0;
    default:
        // Paragraphs, revisions and ScriptNotes have only Next and Previous.
        return false;
    }
}

void MCFindController::addToFindHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    // Removing before prepending keeps entries unique with the latest first: adding A to B, A
    // gives A, B.
    mFindHistory.removeAll(text);
    mFindHistory.prepend(text);
    // Must be read before the clear: emptying and refilling the box changes its edit text, and
    // these changes are written into findText. The last line puts the writer's text back in both
    // the field and the model.
    const QString current = mData.value("findText").toString();
    mFindField->clear();
    mFindField->addItems(mFindHistory);
    mFindField->setEditText(current);
}

void MCFindController::addToReplaceHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    mReplaceHistory.removeAll(text);
    mReplaceHistory.prepend(text);
    // As in the find history, the text is saved first because refilling the box overwrites
    // replaceText on the way.
    const QString current = mData.value("replaceText").toString();
    mReplaceField->clear();
    mReplaceField->addItems(mReplaceHistory);
    mReplaceField->setEditText(current);
}

void MCFindController::SetElementRows(std::vector<MQFindReplaceDialog::ScopeRow> rows)
{
    mElementRows = std::move(rows);
    // Without the flag, setting a check state would fire itemChanged and write the scope back
    // while the table is half filled.
    mShowing = true;
    mElementsTable->clear();
    for (const auto& [name, searched] : mElementRows) {
        auto* item = new QListWidgetItem(StringWithStdString(name), mElementsTable);
        // Rows can be ticked but neither selected nor edited, as selection has no meaning in this
        // table.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(searched ? Qt::Checked : Qt::Unchecked);
    }
    mShowing = false;
}

// Reached both from a tick in the table and from code. The item is updated under mShowing, so that
// its itemChanged does not call back here, and the complete set of rows is then written to the
// shared scope.
void MCFindController::SetElementSearched(int row, bool searched)
{
    if (row < 0 || static_cast<std::size_t>(row) >= mElementRows.size())
        return;
    mElementRows[static_cast<std::size_t>(row)].second = searched;
    if (QListWidgetItem* item = mElementsTable->item(row); item != nullptr && !mShowing) {
        mShowing = true;
        item->setCheckState(searched ? Qt::Checked : Qt::Unchecked);
        mShowing = false;
    }
    WriteScopeBack();
}

void MCFindController::WriteScopeBack() { MQFindReplaceDialog::SetScopeRows(mElementRows); }

void MCFindController::SetRows(List list, std::vector<MCFindListRow> rows)
{
    mRows[list] = std::move(rows);
    // The old selection is dropped, as the same index could now mean another row. Go is then
    // judged again.
    mSelected[list] = -1;
    ShowRows(list);
    updateCanGo();
}

void MCFindController::SetSelectedRow(List list, int row)
{
    // A row outside the list becomes -1, so a stored selection of 0 or more is a usable index into
    // mRows.
    mSelected[list] = row >= 0 && static_cast<std::size_t>(row) < mRows[list].size() ? row : -1;
    if (!mShowing) {
        mShowing = true;
        mTables[list]->setCurrentRow(mSelected[list]);
        mShowing = false;
    }
    updateCanGo();
}

void MCFindController::SetKinds(const QStringList& kinds)
{
    mKinds = kinds;
    ShowKinds();
    // A kind beyond the new list falls back to the first one: kind 5 with a single kind offered
    // becomes 0.
    if (goToType() >= mKinds.size())
        setGoToType(0);
}

void MCFindController::SetElementNames(const QStringList& names)
{
    mElementNames = names;
    mShowing = true;
    mElementsCombo->clear();
    mElementsCombo->addItems(names);
    // The choice is kept by position, not by name. If the new list is too short the box shows
    // nothing, while the model keeps its number; nextWithDirection checks the range again for that
    // reason.
    const int chosen = mData.value("goToParElement", -1).toInt();
    mElementsCombo->setCurrentIndex(chosen < names.size() ? chosen : -1);
    mShowing = false;
}

// ---- Find actions.

void MCFindController::find()
{
    // The page does the searching. Without a dialog, as during its teardown, the action does
    // nothing.
    if (mDialog != nullptr)
        mDialog->GetFindReplacePage().Find();
}

void MCFindController::replace()
{
    if (mDialog != nullptr)
        mDialog->GetFindReplacePage().Replace();
}

void MCFindController::replaceAll()
{
    if (mDialog != nullptr)
        mDialog->GetFindReplacePage().ReplaceAll();
}

void MCFindController::setupFindReplace() { mFindReplace.BeginSearch(); }

void MCFindController::updateFindPasteboard()
{
    const QString text = mData.value("findText").toString();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr && clipboard->supportsFindBuffer())
        clipboard->setText(text, QClipboard::FindBuffer);
    else
        LocalFindBuffer() = text;
}

void MCFindController::appActivated()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard != nullptr && clipboard->supportsFindBuffer()
                             ? clipboard->text(QClipboard::FindBuffer)
                             : LocalFindBuffer();
    // An empty find buffer leaves the field alone, so coming back to the application does not
    // erase what was typed.
    if (!text.isEmpty())
        SetValue("findText", text);
}

// ---- Go-to actions.

std::unique_ptr<MQFinderDisplay> MCFindController::NewTargetDisplay() const
{
    // Wraps the display that is in front now. The caller owns the wrapper for the length of one
    // action and lends the finders a plain pointer to it.
    MQTextDisplay* display = FrontTextDisplay();
    if (display == nullptr)
        return nullptr;
    return std::make_unique<MQTextFinderDisplay>(*display);
}

void MCFindController::go()
{
    const std::unique_ptr<MQFinderDisplay> display = NewTargetDisplay();
    switch (goToType()) {
    case MQGotoDialog::kPage:
        mPageFinder.FindByName(StdString(mData.value("goToPage").toString()), display.get());
        break;
    case MQGotoDialog::kScene:
        mSceneFinder.FindByName(StdString(mData.value("goToScene").toString()), display.get());
        break;
    case MQGotoDialog::kBookmark:
    case MQGotoDialog::kHeaderLabel: {
        const bool bookmarks = goToType() == MQGotoDialog::kBookmark;
        const List list = bookmarks ? kBookmarks : kLabels;
        // Without a selected row there is no name to look up, and a double click or the Go button
        // ends here.
        if (mSelected[list] < 0)
            return;
        // One finder serves both lists, so it is filled for the right kind before the lookup: 2
        // for bookmarks, 1 for header labels. The row's text is what is searched for, not its
        // position in the list.
        mParDataFinder.Find(bookmarks ? 2 : 1, display.get());
        mParDataFinder.FindByName(StdString(mRows[list][static_cast<std::size_t>(mSelected[list])].description),
                                  display.get());
        break;
    }
    default:
        break;
    }
}

void MCFindController::nextWithDirection(int direction)
{
    const std::unique_ptr<MQFinderDisplay> display = NewTargetDisplay();
    // 1 means previous; other values go forward.
    const bool previous = direction == 1;
    switch (goToType()) {
    case MQGotoDialog::kPage:
        mPageFinder.GoToNextItem(previous, display.get());
        break;
    case MQGotoDialog::kScene:
        mSceneFinder.GoToNextItem(previous, display.get());
        break;
    case MQGotoDialog::kParagraph: {
        // A starting text takes precedence: when it is filled in, the chosen element is not
        // consulted.
        const std::string start = StdString(mData.value("goToParStart").toString());
        if (!start.empty()) {
            // Any element: the starts-with text is searched for in the whole text.
            mParagraphFinder.SetTarget(display.get());
            mParagraphFinder.GetFindReplace().BeginSearch();
            mParagraphFinder.GetFindReplace().FindNext(MQString(start), true, false, previous, false);
            // The finder is a member and outlives the display, which is destroyed when this method
            // returns, so the target is taken back.
            mParagraphFinder.SetTarget(nullptr);
            break;
        }
        // No choice, or one left over from a longer list, gives an empty element name.
        const int chosen = mData.value("goToParElement", -1).toInt();
        const std::string element =
            chosen >= 0 && chosen < mElementNames.size() ? StdString(mElementNames[chosen]) : std::string();
        mParagraphFinder.GoToNextItem(previous, display.get(), element);
        break;
    }
    case MQGotoDialog::kBookmark:
        // The finder may still hold the header labels from an earlier step, so it is filled with
        // bookmarks again before moving on.
        mParDataFinder.Find(2, display.get());
        mParDataFinder.GoToNextItem(previous, display.get());
        break;
    case MQGotoDialog::kRevision: {
        // Without a selected revision the name passed on is empty. A row of 0 or more is within
        // mRows, as SetRows and SetSelectedRow see to it.
        const int row = mSelected[kRevisions];
        const std::string name = row >= 0 ? StdString(mRows[kRevisions][static_cast<std::size_t>(row)].description)
                                          : std::string();
        mRevisionFinder.GoToNextItem(previous, display.get(), name);
        break;
    }
    case MQGotoDialog::kHeaderLabel:
        mParDataFinder.Find(1, display.get());
        mParDataFinder.GoToNextItem(previous, display.get());
        break;
    case MQGotoDialog::kScriptNote:
        mNoteFinder.GoToNextItem(previous, display.get());
        break;
    default:
        break;
    }
}

void MCFindController::updateCanGo()
{
    emit canGoChanged();
    if (mDialog != nullptr)
        mDialog->GetGotoPage().UpdateGoEnabled();
    // Read after the page has been asked, so that a change it makes through SetGoEnabled already
    // counts for the three buttons.
    const bool active = mData.value("isTextPaneActive").toBool();
    mGoButton->setEnabled(active && canGo());
    mNextButton->setEnabled(active);
    mPreviousButton->setEnabled(active);
}

void MCFindController::ObserveValue(const QString& key)
{
    // These values decide what Go would do, so the buttons are judged anew and the go-to page is
    // refreshed.
    if (key == "goToType" || key == "goToPage" || key == "goToScene") {
        updateCanGo();
        if (mDialog != nullptr)
            mDialog->GetGotoPage().Refresh();
    } else if (key == "isTextPaneActive") {
        // The buttons are set directly rather than through updateCanGo, which would ask the page
        // again, although the page is what sets this value.
        const bool active = mData.value("isTextPaneActive").toBool();
        mGoButton->setEnabled(active && canGo());
        mNextButton->setEnabled(active);
        mPreviousButton->setEnabled(active);
    }
}

// ---- Tabs.

void MCFindController::selectFind()
{
    SetValue("findGoToTab", 0);
    mFindField->setFocus();
    // A result from an earlier search would be misleading beside a fresh one, so the label is
    // emptied.
    setResultsLabel(std::string());
}

void MCFindController::selectGoto() { SetValue("findGoToTab", 1); }

void MCFindController::selectGotoPane(int kind)
{
    // The tab is switched first, then the kind; setting the kind also brings the Go button up to
    // date.
    selectGoto();
    setGoToType(kind);
}

// ---- The window.

void MCFindController::BuildWindow()
{
    // The window has no parent and belongs to the unique_ptr; the controls below are its
    // descendants and are deleted with it, so the plain member pointers own nothing.
    mWindow = std::make_unique<QWidget>(nullptr, Qt::Tool);
    mWindow->setWindowTitle("Find");
    mWindow->setObjectName("Find");
    mWindow->installEventFilter(new DeactivationFilter(*this));
    auto* outer = new QVBoxLayout(mWindow.get());
    mTabView = new QTabWidget(mWindow.get());
    outer->addWidget(mTabView);

    // The find tab.
    auto* findTab = new QWidget(mTabView);
    auto* findLayout = new QFormLayout(findTab);
    mFindField = new QComboBox(findTab);
    mFindField->setEditable(true);
    mReplaceField = new QComboBox(findTab);
    mReplaceField->setEditable(true);
    findLayout->addRow("Find:", mFindField);
    findLayout->addRow("Replace:", mReplaceField);
    mMatchCase = new QCheckBox("Match case", findTab);
    mWholeWords = new QCheckBox("Whole words", findTab);
    mFindBackwards = new QCheckBox("Find backwards", findTab);
    auto* options = new QHBoxLayout;
    for (QCheckBox* box : {mMatchCase, mWholeWords, mFindBackwards})
        options->addWidget(box);
    findLayout->addRow(options);
    mElementsTable = new QListWidget(findTab);
    findLayout->addRow("Elements:", mElementsTable);
    mResult = new QLabel(findTab);
    findLayout->addRow(mResult);
    mFindButton = new QPushButton("Find", findTab);
    mReplaceButton = new QPushButton("Replace", findTab);
    mReplaceAllButton = new QPushButton("Replace All", findTab);
    auto* findButtons = new QHBoxLayout;
    for (QPushButton* button : {mReplaceAllButton, mReplaceButton, mFindButton}) {
        // Nothing can be searched before a text display is known, so the buttons wait for
        // enableButtons.
        button->setEnabled(false);
        findButtons->addWidget(button);
    }
    findLayout->addRow(findButtons);
    mTabView->addTab(findTab, "Find");

    // The go-to tab.
    auto* gotoTab = new QWidget(mTabView);
    auto* gotoLayout = new QFormLayout(gotoTab);
    mGoToTypeCombo = new QComboBox(gotoTab);
    gotoLayout->addRow("Go to:", mGoToTypeCombo);
    mGoToPageField = new QLineEdit(gotoTab);
    gotoLayout->addRow("Page:", mGoToPageField);
    mGoToSceneField = new QLineEdit(gotoTab);
    gotoLayout->addRow("Scene:", mGoToSceneField);
    mElementsCombo = new QComboBox(gotoTab);
    gotoLayout->addRow("Element:", mElementsCombo);
    mGoToParStartField = new QLineEdit(gotoTab);
    gotoLayout->addRow("Starting with:", mGoToParStartField);
    // The captions are matched to mTables by index, so their order has to follow the List values.
    const char* listNames[kListCount] = {"Bookmarks:", "Labels:", "ScriptNotes:", "Revisions:"};
    for (int list = 0; list < kListCount; ++list) {
        mTables[list] = new QListWidget(gotoTab);
        // The lists are read-only.
        mTables[list]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        gotoLayout->addRow(listNames[list], mTables[list]);
        // The list index is captured by value because the connection outlives the loop.
        connect(mTables[list], &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!mShowing)
                MCRunTextGuarded([&] { SetSelectedRow(static_cast<List>(list), row); });
        });
    }
    // A double-clicked bookmark or label goes there.
    for (List list : {kBookmarks, kLabels}) {
        connect(mTables[list], &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem*) { MCRunTextGuarded([this] { go(); }); });
    }
    mGoButton = new QPushButton("Go", gotoTab);
    mNextButton = new QPushButton("Next", gotoTab);
    mPreviousButton = new QPushButton("Previous", gotoTab);
    auto* gotoButtons = new QHBoxLayout;
    for (QPushButton* button : {mPreviousButton, mNextButton, mGoButton}) {
        button->setEnabled(false);
        gotoButtons->addWidget(button);
    }
    gotoLayout->addRow(gotoButtons);
    mTabView->addTab(gotoTab, "Go To");

    // The controls write the model.
    connect(mFindField, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // Signals are connected after the controls are built. The flag drops the echo that comes
        // when ShowValue sets the text; without it each shown value would be stored and signalled
        // a second time.
        if (!mShowing)
            MCRunTextGuarded([&] { SetValue("findText", t); });
    });
    connect(mReplaceField, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!mShowing)
            MCRunTextGuarded([&] { SetValue("replaceText", t); });
    });
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {mMatchCase, "matchCase"}, {mWholeWords, "wholeWords"}, {mFindBackwards, "findBackwards"}};
    for (const auto& [box, key] : boxes) {
        // The lambda keeps its own copy of the key, since it runs long after the loop has ended.
        const QString name = key;
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
            if (!mShowing)
                MCRunTextGuarded([&] { SetValue(name, on); });
        });
    }
    const std::pair<QLineEdit*, const char*> fields[] = {
        {mGoToPageField, "goToPage"}, {mGoToSceneField, "goToScene"}, {mGoToParStartField, "goToParStart"}};
    for (const auto& [field, key] : fields) {
        const QString name = key;
        connect(field, &QLineEdit::textChanged, this, [this, name](const QString& t) {
            if (!mShowing)
                MCRunTextGuarded([&] { SetValue(name, t); });
        });
    }
    connect(mGoToTypeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means the box has no current entry, which is not a kind. The element box
        // below does pass -1 on, where it stands for no element.
        if (!mShowing && index >= 0)
            MCRunTextGuarded([&] { setGoToType(index); });
    });
    connect(mElementsCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mShowing)
            MCRunTextGuarded([&] { SetValue("goToParElement", index); });
    });
    connect(mTabView, &QTabWidget::currentChanged, this, [this](int index) {
        if (!mShowing)
            MCRunTextGuarded([&] { SetValue("findGoToTab", index); });
    });
    connect(mElementsTable, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // This signal comes for any change to an item; the row and its present check state are
        // passed on together.
        if (!mShowing)
            MCRunTextGuarded([&] { SetElementSearched(mElementsTable->row(item), item->checkState() == Qt::Checked); });
    });
    connect(mFindButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { find(); }); });
    connect(mReplaceButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { replace(); }); });
    connect(mReplaceAllButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { replaceAll(); }); });
    connect(mGoButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { go(); }); });
    connect(mNextButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { next(); }); });
    connect(mPreviousButton, &QPushButton::clicked, this, [this] { MCRunTextGuarded([this] { previous(); }); });
}

void MCFindController::ShowValue(const QString& key)
{
    // A change that arrives while a control is being filled is stored by SetValue but not shown,
    // which stops controls from setting each other in turn.
    if (mShowing)
        return;
    mShowing = true;
    const QVariant value = mData.value(key);
    if (key == "findText") {
        // Setting the text again would move the cursor to the end while the writer types. Typing
        // in the middle of a word stores the same text the field already has, so the field is left
        // untouched.
        if (mFindField->currentText() != value.toString())
            mFindField->setEditText(value.toString());
    } else if (key == "replaceText") {
        if (mReplaceField->currentText() != value.toString())
            mReplaceField->setEditText(value.toString());
    } else if (key == "matchCase") {
        mMatchCase->setChecked(value.toBool());
    } else if (key == "wholeWords") {
        mWholeWords->setChecked(value.toBool());
    } else if (key == "findBackwards") {
        mFindBackwards->setChecked(value.toBool());
    } else if (key == "result") {
        mResult->setText(value.toString());
    } else if (key == "findGoToTab") {
        mTabView->setCurrentIndex(value.toInt());
    } else if (key == "goToType") {
        // The stored kind can lie beyond the kinds on offer; the box then shows no entry.
        mGoToTypeCombo->setCurrentIndex(value.toInt() < mKinds.size() ? value.toInt() : -1);
    } else if (key == "goToPage") {
        if (mGoToPageField->text() != value.toString())
            mGoToPageField->setText(value.toString());
    } else if (key == "goToScene") {
        if (mGoToSceneField->text() != value.toString())
            mGoToSceneField->setText(value.toString());
    } else if (key == "goToParStart") {
        if (mGoToParStartField->text() != value.toString())
            mGoToParStartField->setText(value.toString());
    } else if (key == "goToParElement") {
        mElementsCombo->setCurrentIndex(value.toInt() < mElementsCombo->count() ? value.toInt() : -1);
    }
    mShowing = false;
}

void MCFindController::ShowRows(List list)
{
    mShowing = true;
    mTables[list]->clear();
    for (const MCFindListRow& row : mRows[list])
        mTables[list]->addItem(row.description);
    // The table could otherwise make a row current by itself, while mSelected says that none is
    // chosen.
    mTables[list]->setCurrentRow(-1);
    mShowing = false;
}

void MCFindController::ShowKinds()
{
    mShowing = true;
    mGoToTypeCombo->clear();
    mGoToTypeCombo->addItems(mKinds);
    // Filling the box selects its first entry, so the stored kind is shown again afterwards, under
    // the flag that keeps the box from overwriting it.
    const int kind = goToType();
    mGoToTypeCombo->setCurrentIndex(kind < mKinds.size() ? kind : -1);
    mShowing = false;
}

// ---- The find page.

void MCFindReplacePage::RefreshElements() { mController.SetElementRows(GetScopeRows()); }

// Publishes the ticked elements to the shared scope, and the find text to the find buffer, ahead
// of a search.
void MCFindReplacePage::PrepareSearch()
{
    mController.WriteScopeBack();
    mController.updateFindPasteboard();
}

// ---- The go-to page.

void MCGotoPage::Notify(const MQNotification& notification)
{
    if (notification.GetName() == MQNotificationNames::kActiveDocumentChanged) {
        // Another document came to the front, so a search under way in the former one is started
        // over. Without a text display the element choice is dropped too.
        mController.findReplace().BeginSearch();
        if (FrontTextDisplay() == nullptr)
            mController.SetValue("goToParElement", -1);
    }
    MQGotoDialog::Notify(notification);
}

void MCGotoPage::SetRevisions(const std::vector<MQRevisionObject>& revisions)
{
    std::vector<MCFindListRow> rows;
    // Revisions have no single place in the text, so the offset is -1; the name is what
    // nextWithDirection uses.
    for (const MQRevisionObject& set : revisions)
        rows.push_back({StringWithStdString(set.GetName()), -1});
    mController.SetRows(MCFindController::kRevisions, std::move(rows));
}

void MCGotoPage::SetElements(const std::vector<MQElement>& elements)
{
    QStringList names;
    for (const MQElement& element : elements)
        names.push_back(StringWithStdString(element.GetLocalizedName()));
    mController.SetElementNames(names);
}

// Reads whatever kind the page's finder holds at the moment. UpdateBookmarks and UpdateLabels
// share it, so the finder has to be filled with the matching kind before either is called. An
// empty finder gives an empty list.
std::vector<MCFindListRow> MCGotoPage::FinderRows()
{
    std::vector<MCFindListRow> rows;
    MQParDataFinder& finder = GetFinder();
    for (std::int32_t i = 0; i < finder.GetCount(); ++i)
        rows.push_back({StringWithStdString(finder.GetItem(i).GetName()), finder.GetItem(i).GetOffset()});
    return rows;
}

void MCGotoPage::UpdateBookmarks() { mController.SetRows(MCFindController::kBookmarks, FinderRows()); }

void MCGotoPage::UpdateLabels() { mController.SetRows(MCFindController::kLabels, FinderRows()); }

void MCGotoPage::SetNoteTypes(const std::vector<MQNoteMarker>& types)
{
    std::vector<MCFindListRow> rows;
    // The offset is -1 here as well: a row names a type of note, not a place.
    for (const MQNoteMarker& type : types)
        rows.push_back({StringWithStdString(type.GetLabel()), -1});
    mController.SetRows(MCFindController::kNotes, std::move(rows));
}

void MCGotoPage::SetKinds(const std::vector<std::string>& names)
{
    QStringList kinds;
    for (const std::string& name : names)
        kinds.push_back(StringWithStdString(name));
    mController.SetKinds(kinds);
}

// The Return key presses Go when there is a definite target and Next otherwise.
void MCGotoPage::UpdateDefaultButton()
{
    const bool go = mController.goButton()->isEnabled();
    mController.goButton()->setDefault(go);
    mController.nextButton()->setDefault(!go);
}

void MCGotoPage::SetGoEnabled(bool hasTextDisplay, bool isScriptWindow)
{
    // Pages can be gone to in any window with a text display; the other kinds need a script
    // window.
    const bool active = hasTextDisplay && (isScriptWindow || mController.goToType() == MQGotoDialog::kPage);
    // Set on a change alone. SetValue always signals and updates the buttons, so repeating it
    // would cause needless work at each refresh.
    if (mController.Value("isTextPaneActive").toBool() != active)
        mController.SetValue("isTextPaneActive", active);
}

// ---- The window object.

MCFindDialog::MCFindDialog() : mController(std::make_unique<MCFindController>())
{
    mController->setFindReplaceDialog(this);
    mFindPage = std::make_unique<MCFindReplacePage>(*mController);
    mGotoPage = std::make_unique<MCGotoPage>(*mController);
    // Back in the application, the find text another application put on
    // the find pasteboard is taken over.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The controller is the context object, so the connection ends when it is destroyed and
        // appActivated is not called on a dead window.
        QObject::connect(app, &QGuiApplication::applicationStateChanged, mController.get(),
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 MCRunTextGuarded([this] { mController->appActivated(); });
                         });
    }
    // Done last, once both pages exist, because refreshing calls back into the controller, which
    // reaches the pages through the dialog.
    mGotoPage->Refresh();
    mGotoPage->UpdateGoEnabled();
}

MCFindDialog::~MCFindDialog()
{
    // The pages observe the window's controller: they go first.
    mFindPage.reset();
    mGotoPage.reset();
    // From here on the controller's actions find no dialog and do nothing, instead of reaching for
    // the pages just deleted.
    mController->setFindReplaceDialog(nullptr);
}

MQString MCFindDialog::GetFindText() const { return MQString(mController->findStdString()); }

void MCFindDialog::Show(int type)
{
    // Indexed by the distance of the requested type from kShowPage, so the order follows the kShow
    // constants and not the kinds' own numbers: kShowPage gives entry 0, kPage, and kShowLabel the
    // last, kHeaderLabel.
    static const int kKinds[] = {MQGotoDialog::kPage,      MQGotoDialog::kScene,      MQGotoDialog::kParagraph,
                                 MQGotoDialog::kBookmark,  MQGotoDialog::kScriptNote, MQGotoDialog::kRevision,
                                 MQGotoDialog::kHeaderLabel};
    QWidget* window = mController->GetWindow();
    window->show();
    window->raise();
    window->activateWindow();
    mFindPage->SetResultsLabel(std::string());
    mFindPage->UpdateButtons();
    // A type outside these cases still brings up the window, with the tab and kind left as they
    // were.
    if (type == kShowFind) {
        mController->selectFind();
        mController->findField()->setFocus();
    } else if (type == kShowGoTo) {
        mController->selectGoto();
    } else if (type >= kShowPage && type <= kShowLabel) {
        mController->selectGotoPane(kKinds[type - kShowPage]);
    }
}

void MCFindDialog::Hide() { mController->GetWindow()->hide(); }

QWidget* MCFindDialog::GetWindow() const { return mController->GetWindow(); }

QRect MCFindDialog::GetFrame() const { return mController->GetWindow()->frameGeometry(); }

bool MCFindDialog::IsVisible() const { return mController->GetWindow()->isVisible(); }

void MCFindDialog::SetFindText(const MQString& text) { mController->SetValue("findText", StringWithMQString(text)); }

void MCFindDialog::UseSelectionForFind()
{
    SendUsageEvent(MQString("Find Selection"));
    MQTextInterface* target = mController->findReplace().GetTarget();
    if (target == nullptr)
        return;
    std::string text = target->GetText(MQSelectionRangeSpec(), false, false).str();
    // A selection often takes in the end of a paragraph, which would keep the text from being
    // found elsewhere. Only the right end is trimmed: "INT. HOUSE \r" becomes "INT. HOUSE", with
    // the inner space kept.
    TrimRight(text, "\t\r ");
    mController->SetValue("findText", StringWithStdString(text));
    // The new text is in place before the search is begun afresh, and find() then runs it with the
    // options currently set in the window.
    mController->setupFindReplace();
    mController->find();
}
