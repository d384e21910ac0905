// Find and replace over a text object: the search engine's text operations
// answered by the text the finder names, looked up anew for every
// operation (the text of the current text display). A target that is not a
// text object is treated as no target: nothing is found and nothing changes.
#pragma once

#include "TelaText/Common/MQFindReplace.h"

#include <functional>
#include <memory>

class MQTelaText;
class MQUndoGroup;
class MQTextInterface;

// The undo group a replacement opens.
inline constexpr std::int32_t kMQUndoReplace = 18;

class MQTelaFindReplace : public MQFindReplace {
public:
    using TargetFinder = std::function<MQTextInterface*()>;

    explicit MQTelaFindReplace(TargetFinder finder);
    ~MQTelaFindReplace() override;

    MQTextInterface* GetTarget() const;
    // The target as a text object, or null.
    MQTelaText* GetTargetText() const;

    // The replacement with the case of the text it replaces: all capitals
    // for a found text without lower-case letters, a capital first letter
    // for a capitalised one.
    static MQString MatchCase(const MQString& found, const MQString& replacement);
    // Apostrophes and single quotes stay inside words; curly double quotes
    // end them.
    static bool IsWordBoundary(unsigned char c);

protected:
    bool AcceptMatch(bool wholeWords, const MQRange& match) override;
    MQRange GetDocumentRange() const override;
    unsigned char GetCharAt(std::int32_t offset) const override;
    MQRange GetSelectionRange() const override;
    void SelectRange(const MQRangeSpec& range) override;
    // Nothing is replaced in a read-only text, or when the selection no
    // longer holds the searched text (ignoring case and quote forms): the
    // user changed it.
    void ReplaceSelectedText(const MQString& replacement, const MQString& search) override;
    void RevealSelection() override;
    void BeginReplaceAll() override;
    void EndReplaceAll() override;

private:
    TargetFinder mFinder;
    // Every replacement of one Replace All in one undo step.
    std::unique_ptr<MQUndoGroup> mReplaceAllGroup;
};
