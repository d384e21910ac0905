// The search engine behind Find, Replace and Replace All. It knows nothing
// of texts or views: a derived class supplies the text one character at a
// time, its selection and the replacing, and may refuse a match (whole
// words) or ask to go on from the other end when a search runs out.
// Matching is byte-wise over Mac Roman, case optionally ignored, with the
// curly quotation marks taken as the straight ones (MQSearchPattern).
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>

class MQRangeSpec;
class MQString;

class MQFindReplace {
public:
    MQFindReplace() = default;
    MQFindReplace(const MQFindReplace&) = delete;
    MQFindReplace& operator=(const MQFindReplace&) = delete;
    virtual ~MQFindReplace() = default;

    // Before a Find or Replace from the dialog: the search starts after the
    // selection.
    void BeginSearch();
    // Finds, accepts and selects the next occurrence. Without noWrapPrompt
    // a search that runs out asks the hooks whether to go on from the other end.
    bool FindNext(const MQString& search, bool matchCase, bool wholeWords, bool backwards, bool noWrapPrompt);
    // False for an empty search string.
    bool ReplaceSelection(const MQString& search, const MQString& replacement);
    // The number of replacements; never finds inside what it inserted.
    std::int32_t ReplaceAll(const MQString& search, const MQString& replacement, bool matchCase, bool wholeWords);

    std::int32_t GetPosition() const { return mPosition; }
    std::int32_t GetWrapPoint() const { return mWrapPoint; }
    std::int32_t GetReplaceCount() const { return mReplaceCount; }
    MQRange GetScope() const { return MQRange{mScopeStart, mScopeEnd}; }
    bool IsWrapRequested() const { return mWrapRequested; }
    // The hooks call it (typically after asking the user).
    void RequestWrap() { mWrapRequested = true; }

protected:
    virtual bool AcceptMatch(bool wholeWords, const MQRange& match) = 0;
    virtual MQRange GetDocumentRange() const = 0;
    virtual unsigned char GetCharAt(std::int32_t offset) const = 0;
    virtual MQRange GetSelectionRange() const = 0;
    virtual void SelectRange(const MQRangeSpec& range) = 0;
    virtual void ReplaceSelectedText(const MQString& replacement, const MQString& search) = 0;
    // A search ran into the end or the start of the text, or of its scope.
    virtual void OnEndReached() {}
    virtual void OnStartReached() {}
    virtual void OnScopeEndReached() {}
    virtual void OnScopeStartReached() {}
    virtual void RevealSelection() = 0;
    virtual void BeginReplaceAll() = 0;
    virtual void EndReplaceAll() = 0;

private:
    std::int32_t SearchForward(const MQString& pattern, bool matchCase);
    std::int32_t SearchBackward(const MQString& pattern, bool matchCase);
    void PrepareWrap(bool backwards);

    std::int32_t mScopeStart = -1;
    std::int32_t mScopeEnd = -1;
    std::int32_t mPosition = -1;
    std::int32_t mWrapPoint = -1;
    std::int32_t mStartShift = 0;
    std::int32_t mReplaceCount = 0;
    bool mWrapRequested = false;
};
