// The assign voices sheet.
#include "Desktop/Dialogs/MCAssignVoicesDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Owns the one dialog of this kind for the whole program. The reference is to the owning pointer
// itself, because RunAssignVoicesDialog replaces its content and MCBeginSlotSheet is given the
// slot and not just the dialog.
std::unique_ptr<MCAssignVoicesDialog>& AssignVoicesSlot()
{
    static std::unique_ptr<MCAssignVoicesDialog> slot;
    return slot;
}

QSlider* NewVoiceSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    // The steps give five stops, 20, 40, 60, 80 and 100, for the keys and for clicks in the
    // groove. A drag can stop in between, for example at 47; controlsVoice passes that value to
    // CodeForSliderValue.
    slider->setRange(20, 100);
    slider->setSingleStep(20);
    slider->setPageStep(20);
    slider->setTickInterval(20);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QListWidget* NewVoicesList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // SelectedRow reports just the first selected item, so the lists must not allow more than one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// The base class is built first from the script's text. The controller's constructor already asks
// the dialog for characters, actors and elements, so it may rely on that base part but not on
// mController, which is still being set.
MCAssignVoicesDialog::MCAssignVoicesDialog(MQSPDocument& document)
    : MQAssignVoicesDialog(document.GetScript().GetText()),
      mController(std::make_unique<MCAssignVoicesDialogController>(*this, MCSheetWindowFor(&document)))
{
}

MCAssignVoicesDialog::~MCAssignVoicesDialog() = default;

MCAssignVoicesDialog* MCAssignVoicesDialog::RunAssignVoicesDialog(MQSPDocument& document)
{
    // The new dialog is fully built before the assignment destroys the one the slot held, so if
    // its constructor throws, the old one stays in place.
    AssignVoicesSlot() = std::make_unique<MCAssignVoicesDialog>(document);
    // The slot keeps ownership; callers get a plain pointer that is valid only as long as the slot
    // holds this dialog.
    MCAssignVoicesDialog* dialog = AssignVoicesSlot().get();
    MCBeginSlotSheet(AssignVoicesSlot(), &MCAssignVoicesDialog::mController);
    return dialog;
}

// Gives null while the slot is empty, so callers have to test the result.
MCAssignVoicesDialog* MCAssignVoicesDialog::current() { return AssignVoicesSlot().get(); }

