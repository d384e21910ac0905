// The SmartType manager: completion lists offered while a script is typed.
// The script text and the key handlers of the script panes consult it before
// and after a key reaches the text. This base answers as if SmartType were
// off; the installed manager is MQSmartTypeMgrImp.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQNameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQKeyEvent;
class MQSPText;
class MQTextKeyEvent;

// One row of the popup: a name and the letter that picks it (0: none).
class MQSmartTypeListItem : public MQNameObject {
public:
    explicit MQSmartTypeListItem(std::string name = std::string(), unsigned char accelerator = 0);
    ~MQSmartTypeListItem() override;

    unsigned char GetAccelerator() const { return mAccelerator; }
    void SetAccelerator(unsigned char accelerator) { mAccelerator = accelerator; }
    // "[S] Scene Heading" with an accelerator, else the name.
    std::string GetDisplayString() const;

private:
    unsigned char mAccelerator;
};

using MQSmartTypeItems = std::vector<MQSmartTypeListItem>;

// The popup list. It never takes the keys from the script: the manager moves
// its selection and accepts from it. This base keeps the rows, the selection
// and whether it shows; the platform draws them.
class MQSmartTypeWindow {
public:
    // The row image kinds: no image column, the dialogue-alternate mark.
    static constexpr int kNoRowImage = 23;
    static constexpr int kAlternateRowImage = 18;

    MQSmartTypeWindow();
    MQSmartTypeWindow(const MQSmartTypeWindow&) = delete;
    MQSmartTypeWindow& operator=(const MQSmartTypeWindow&) = delete;
    virtual ~MQSmartTypeWindow();

    // Down selects the next row (the first after the last), Up the previous,
    // Return accepts; every key is taken.
    virtual bool HandleKey(const MQKeyEvent& event);
    const MQSmartTypeItems& GetItems() const { return mItems; }
    // Rows equal to the shown ones (names ignoring case, accelerators) keep
    // the selection and reload nothing.
    virtual void SetItems(const MQSmartTypeItems& items);
    virtual bool IsVisible() const { return mVisible; }
    virtual void SelectRow(std::int32_t index);
    std::int32_t GetSelectedRow() const { return mSelected; }
    // An empty item without a selection.
    MQSmartTypeListItem GetSelectedItem() const;
    // Keeps the frame as the manager's window rectangle.
    virtual void Close();
    virtual void Show(const std::string& title, bool resize);

    // Close, no row image, the text processors running again.
    void Hide();
    void SetRowImage(int kind) { mRowImage = kind < 24 ? kind : kNoRowImage; }
    int GetRowImage() const { return mRowImage; }
    // The text processors pause while the list shows.
    void ShowList(const std::string& title, bool resize);
    bool HandleCharacterKey(const MQKeyEvent& event);
    // The first row whose letter is the character (upper-cased) is selected
    // and accepted.
    bool PickByAccelerator(unsigned char character);
    void SelectFirstRow() { SelectRow(0); }
    // The first row of that exact name, else the first row.
    void SelectByName(const std::string& name);
    const std::string& GetTitle() const { return mTitle; }
    // How often the rows were replaced (the platform's table reloaded).
    std::int32_t GetReloadCount() const { return mReloads; }

protected:
    // The platform follows the model.
    virtual void RowsChanged() {}
    virtual void SelectionChanged() {}

    MQSmartTypeItems mItems;
    std::int32_t mSelected = -1;
    bool mVisible = false;
    std::string mTitle;
    int mRowImage = kNoRowImage;
    std::int32_t mReloads = 0;
};

class MQSmartTypeMgr : public MQAbstractSingleton<MQSmartTypeMgr> {
public:
    MQSmartTypeMgr();
    ~MQSmartTypeMgr() override;

    // The installed manager; MQSmartTypeMgrImp is installed on first use.
    static MQSmartTypeMgr& Get();

    // Before the key reaches the text: true when SmartType used it.
    virtual bool HandleKey(MQTextKeyEvent& event);
    // After the key went into the text.
    virtual void KeyTyped(MQTextKeyEvent& event);
    // The navigation keys while no list is active: true when used.
    virtual bool HandleIdleKey(MQTextKeyEvent& event);
    // 0 idle, 1 completing, 2 element list, 3 alternates; 0 without a session.
    virtual std::int32_t GetMode() const;
    // Makes the session for the element type current.
    virtual void SelectSession(MQSPText* text, std::int32_t elementType);
    // With accept the completion is inserted; the popup closes and the
    // session resets.
    virtual void Finish(bool accept);
    // Leaves the element and alternates lists; ends a completion unaccepted.
    virtual void Dismiss();
    virtual void HideAndReset();
    // Return in the popup, a click on a row or its letter.
    virtual void AcceptChoice();
    // The session of the paragraph at the selection guesses; true when it drew a guess.
    virtual bool GuessAtSelection(MQSPText& text);
    // Tab or Return left the caret in an empty cue: the guess of the next
    // speaker, or without one the names.
    virtual void ShowListAtSelection(MQSPText& text);
    virtual void RedrawSuggestion(MQSPText& text);
    // Completion is on for the element type (the "SmartType ..." settings).
    virtual bool IsEnabledFor(std::int32_t elementType) const;
    // Loads the preferences and makes the popup; from the application's start.
    virtual void Startup();
    // A finished paragraph's names go to the lists.
    virtual void LearnParagraph(const std::string& text, MQSPText& script, std::int32_t elementType);
    // List types 1 characters .. 6 transitions.
    virtual void RebuildList(MQSPText& script, std::int32_t listType);
    virtual void SetList(MQSPText& script, const std::vector<std::string>& names, std::int32_t listType);
    // The alternate lines of the dialogue paragraph at the selection, in a
    // list whose row picks the version shown; false when it has none.
    virtual bool ShowAlternates(MQSPText& text);
    // Null before Startup.
    virtual MQSmartTypeWindow* GetWindow();
    bool IsWindowVisible();

    // The platform's popup, made by Startup; without one the popup is only
    // the model above.
    using WindowFactory = std::function<std::unique_ptr<MQSmartTypeWindow>()>;
    static void SetWindowFactory(WindowFactory factory);
    static std::unique_ptr<MQSmartTypeWindow> MakeWindow();
};
