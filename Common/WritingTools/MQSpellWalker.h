// What the spelling engine finds in one text, through the text's spelling
// manager: the next misspelling after a position, the findings of whole
// ranges paragraph by paragraph, which findings the user does not want to
// see, and ignore, ignore all and learn.
#pragma once

#include "Common/WritingTools/MQSpellCheckEngine.h"

#include <string>
#include <vector>

class MQObserver;
class MQRangeSpec;
class MQSpellCheck;
class MQString;

inline constexpr const char* kUpdateSpellingCache = "Update Spelling Cache";

// A view of one manager; it owns nothing.
class MQSpellWalker {
public:
    explicit MQSpellWalker(MQSpellCheck& manager) : mManager(manager) {}

    // The first misspelling of the range that is not ignored, word by word.
    MQSpellResult FindNext(const MQRangeSpec& range, std::int32_t mode) const;
    // All findings of the range's sentences that are not ignored, each with
    // its own place in the text.
    std::vector<MQSpellResult> CheckRange(const MQRangeSpec& range, std::int32_t mode) const;
    bool IsIgnored(const MQSpellResult& finding) const;

    void AddIgnoredRange(const MQGenericRange<int>& range) const;
    // For this document only: not stored in the user's dictionary.
    void IgnoreAll(const MQString& word) const;
    void Learn(const MQString& word) const;
    // Hands the document's ignored words to the engine again, after the
    // script's names ("Update Spelling Cache" on the walker's own centre).
    void ReapplyIgnoredWords() const;
    // The words of a document just opened.
    void ApplyIgnoredWords(const std::vector<std::string>& words) const;
    void SetInteractive(std::int32_t interactive) const { SetInteractiveSpellCheck(interactive); }

    void AddObserver(MQObserver* observer) const;
    void RemoveObserver(MQObserver* observer) const;

    std::int32_t GetTag() const;

private:
    // The character at the position; a blank outside the text.
    unsigned char CharAt(std::int32_t position) const;
    bool CapitalizationLookBehind(const MQSpellResult& finding) const;
    bool RepeatLookBehind(const MQSpellResult& finding) const;

    MQSpellCheck& mManager;
};