// Builds the three pages, fills them, and connects the signals last, so the first filling sets off
// none of the handlers. Later refills happen with the connections in place and use mShowing to
// keep the list handlers quiet.
MCAssignVoicesDialogController::MCAssignVoicesDialogController(MCAssignVoicesDialog& dialog, QWidget* window)
    : QDialog(window), mDialog(dialog)
{
    setObjectName(QStringLiteral("AssignVoicesDialog"));
    setWindowTitle(QStringLiteral("Assign Voices"));
    auto* layout = new QVBoxLayout(this);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("multiPanelView"));
    layout->addWidget(mTabs);

    auto* characters = new QWidget;
    characters->setObjectName(QStringLiteral("Characters"));
    auto* charactersLayout = new QGridLayout(characters);
    mCharacterTable = NewVoicesList(characters, "characterTable");
    mActorsCharacterTable = NewVoicesList(characters, "actorsCharacterTable");
    mCharacterPreview = new QPushButton(QStringLiteral("Preview"), characters);
    mCharacterPreview->setObjectName(QStringLiteral("characterPreviewButton"));
    charactersLayout->addWidget(mCharacterTable, 0, 0);
    charactersLayout->addWidget(mActorsCharacterTable, 0, 1);
    charactersLayout->addWidget(mCharacterPreview, 1, 1, Qt::AlignRight);

    auto* narrator = new QWidget;
    narrator->setObjectName(QStringLiteral("Narrator"));
    auto* narratorLayout = new QGridLayout(narrator);
    mNarratorReadTable = NewVoicesList(narrator, "naratorReadTable");
    mNarratorVoiceTable = NewVoicesList(narrator, "naratorVoiceTable");
    mNarratorPreview = new QPushButton(QStringLiteral("Preview"), narrator);
    mNarratorPreview->setObjectName(QStringLiteral("naratorPreviewButton"));
    narratorLayout->addWidget(mNarratorReadTable, 0, 0);
    narratorLayout->addWidget(mNarratorVoiceTable, 0, 1);
    narratorLayout->addWidget(mNarratorPreview, 1, 1, Qt::AlignRight);

    auto* actors = new QWidget;
    actors->setObjectName(QStringLiteral("Actors"));
    auto* actorsLayout = new QGridLayout(actors);
    mActorsTable = NewVoicesList(actors, "actorsTable");
    actorsLayout->addWidget(mActorsTable, 0, 0, 6, 1);
    mActorsName = new QLineEdit(actors);
    mActorsName->setObjectName(QStringLiteral("actorsName"));
    mVoiceList = new QComboBox(actors);
    mVoiceList->setObjectName(QStringLiteral("voiceList"));
    mSpeed = NewVoiceSlider(actors, "speedSlider");
    mPitch = NewVoiceSlider(actors, "pitchSlider");
    mActorsPreview = new QPushButton(QStringLiteral("Preview"), actors);
    mActorsPreview->setObjectName(QStringLiteral("actorsPreview"));
    mNew = new QPushButton(QStringLiteral("New"), actors);
    mNew->setObjectName(QStringLiteral("newButton"));
    mDelete = new QPushButton(QStringLiteral("Delete"), actors);
    mDelete->setObjectName(QStringLiteral("deleteButton"));
    actorsLayout->addWidget(mActorsName, 0, 1, 1, 2);
    actorsLayout->addWidget(mVoiceList, 1, 1, 1, 2);
    actorsLayout->addWidget(new QLabel(QStringLiteral("Speed:"), actors), 2, 1);
    actorsLayout->addWidget(mSpeed, 2, 2);
    actorsLayout->addWidget(new QLabel(QStringLiteral("Pitch:"), actors), 3, 1);
    actorsLayout->addWidget(mPitch, 3, 2);
    actorsLayout->addWidget(mActorsPreview, 4, 2, Qt::AlignRight);
    actorsLayout->addWidget(mNew, 6, 0, Qt::AlignLeft);
    actorsLayout->addWidget(mDelete, 6, 0, Qt::AlignRight);

    mTabs->addTab(characters, QStringLiteral("Characters"));
    mTabs->addTab(narrator, QStringLiteral("Narrator"));
    mTabs->addTab(actors, QStringLiteral("Actors"));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press one
    // of them. With this off, Return in the name field does not start a preview or press New or
    // Delete.
    for (QPushButton* button : {mCharacterPreview, mNarratorPreview, mActorsPreview, mNew, mDelete})
        button->setAutoDefault(false);

    initCharactersTab();
    initNarratorTab();
    // The tab handler below refills the pages but not this pop-up, so it has to be filled here.
    // Nothing is selected in the actors table yet, so initActorsTab then leaves the actor controls
    // disabled.
    buildVoiceListPopup();
    initActorsTab();

    connect(box, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { MCRunGuarded([this] { cancel(); }); });
    // Each page is refilled when it comes to the front, which is how an actor added or renamed on
    // one page appears in the lists of the others.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Pages are told apart by object name, not by position or title, so those names must match
        // the strings compared below. Without a page at the index the name is empty and nothing is
        // refilled.
        const QString name = mTabs->widget(index) != nullptr ? mTabs->widget(index)->objectName() : QString();
        MCRunGuarded([this, name] {
            if (name == QLatin1String("Actors"))
                initActorsTab();
            else if (name == QLatin1String("Characters"))
                initCharactersTab();
            else if (name == QLatin1String("Narrator"))
                initNarratorTab();
        });
    });
    // mShowing is set while code changes the lists, so that only a change by the user counts as a
    // choice.
    connect(mCharacterTable, &QListWidget::currentRowChanged, this, [this] {
        if (!mShowing)
            MCRunGuarded([this] { changeCharacterSelect(); });
    });
    connect(mActorsCharacterTable, &QListWidget::currentRowChanged, this, [this] {
        if (!mShowing)
            MCRunGuarded([this] { changeCharacterActorSelect(); });
    });
    // A click is used here instead of a change of row, because clicking the same row again must
    // toggle it again, and moving through the list with the arrow keys must toggle nothing.
    connect(mNarratorReadTable, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        MCRunGuarded([this, item] { changeElementSelect(mNarratorReadTable->row(item)); });
    });
    connect(mActorsTable, &QListWidget::currentRowChanged, this, [this] {
        if (!mShowing)
            MCRunGuarded([this] { dataToControl(); });
    });
    // Renames follow what the writer types only, never a text set here.
    connect(mActorsName, &QLineEdit::textEdited, this, [this] { MCRunGuarded([this] { editTextToCell(); }); });
    // activated is sent only when the user picks an item. When dataToControl selects an actor's
    // voice, nothing is stored back and nothing is spoken.
    connect(mVoiceList, &QComboBox::activated, this, [this] {
        MCRunGuarded([this] {
            doSetCurrentActorInfo();
            previewActorsVoice();
        });
    });
    for (QSlider* slider : {mSpeed, mPitch})
        connect(slider, &QSlider::sliderReleased, this, [this] {
            MCRunGuarded([this] {
                doSetCurrentActorInfo();
                previewActorsVoice();
            });
        });
    connect(mNew, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doNewCharacter(); }); });
    connect(mDelete, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { deleteCharacter(); }); });
    connect(mCharacterPreview, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { previewCharacterVoice(); }); });
    connect(mNarratorPreview, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { previewNaratorVoice(); }); });
    connect(mActorsPreview, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { previewActorsVoice(); }); });
}

