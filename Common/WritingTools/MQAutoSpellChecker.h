// Check-as-you-type: a text processor that checks the dirty ranges of its
// text a paragraph at a time with the text's spelling manager and marks
// each finding with the misspelling adornment (-1, drawn as a wavy
// underline). The word being typed is left unmarked until the caret leaves
// it. The script's checker also keeps the script's own names out of the
// findings and stops when the script goes.
#pragma once

#include "Common/WritingTools/MQSpellCheckEngine.h"

#include "TelaText/Common/MQTextProcessor.h"

#include "Common/Foundation/MQObserver.h"

#include <memory>
#include <vector>

class MQRangeSpec;
class MQSPText;
class MQSpellCheck;
class MQString;
class MQSubject;
class MQTelaText;

inline constexpr std::int32_t kMisspellingAdornment = -1;

class MQSpellCheckProcessor : public MQTextProcessor {
public:
    MQSpellCheckProcessor(MQTextInterface* text, std::shared_ptr<MQSpellCheck> manager, bool registered);
    ~MQSpellCheckProcessor() override;

    // Whether a step has work: the word being typed alone is none.
    bool HasWork() const;
    bool HasPendingWork() const override { return HasWork(); }
    void ProcessStep(std::int32_t budget) override;
    std::vector<MQSpellResult> CheckRange(const MQRangeSpec& range, std::int32_t mode) const;

    const std::shared_ptr<MQSpellCheck>& GetManager() const { return mManager; }

protected:
    void ProcessRange(MQRange& range, std::vector<MQRange>& redo) override;
    void RedrawVisible() override;

private:
    void CheckAndMark(MQTelaText& text, std::int32_t start, std::int32_t end, std::vector<MQRange>& redo);
    std::int32_t MarkOne(MQTelaText& text, std::int32_t from, const MQSpellResult& finding, std::vector<MQRange>& redo);
    void SetMark(MQTelaText& text, const MQRange& range, bool marked);

    std::shared_ptr<MQSpellCheck> mManager;
    bool mAutoCheckSeen = true;
};

class MQAutoSpellChecker : public MQObserver, public MQSpellCheckProcessor {
public:
    // Adopts the manager, queues the whole text and starts checking.
    MQAutoSpellChecker(MQTextInterface* text, std::shared_ptr<MQSpellCheck> manager);
    ~MQAutoSpellChecker() override;

    void Notify(const MQNotification& notification) override;

    void IgnoreRange(const MQRange& range);
    void IgnoreAllInRange(const MQRange& range);
    void LearnRange(const MQRange& range);
    void IgnoreSelection();
    MQSpellResult FindNextInRange(const MQRange& range);
    void SetInteractive0();

private:
    MQString RangeText(const MQRange& range) const;
    void InvalidateVisible();
};

class MQSPAutoSpellChecker : public MQAutoSpellChecker {
public:
    MQSPAutoSpellChecker(MQSPText* text, std::shared_ptr<MQSpellCheck> manager);
    ~MQSPAutoSpellChecker() override;

    void Notify(const MQNotification& notification) override;

    // The script's names, ignored for its spell-document tag.
    void UpdateSpellingCache();

private:
    MQSPText* mScriptText;
    MQSubject* mScript = nullptr;
};
