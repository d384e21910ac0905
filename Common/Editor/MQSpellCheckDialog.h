// The search logic of the spelling dialog: it walks the active text from
// the caret a paragraph at a time, stops at each finding, selects it and
// carries out replace, replace all, delete, ignore, ignore all and learn.
// At the end of the text it offers to go on from the beginning, at the end
// of a selection to go on with the rest. The platform window supplies the
// controls through the operations at the end.
#pragma once

#include "Common/WritingTools/MQSpellCheckEngine.h"

#include "TelaText/Common/MQTelaFindReplace.h"

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <functional>
#include <memory>

class MQTelaTextSpellMgr;
class MQTextDisplay;

class MQSpellCheckDialog : public MQTelaFindReplace, public MQObserver {
public:
    using DisplayFinder = std::function<MQTextDisplay*()>;

    // The active text display of the display manager unless told.
    explicit MQSpellCheckDialog(DisplayFinder finder = {});
    ~MQSpellCheckDialog() override;

    // Sets the search up from the target's selection.
    void Reset();
    MQSpellResult FindNextProblem();
    bool IsFinished() const { return mFinished; }
    bool TargetChanged(MQTextInterface* text) const;
    void Retarget();
    void Detach();
    // Selects the range and scrolls it into view.
    void ShowRange(const MQGenericRange<int>& range);

    virtual void ReplaceSelection(const MQString& replacement);
    virtual void ReplaceAll(const MQString& replacement);
    virtual void LearnSelection();
    virtual void IgnoreAllSelection();
    virtual void IgnoreSelection();
    virtual MQString GetSelectionText() const;
    // The repeated word with the character before it when asked.
    virtual void DeleteSelection(bool withPrecedingCharacter);
    void Notify(const MQNotification& notification) override;
    virtual void SkipSelection();

    MQTextDisplay* GetTargetDisplay() const;
    const std::shared_ptr<MQTelaTextSpellMgr>& GetWalker() const { return mWalker; }
    MQGenericRange<int> GetCheckRange() const { return mCheckRange; }

    // The window's controls.
    virtual void SelectionChanged() = 0;
    virtual void ShowProblemKind(std::int32_t kind) = 0;
    virtual void EnableStart(bool enabled) = 0;
    virtual void EnableLearn(bool enabled) = 0;
    virtual void EnableChangeTo(bool enabled) = 0;
    virtual void EnableGuesses(bool enabled) = 0;
    virtual void ClearSuggestions() = 0;
    virtual void SetErrorWord(const MQString& word) = 0;
    virtual void SetChangeTo(const MQString& word) = 0;

protected:
    // Asks at the end of the text or the selection; true to go on.
    virtual bool AskAtEnd();
    void Beep() const;

private:
    void Select(std::int32_t start, std::int32_t end);

    DisplayFinder mDisplayFinder;
    std::shared_ptr<MQTelaTextSpellMgr> mWalker;
    bool mSelectionMode = false;
    MQGenericRange<int> mCheckRange{2147483647, 0};
    MQGenericRange<int> mLastRange{2147483647, 0};
    std::int32_t mWrapMark = -1;
    bool mGoOnFromStart = false;
    bool mWrapped = false;
    bool mFinished = false;
};