MCAssignVoicesDialogController::~MCAssignVoicesDialogController() = default;

// Answers the selected row and not the current one, since a list can have a current row with no
// selection. -1 stands for no selection, and callers test for it before using the row as an index.
int MCAssignVoicesDialogController::SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

void MCAssignVoicesDialogController::SelectRow(QListWidget& list, int row)
{
    // Any row outside the list clears it: in a list of three items both -1 and 3 leave nothing
    // selected. Callers can thus pass on a "none" answer or a row that no longer exists.
    if (row < 0 || row >= list.count()) {
        list.clearSelection();
        list.setCurrentRow(-1);
        return;
    }
    list.setCurrentRow(row);
    // SelectedRow reads the selection, so the selection is set explicitly along with the current
    // row.
    list.item(row)->setSelected(true);
}

// Adds the actors in the order of GetActors(), so a row is also the actor's index there; the
// preview methods and dataToControl depend on this, and sorting a list would break it. Clearing
// also drops the selection, which the caller has to restore if it wants it.
void MCAssignVoicesDialogController::fillActors(QListWidget& list)
{
    list.clear();
    for (const MQActor& actor : mDialog.GetActors())
        list.addItem(StringWithStdString(actor.GetName()));
}

void MCAssignVoicesDialogController::initCharactersTab()
{
    mShowing = true;
    mCharacterTable->clear();
    // Row i is character i, which lets the selected row be passed straight to
    // GetActorRowOfCharacter and AssignActor.
    for (std::int32_t i = 0; i < mDialog.GetCharacterCount(); ++i)
        mCharacterTable->addItem(StringWithStdString(mDialog.GetCharacterName(i)));
    fillActors(*mActorsCharacterTable);
    // Starts again at the first character each time. Without characters, no actor is selected
    // either, and the preview button ends up disabled.
    if (mCharacterTable->count() > 0) {
        SelectRow(*mCharacterTable, 0);
        SelectRow(*mActorsCharacterTable, mDialog.GetActorRowOfCharacter(0));
    }
    mShowing = false;
    // Called directly because the handlers that would normally do it were held back by mShowing.
    updatePreviewButton();
}

void MCAssignVoicesDialogController::changeCharacterSelect()
{
    // Without the flag, showing the character's actor would run changeCharacterActorSelect and be
    // taken for a new assignment.
    mShowing = true;
    SelectRow(*mActorsCharacterTable, mDialog.GetActorRowOfCharacter(SelectedRow(*mCharacterTable)));
    mShowing = false;
    updatePreviewButton();
}

void MCAssignVoicesDialogController::changeCharacterActorSelect()
{
    const int actor = SelectedRow(*mActorsCharacterTable);
    // A cleared selection does not remove an assignment; only an actual actor row is passed on.
    if (actor >= 0)
        mDialog.AssignActor(SelectedRow(*mCharacterTable), actor);
    updatePreviewButton();
}

void MCAssignVoicesDialogController::updatePreviewButton()
{
    mCharacterPreview->setEnabled(SelectedRow(*mActorsCharacterTable) >= 0);
}

