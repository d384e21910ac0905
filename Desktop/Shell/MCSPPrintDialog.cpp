/*
 * Adds a tab of script options to the print panel and carries the choices into the shared printing
 * options and the print specification. BeforeRun names the job, CustomizePanel collects the
 * script's characters and revision sets and builds a new accessory, and AfterRun has that
 * accessory save once the panel is confirmed. The accessory keeps plain pointers to controls that
 * die with the view, so its methods that can be called from outside test mView before touching
 * them. Button ids and pop-up indexes double as the stored codes, which ties the order of the
 * items to the saved options.
 */
#include "Desktop/Shell/MCSPPrintDialog.h"

#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Formats/MQScriptPrintOptions.h"

#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQPrintingPrefs.h"

#include "Common/Foundation/MQStringUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

// The options are held by reference and must outlive the accessory. No control exists until
// NewView runs; until then the getters answer with empty values.
MCScreenplayPrintAccessory::MCScreenplayPrintAccessory(QStringList characters, QStringList revisions,
                                                       QString selectedRevision, MQPrintingPrefs& prefs)
    : mCharacters(std::move(characters)), mRevisions(std::move(revisions)),
      mSelectedRevision(std::move(selectedRevision)), mPrefs(prefs)
{
}

MCScreenplayPrintAccessory::~MCScreenplayPrintAccessory() = default;

namespace {

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& title)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

QWidget* MCScreenplayPrintAccessory::NewView()
{
    auto* view = new QWidget;
    // A guarded pointer: it turns null when the view is destroyed, and that is how the other
    // methods learn that the control pointers are dead.
    mView = view;
    view->setObjectName(GetTitle());
    view->setWindowTitle(GetTitle());
    auto* layout = new QVBoxLayout(view);

    // The range: pages as typed, or scenes turned into their pages.
    auto* range = new QGridLayout;
    // All six radio buttons share the view as parent. Without a group for each set, Qt would let
    // only one of the six be checked.
    mPagesOrScenes = new QButtonGroup(view);
    mPagesOrScenes->setObjectName("pagesOrScenes");
    auto* pages = new QRadioButton("Pages:", view);
    auto* scenes = new QRadioButton("Scenes:", view);
    mPagesOrScenes->addButton(pages, 0);
    mPagesOrScenes->addButton(scenes, 1);
    pages->setChecked(true);
    mCustomPageRange = new QLineEdit(view);
    mCustomPageRange->setObjectName("customPageRange");
    mCustomSceneRange = new QLineEdit(view);
    mCustomSceneRange->setObjectName("customSceneRange");
    mCustomSceneRange->setPlaceholderText("1-5, 7, 12A");
    range->addWidget(pages, 0, 0);
    range->addWidget(mCustomPageRange, 0, 1);
    range->addWidget(scenes, 1, 0);
    range->addWidget(mCustomSceneRange, 1, 1);
    layout->addLayout(range);

    auto* form = new QFormLayout;
    mOddOrEvenPages = new QComboBox(view);
    mOddOrEvenPages->setObjectName("oddOrEvenPages");
    // The index of an item is what Save stores as the which-pages code, so the order must not
    // change.
    for (const char* item : kWhichPagesItems)
        mOddOrEvenPages->addItem(QString::fromLatin1(item));
    form->addRow("Print:", mOddOrEvenPages);
    mCharacterPopup = new QComboBox(view);
    mCharacterPopup->setObjectName("characterPopup");
    // Item 0 stands for no character, so the script's characters start at 1: with ANNA and BEN,
    // BEN is item 2. The tests for an index above 0 rely on this.
    mCharacterPopup->addItem("None");
    form->addRow("Character sides:", mCharacterPopup);
    mTopOfPage = NewCheckBox(view, "topOfPage", "Start each scene at the top of a page");
    form->addRow(QString(), mTopOfPage);
    layout->addLayout(form);

    auto* revisions = new QHBoxLayout;
    mRevisionRadio = new QButtonGroup(view);
    mRevisionRadio->setObjectName("revisionRadio");
    // The tag is both the index into kRevisionCells and the value stored as the revision set.
    for (int tag = 0; tag < 4; ++tag) {
        auto* cell = new QRadioButton(QString::fromLatin1(kRevisionCells[tag]), view);
        mRevisionRadio->addButton(cell, tag);
        revisions->addWidget(cell);
    }
    mRevisionPopup = new QComboBox(view);
    mRevisionPopup->setObjectName("revisionPopup");
    revisions->addWidget(mRevisionPopup);
    layout->addLayout(revisions);

    mTitlePage = NewCheckBox(view, "titlePage", "Title page");
    mRevisionInColor = NewCheckBox(view, "revisionInColor", "Revisions in color");
    mTextInColor = NewCheckBox(view, "textInColor", "Text in color");
    mBackToFront = NewCheckBox(view, "backToFront", "Back to front");
    mFormatScan = NewCheckBox(view, "formatScan", "Run the Format Assistant first");
    for (QCheckBox* box : {mTitlePage, mRevisionInColor, mTextInColor, mBackToFront, mFormatScan})
        layout->addWidget(box);

    QObject::connect(mCharacterPopup, &QComboBox::currentIndexChanged, view, [this] { CharacterSide(); });
    // idClicked comes only from a click, not from setChecked. Code that checks a button itself
    // must therefore call RevisionSet or PagesOrScenesChange as well.
    QObject::connect(mRevisionRadio, &QButtonGroup::idClicked, view, [this] { RevisionSet(); });
    QObject::connect(mPagesOrScenes, &QButtonGroup::idClicked, view, [this](int tag) { PagesOrScenesChange(tag); });
    // Only one range text is kept: typing into one field empties the other.
    QObject::connect(mCustomPageRange, &QLineEdit::textEdited, view, [this] {
        // textEdited reports typing only, so clearing the other field does not set off its handler
        // and wipe the text just typed. Checking the button this way also leaves the focus where
        // the writer is typing.
        mPagesOrScenes->button(0)->setChecked(true);
        mCustomSceneRange->clear();
    });
    QObject::connect(mCustomSceneRange, &QLineEdit::textEdited, view, [this] {
        mPagesOrScenes->button(1)->setChecked(true);
        mCustomPageRange->clear();
    });
    // Runs last, since it fills and reads controls that must all exist by now.
    LoadFromPrefs();
    return view;
}

