// The scene and cast report dialogs' controls.
#include "Desktop/Reports/MCSortedReportDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

// ---- Scene report.

MCSceneReportDialogController::MCSceneReportDialogController(std::int32_t command, MQSPDocument* document,
                                                             QWidget* parent)
    : MCReportDialogController(tr("Scene Report"), parent), mSortBy(new QComboBox(this))
{
    mSortBy->setObjectName(QStringLiteral("sortBy"));
    // The combo gets no entries here, but it has to exist before mLogic, which is given this
    // controller and can reach it through sortBy().
    Form()->addRow(tr("Sort by:"), mSortBy);
    mLogic = std::make_unique<MCReportDialogWithSortCombo<MQSceneReportDialog, MCSceneReportDialogController>>(
        command, document, this);
    // A plain pointer again: mLogic keeps the ownership.
    SetDialog(mLogic.get());
}

MCSceneReportDialogController::~MCSceneReportDialogController() = default;

// ---- Cast report.

void MCCastReportDialog::SetSpeakingScenes(bool on) { mController->numberOfSpeakingScenes()->setChecked(on); }
// Like the other setters and getters of this class, it works directly on the check box, which
// holds the only state here. They need a controller whose boxes have been made.
void MCCastReportDialog::SetNonSpeakingScenes(bool on) { mController->numberOfNonSpeakingScenes()->setChecked(on); }
void MCCastReportDialog::SetTotalSceneAppearances(bool on) { mController->totalSceneAppearances()->setChecked(on); }
void MCCastReportDialog::SetTotalDialogues(bool on) { mController->totalDialogues()->setChecked(on); }
bool MCCastReportDialog::GetSpeakingScenes() const { return mController->numberOfSpeakingScenes()->isChecked(); }
bool MCCastReportDialog::GetNonSpeakingScenes() const { return mController->numberOfNonSpeakingScenes()->isChecked(); }
bool MCCastReportDialog::GetTotalSceneAppearances() const { return mController->totalSceneAppearances()->isChecked(); }
bool MCCastReportDialog::GetTotalDialogues() const { return mController->totalDialogues()->isChecked(); }

MCCastReportDialogController::MCCastReportDialogController(std::int32_t command, MQSPDocument* document,
                                                           QWidget* parent)
    : MCReportDialogController(tr("Cast Report"), parent), mSortBy(new QComboBox(this))
{
    // Titles, object names and mColumns run in parallel, and the accessors in the class pick boxes
    // by number: 0 is speaking scenes, 3 total dialogues. A change of order has to be made in all
    // of them.
    const QString titles[] = {tr("Number of Speaking Scenes"), tr("Number of Non-Speaking Scenes"),
                              tr("Total Scene Appearances"), tr("Total Dialogues")};
    const char* names[] = {"numberOfSpeakingScenes", "numberOfNonSpeakingScenes", "totalSceneAppearances",
                           "totalDialogues"};
    // The bound is the size of mColumns, four, so both lists need four entries.
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        mColumns[i] = new QCheckBox(titles[i], this);
        mColumns[i]->setObjectName(QString::fromLatin1(names[i]));
        // The empty label puts the box in the field column, in line with the sort pop-up.
        Form()->addRow(QString(), mColumns[i]);
    }
    mSortBy->setObjectName(QStringLiteral("sortBy"));
    Form()->addRow(tr("Sort by:"), mSortBy);
    // Made after the loop, since the dialog object's setters use the boxes without a test and
    // their pointers are null until then.
    mLogic = std::make_unique<MCCastReportDialog>(command, document, this);
    SetDialog(mLogic.get());
}

MCCastReportDialogController::~MCCastReportDialogController() = default;