void MCAssignVoicesDialogController::initNarratorTab()
{
    mShowing = true;
    mNarratorReadTable->clear();
    const std::vector<MQElementPrefs>& entries = mDialog.GetElementEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Giving the list as parent appends the item and makes the list its owner, so rows follow
        // the order of the entries.
        auto* item = new QListWidgetItem(StringWithStdString(mDialog.GetNaratorName(static_cast<std::int32_t>(i))),
                                         mNarratorReadTable);
        // Leaving out ItemIsUserCheckable keeps Qt from changing the box by itself on a click or
        // the space bar. The mark is set only from the dialog's data, here and in
        // changeElementSelect.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(entries[i].read ? Qt::Checked : Qt::Unchecked);
    }
    fillActors(*mNarratorVoiceTable);
    SelectRow(*mNarratorVoiceTable, mDialog.GetNarratorActorRow());
    mShowing = false;
    // Depends on there being actors, not on a selected one; previewNaratorVoice checks the
    // selection itself.
    mNarratorPreview->setEnabled(!mDialog.GetActors().empty());
}

void MCAssignVoicesDialogController::changeElementSelect(int row)
{
    mDialog.ToggleRead(row);
    // The mark is read back from the dialog after the toggle instead of being flipped here, so it
    // shows what the dialog actually holds.
    if (QListWidgetItem* item = mNarratorReadTable->item(row))
        item->setCheckState(mDialog.IsNarratorElement(row) ? Qt::Checked : Qt::Unchecked);
}

void MCAssignVoicesDialogController::initActorsTab()
{
    mShowing = true;
    // Remembered before fillActors empties the table. If the list has become shorter, say row 2
    // with two actors left, SelectRow clears the selection.
    const int row = SelectedRow(*mActorsTable);
    fillActors(*mActorsTable);
    SelectRow(*mActorsTable, row);
    mShowing = false;
    // Makes dataToControl load the row again even if it is the same one as before.
    mLastTableSelection = -1;
    dataToControl();
}

void MCAssignVoicesDialogController::buildVoiceListPopup()
{
    mVoiceList->clear();
    const MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    if (engine == nullptr)
        return;
    // The user sees the voice's name, while its key is attached as item data. dataToControl and
    // controlsVoice go by the name, so the text shown must stay exactly what GetVoiceName gives.
    for (const std::string& key : engine->GetVoices(0, 0))
        mVoiceList->addItem(StringWithStdString(engine->GetVoiceName(key)), StringWithStdString(key));
}

void MCAssignVoicesDialogController::dataToControl()
{
    const int row = SelectedRow(*mActorsTable);
    // A row that is already loaded is not loaded again, so the name being typed and the sliders
    // are not overwritten. Code that changes which actor a row stands for must first reset
    // mLastTableSelection to -1.
    if (row >= 0 && row != mLastTableSelection) {
        mLastTableSelection = row;
        const MQActor& actor = mDialog.GetActors()[static_cast<std::size_t>(row)];
        // setText does not send textEdited, so loading a name does not run editTextToCell and
        // rename the actor.
        mActorsName->setText(StringWithStdString(actor.GetName()));
        const MQVoiceSpec voice = actor.GetVoiceSpec();
        if (const MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance()) {
            const int found = mVoiceList->findText(StringWithStdString(engine->GetVoiceName(voice.GetMacVoice())),
                                                   Qt::MatchExactly);
            if (found >= 0)
                mVoiceList->setCurrentIndex(found);
        }
        mShowing = true;
        mPitch->setValue(static_cast<int>(MQAssignVoicesDialog::SliderValueForCode(voice.GetPitch())));
        mSpeed->setValue(static_cast<int>(MQAssignVoicesDialog::SliderValueForCode(voice.GetRate())));
        mShowing = false;
    }
    // Stands outside the test above, so the controls are also disabled when the selection is lost.
    enableControls(row >= 0);
}

void MCAssignVoicesDialogController::enableControls(bool on)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{mDelete, mActorsName, mVoiceList, mPitch, mSpeed, mActorsPreview})
        control->setEnabled(on);
}

// Builds a voice from what the controls show now, whether or not it has been stored. Without a
// speech engine the key stays empty. Speed comes before pitch in the constructor; both are
// converted by the same function, so swapping them would still compile.
MQVoiceSpec MCAssignVoicesDialogController::controlsVoice() const
{
    std::string key;
    if (const MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance())
        key = engine->FindVoice(StdString(mVoiceList->currentText()));
    // Gender and age keep their defaults.
    return MQVoiceSpec(key, std::string(), MQAssignVoicesDialog::CodeForSliderValue(mSpeed->value()),
                       MQAssignVoicesDialog::CodeForSliderValue(mPitch->value()), 0, 2);
}