void MCScreenplayPrintAccessory::LoadFromPrefs()
{
    mCharacterPopup->addItems(mCharacters);
    mCharacterPopup->setCurrentIndex(0);
    mRevisionPopup->addItems(mRevisions);
    // A name that is not among the sets gives -1, and the pop-up then stays on its first set, if
    // there is one.
    const int current = mRevisionPopup->findText(mSelectedRevision, Qt::MatchExactly);
    if (current >= 0)
        mRevisionPopup->setCurrentIndex(current);
    mRevisionInColor->setChecked(mPrefs.mPrintColoredRevisions);
    mTitlePage->setChecked(mPrefs.mPrintTitlePage);
    mTextInColor->setChecked(mPrefs.mPrintColoredText);
    mBackToFront->setChecked(mPrefs.mPrintBackwards);
    mFormatScan->setChecked(MQPrintingPrefs::GetRunFormatAssistant());
    mTopOfPage->setChecked(mPrefs.mTopOfPage);
    mOddOrEvenPages->setCurrentIndex(MQPrintingPrefs::WhichPagesFromCode(mPrefs.mWhichPages));
    // A stored value without a button, such as 7, leaves all four unchecked. The revision pop-up
    // is then disabled, and Save stores 0, the first choice.
    if (QAbstractButton* cell = mRevisionRadio->button(mPrefs.mRevisionSet))
        cell->setChecked(true);
    // Called directly because the changes above need not emit the signals: the character pop-up
    // may already be at 0, and setChecked is no click.
    CharacterSide();
    RevisionSet();
    mPrefs.Save();
}

