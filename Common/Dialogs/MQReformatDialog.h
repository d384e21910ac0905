// The reformat dialog's logic: it walks a script paragraph by paragraph,
// showing each one selected, and gives the shown paragraph an element (one
// undo step, then on to the next), deletes it (one undo step) or moves on.
// The end of the script is told once and the walk starts again at the top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MQSPText;

class MQReformatDialog {
public:
    // At most this many elements get a button.
    static constexpr int kElementButtons = 12;

    // No text: every button off and nothing acts.
    explicit MQReformatDialog(MQSPText* text);
    virtual ~MQReformatDialog();

    // The title of button i: "[" shortcut "]" name; empty when it has none.
    std::vector<std::string> GetElementButtonTitles() const;
    std::vector<std::string> GetElementShortcuts() const;

    void SelectParagraphAt(std::int32_t offset);
    void Next();
    void Back();
    void Delete();
    void ApplyElement(std::int32_t index);

    // The current paragraph (with its return).
    std::int32_t GetCurrentStart() const { return mStart; }
    std::int32_t GetCurrentEnd() const { return mEnd; }

    // Told when Next passes the last paragraph.
    using EndAlert = std::function<void()>;
    void SetEndAlert(EndAlert alert) { mEndAlert = std::move(alert); }

protected:
    // Selects the current paragraph (an empty one shows its return).
    virtual void Update();

private:
    void Advance(bool reread);
    void SetCurrent(std::int32_t start, std::int32_t end);

    MQSPText* mText;
    std::int32_t mStart = 0;
    std::int32_t mEnd = 0;
    EndAlert mEndAlert;
};