void MCAssignVoicesDialogController::doSetCurrentActorInfo()
{
    const int row = SelectedRow(*mActorsTable);
    if (row >= 0)
        mDialog.SetActorVoice(row, controlsVoice());
}

void MCAssignVoicesDialogController::editTextToCell()
{
    const int row = SelectedRow(*mActorsTable);
    if (row < 0)
        return;
    // Runs on every keystroke. A refused name gives a beep and leaves the table with the last
    // accepted one, while the field keeps the typed text for further editing.
    if (!mDialog.RenameActor(row, StdString(mActorsName->text()))) {
        MQBeep();
        return;
    }
    mShowing = true;
    // Only this row's text is changed; refilling the table would drop the selection in the middle
    // of typing.
    mActorsTable->item(row)->setText(mActorsName->text());
    mShowing = false;
}

void MCAssignVoicesDialogController::doNewCharacter()
{
    // Refilled before the new row is selected, because dataToControl looks up the actor's voice in
    // this pop-up.
    buildVoiceListPopup();
    const int row = mDialog.NewActor();
    mShowing = true;
    fillActors(*mActorsTable);
    // The flag is cleared before SelectRow, so that the change of row runs dataToControl and loads
    // the new actor into the controls.
    mShowing = false;
    SelectRow(*mActorsTable, row);
    mActorsTable->scrollToItem(mActorsTable->item(row));
    mActorsName->setFocus();
}

void MCAssignVoicesDialogController::deleteCharacter()
{
    const int row = SelectedRow(*mActorsTable);
    if (row < 0)
        return;
    // Any answer other than OK leaves the actor in place.
    if (ShowAlert(MQString("Delete this actor?"), MQString(), kMQButtonsOKCancel,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString()) != kMQAnswerOK)
        return;
    mDialog.DeleteActor(row);
    mShowing = true;
    fillActors(*mActorsTable);
    mShowing = false;
    // Rows shift after a deletion: with A, B and C, deleting B in row 1 moves C there. If 1 were
    // still remembered, selecting C would count as already loaded and B's values would stay in the
    // controls.
    mLastTableSelection = -1;
    dataToControl();
    // The narrator page lists actors by row as well, so it is refilled and its actor row asked for
    // again.
    initNarratorTab();
    mShowing = true;
    // Refilled without a selection; initCharactersTab selects a character and its actor when that
    // page is next opened.
    fillActors(*mActorsCharacterTable);
    mShowing = false;
}

void MCAssignVoicesDialogController::speak(const std::string& name, const MQVoiceSpec& voice)
{
    // Without a speech engine a preview does nothing.
    if (MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance())
        engine->Speak(MQAssignVoicesDialog::kPreviewPhrase + name, voice, nullptr);
}

void MCAssignVoicesDialogController::previewCharacterVoice()
{
    const int row = SelectedRow(*mActorsCharacterTable);
    // The selected row serves both as the argument for the name and as the index of the voice,
    // which works because fillActors keeps the order of the actors.
    if (row >= 0)
        speak(mDialog.GetCharacterActorName(row), mDialog.GetActors()[static_cast<std::size_t>(row)].GetVoiceSpec());
}

void MCAssignVoicesDialogController::previewNaratorVoice()
{
    const int row = SelectedRow(*mNarratorVoiceTable);
    if (row >= 0)
        speak(mDialog.GetCharacterActorName(row), mDialog.GetActors()[static_cast<std::size_t>(row)].GetVoiceSpec());
}

void MCAssignVoicesDialogController::previewActorsVoice()
{
    // Speaks the controls' present settings and says the name of the voice, whereas the other two
    // previews use the stored actor.
    if (SelectedRow(*mActorsTable) >= 0)
        speak(StdString(mVoiceList->currentText()), controlsVoice());
}

void MCAssignVoicesDialogController::ok()
{
    // The narrator's actor is handed over only here, since choosing one in that list runs no
    // handler; the other edits reached the dialog as they were made. Without actors the row is -1.
    // If Ok throws, done is not reached and the sheet is not closed.
    mDialog.Ok(mDialog.GetActors().empty() ? -1 : SelectedRow(*mNarratorVoiceTable));
    done(QDialog::Accepted);
}

void MCAssignVoicesDialogController::cancel()
{
    // The dialog has to be told, because assignments, renames and new or deleted actors were
    // passed to it at once and not held back in the controls.
    mDialog.Cancel();
    done(QDialog::Rejected);
}