void MCScreenplayPrintAccessory::CharacterSide()
{
    // Only disables the box; its check mark stays, which is why Save looks at the character again.
    mTopOfPage->setEnabled(mCharacterPopup->currentIndex() > 0);
}

// Only id 1, "Revision", refers to a single named set, so the pop-up is of use only there.
void MCScreenplayPrintAccessory::RevisionSet() { mRevisionPopup->setEnabled(mRevisionRadio->checkedId() == 1); }

void MCScreenplayPrintAccessory::PagesOrScenesChange(int tag)
{
    if (tag == 0)
        mCustomPageRange->setFocus();
    else if (tag == 1)
        mCustomSceneRange->setFocus();
}

void MCScreenplayPrintAccessory::UpdatePagesOrScenesRadio(int tag)
{
    // The view is tested first because the group is gone with it. A tag without a button, such as
    // 5, is ignored, and a cell already checked does not take the focus again.
    if (mView.isNull() || mPagesOrScenes->checkedId() == tag || mPagesOrScenes->button(tag) == nullptr)
        return;
    mPagesOrScenes->button(tag)->setChecked(true);
    PagesOrScenesChange(tag);
}

QString MCScreenplayPrintAccessory::GetCharacterSideCharacter() const
{
    // The comparison also covers -1, the index of a pop-up with no current item.
    if (mView.isNull() || mCharacterPopup->currentIndex() <= 0)
        return {};
    return mCharacterPopup->currentText();
}

QString MCScreenplayPrintAccessory::GetSelectedRevisionName() const
{
    // Gives the pop-up's text even while it is disabled, so Save stores a set name whichever
    // revision button is checked.
    return mView.isNull() ? QString() : mRevisionPopup->currentText();
}

void MCScreenplayPrintAccessory::EnableRevisionRadioBtn(const char* name)
{
    for (int tag = 0; tag < 4; ++tag) {
        // Compares the text exactly, case included: "Revision" matches tag 1, "revision" matches
        // nothing. A null name is ruled out before a string is made from it.
        if (!mView.isNull() && name != nullptr && std::string(name) == kRevisionCells[tag]) {
            mRevisionRadio->button(tag)->setChecked(true);
            RevisionSet();
        }
    }
}

bool MCScreenplayPrintAccessory::IsRadioButtonSelected(const QString& name) const
{
    const QAbstractButton* cell = mView.isNull() ? nullptr : mRevisionRadio->checkedButton();
    // False for every name when no button is checked.
    return cell != nullptr && cell->text() == name;
}

QString MCScreenplayPrintAccessory::GetRevisionAtIndex(int index) const
{
    return !mView.isNull() && index >= 0 && index < mRevisionPopup->count() ? mRevisionPopup->itemText(index)
                                                                             : QString();
}

QString MCScreenplayPrintAccessory::GetCharacterAtIndex(int index) const
{
    // Counts the "None" item: index 0 gives "None" and the first character is at 1, one further
    // than in GetCharacters.
    return !mView.isNull() && index >= 0 && index < mCharacterPopup->count()
               ? mCharacterPopup->itemText(index)
               : QString();
}

void MCScreenplayPrintAccessory::SavePageOrSceneRange(MQPrintingPrefs& prefs, MQPrintSpec& spec, MQScript& script)
{
    if (mView.isNull())
        return;
    // Scenes has id 1; id 0, or -1 for no button checked, counts as pages. The specification
    // receives pages either way, and the options only remember that scenes were typed.
    if (mPagesOrScenes->checkedId() > 0) {
        prefs.SetRangeIsScenes(true);
        spec.SetPageRangeText(
            MQString(ScenesToPageRange(StdString(mCustomSceneRange->text()), script)));
    } else {
        prefs.SetRangeIsScenes(false);
        spec.SetPageRangeText(MQString(StdString(mCustomPageRange->text())));
    }
}

