// The assign voices sheet of a script window: which actor speaks for each
// character, the Narrator's actor and the elements it reads, and the
// actors themselves with their voice, speed and pitch.
#pragma once

#include "Common/Dialogs/MQAssignVoicesDialog.h"

#include <QDialog>

#include <memory>

// Declared by name alone, which is enough for the unique_ptr member and the reference below; code
// that deletes the controller or calls into it needs the full class further down.
class MCAssignVoicesDialogController;
class MQSPDocument;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;

// The logic's side of the sheet. It owns its window through mController, and the window refers
// back to it through mDialog, so the two are made and torn down as a pair.
class MCAssignVoicesDialog : public MQAssignVoicesDialog {
public:
    // The sheet on the document's window; it deletes itself when it ends.
    static MCAssignVoicesDialog* RunAssignVoicesDialog(MQSPDocument& document);
    // The sheet open now, null with none.
    static MCAssignVoicesDialog* current();

    explicit MCAssignVoicesDialog(MQSPDocument& document);
    // Declared here and defined elsewhere because mController points to a class that is still
    // incomplete at this point; a destructor written inline here would not compile.
    ~MCAssignVoicesDialog() override;

    // Dereferences mController with no test, so it may be called only while the dialog holds a
    // controller.
    MCAssignVoicesDialogController& controller() const { return *mController; }

private:
    // Sole owner of the window as far as this class goes. As a member it is destroyed after the
    // destructor's body has run but before the MQAssignVoicesDialog base, so a controller still
    // held then dies while that base is alive.
    std::unique_ptr<MCAssignVoicesDialogController> mController;
};

class MCAssignVoicesDialogController : public QDialog {
public:
    // Takes the dialog by reference and keeps it, so the dialog must exist before its window and
    // stay until the window is gone.
    MCAssignVoicesDialogController(MCAssignVoicesDialog& dialog, QWidget* window);
    ~MCAssignVoicesDialogController() override;

    void initCharactersTab();
    void initNarratorTab();
    void initActorsTab();
    void buildVoiceListPopup();
    void changeCharacterSelect();
    void changeCharacterActorSelect();
    void updatePreviewButton();
    void changeElementSelect(int row);
    void dataToControl();
    void enableControls(bool on);
    void doSetCurrentActorInfo();
    void editTextToCell();
    void doNewCharacter();
    void deleteCharacter();
    void previewCharacterVoice();
    void previewNaratorVoice();
    void previewActorsVoice();
    void ok();
    void cancel();

    // The accessors from here on hand out the members as they are: null until the control in
    // question has been made, and with no transfer of ownership.
    QTabWidget* multiPanelView() const { return mTabs; }
    QListWidget* characterTable() const { return mCharacterTable; }
    QListWidget* actorsCharacterTable() const { return mActorsCharacterTable; }
    QPushButton* characterPreviewButton() const { return mCharacterPreview; }
    QListWidget* naratorVoiceTable() const { return mNarratorVoiceTable; }
    QListWidget* naratorReadTable() const { return mNarratorReadTable; }
    QPushButton* naratorPreviewButton() const { return mNarratorPreview; }
    QListWidget* actorsTable() const { return mActorsTable; }
    QLineEdit* actorsName() const { return mActorsName; }
    QPushButton* newButton() const { return mNew; }
    QPushButton* deleteButton() const { return mDelete; }
    QComboBox* voiceList() const { return mVoiceList; }
    QSlider* pitchSlider() const { return mPitch; }
    QSlider* speedSlider() const { return mSpeed; }
    QPushButton* actorsPreview() const { return mActorsPreview; }

private:
    static int SelectedRow(const QListWidget& list);
    static void SelectRow(QListWidget& list, int row);
    void fillActors(QListWidget& list);
    void speak(const std::string& name, const MQVoiceSpec& voice);
    MQVoiceSpec controlsVoice() const;

    // A reference, not an owner: the dialog holds the controller, not the reverse.
    MCAssignVoicesDialog& mDialog;
    QTabWidget* mTabs = nullptr;
    QListWidget* mCharacterTable = nullptr;
    QListWidget* mActorsCharacterTable = nullptr;
    QPushButton* mCharacterPreview = nullptr;
    QListWidget* mNarratorVoiceTable = nullptr;
    QListWidget* mNarratorReadTable = nullptr;
    QPushButton* mNarratorPreview = nullptr;
    QListWidget* mActorsTable = nullptr;
    QLineEdit* mActorsName = nullptr;
    QPushButton* mNew = nullptr;
    QPushButton* mDelete = nullptr;
    QComboBox* mVoiceList = nullptr;
    QSlider* mPitch = nullptr;
    QSlider* mSpeed = nullptr;
    QPushButton* mActorsPreview = nullptr;
    // Starts at -1, which no row can have, so the first real selection differs from it.
    int mLastTableSelection = -1;
    bool mShowing = false;
};