void MCScreenplayPrintAccessory::Save(MQScript& script, MQPrintSpec& spec)
{
    // Counts calls, including those that store nothing because the view is gone.
    ++mSaves;
    if (mView.isNull())
        return;
    // Must come before the final mPrefs.Save, since it also changes the options.
    SavePageOrSceneRange(mPrefs, spec, script);
    mPrefs.mPrintColoredRevisions = mRevisionInColor->isChecked();
    mPrefs.mPrintTitlePage = mTitlePage->isChecked();
    mPrefs.mPrintColoredText = mTextInColor->isChecked();
    mPrefs.mPrintBackwards = mBackToFront->isChecked();
    MQPrintingPrefs::SetRunFormatAssistant(mFormatScan->isChecked());
    mPrefs.SetCharacterSides(StdString(GetCharacterSideCharacter()));
    // Top of page means something only for a character's sides.
    mPrefs.mTopOfPage = mTopOfPage->isChecked() && !GetCharacterSideCharacter().isEmpty();
    mPrefs.mSelectedRevisionName = StdString(GetSelectedRevisionName());
    const int which = mOddOrEvenPages->currentIndex();
    // Index 1 is odd and 2 is even; anything else, including -1 for no item, is stored as 0, all
    // pages.
    mPrefs.mWhichPages = which == 1 || which == 2 ? which : 0;
    // checkedId is -1 when no button is checked, and that becomes 0, "Entire".
    mPrefs.mRevisionSet = std::max(mRevisionRadio->checkedId(), 0);
    mPrefs.Save();
}

MCSPPrintDialog::MCSPPrintDialog(MQSPDocument& document) : mDocument(document) {}

MCSPPrintDialog::~MCSPPrintDialog() = default;

std::string MCSPPrintDialog::JobNameOf(const std::string& documentName)
{
    return MCPrintContext::JobName(documentName);
}

void MCSPPrintDialog::BeforeRun(MQPrintSpec& spec)
{
    // Only the desktop's own specification can lead to a printer. With another one, or with no
    // printer, the job name is left alone.
    auto* desktop = dynamic_cast<MCPrintSpec*>(spec.GetImp());
    // The flag decides and not the text, so an empty name given through SetDocumentName still
    // replaces the document's.
    if (QPrinter* printer = desktop != nullptr ? desktop->GetRecord().GetPrinter() : nullptr)
        printer->setDocName(
            StringWithStdString(JobNameOf(mNamed ? mDocumentName : mDocument.GetDocumentName().str())));
}

void MCSPPrintDialog::CustomizePanel(QPrintDialog& panel)
{
    MQSPText& text = mDocument.GetScript().GetText();
    QStringList characters;
    for (const MQCharacter& character : text.GetTextData().GetSmartTypeCharacters()) {
        std::string name = character.GetName();
        // Works on a copy, so the script keeps its own spelling. Save later stores the chosen
        // character in this upper-case form.
        ToUpperRange(name.begin(), name.end());
        characters.push_back(StringWithStdString(name));
    }
    QStringList revisions;
    MQRevisionMgr& sets = text.GetRevisionMgr();
    for (const MQRevisionObject& set : sets.GetRevisions())
        revisions.push_back(StringWithStdString(set.GetName()));
    const QString current = StringWithStdString(sets.GetCurrentRevisionName());
    // A panel run again gets a fresh tab; the one before goes.
    mAccessory =
        std::make_unique<MCScreenplayPrintAccessory>(characters, revisions, current, MQPrintingPrefs::Instance());
    panel.setOptionTabs({mAccessory->NewView()});
}

void MCSPPrintDialog::AfterRun(MQPrintSpec& spec, bool confirmed)
{
    // Without CustomizePanel there is no accessory and nothing to save.
    if (confirmed && mAccessory != nullptr)
        mAccessory->Save(mDocument.GetScript(), spec);
}
