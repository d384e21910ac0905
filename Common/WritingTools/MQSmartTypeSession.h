// A SmartType session binds the manager to the paragraph holding the caret
// in one script text: which part of the paragraph the caret is in, which
// list serves it, where the part ends, how a completion goes in and how the
// suggestion is drawn after the caret. One class per completing element
// (scene heading, character cue, transition) and a default one.
#pragma once

#include "Common/ScriptDocuments/MQBaseListAdapter.h"
#include "Common/ScriptDocuments/MQTextElement.h"

#include "Common/Foundation/MQNameObject.h"

#include <cstdint>
#include <memory>
#include <string>

class MQSmartTypeMgrImp;
class MQSPText;
class MQTextElement;
class MQTextKeyEvent;

using MQNameListAdapter = MQBaseListAdapter<MQNameObject>;

class MQSmartTypeSession {
public:
    // Part kinds.
    static constexpr std::int32_t kNoPart = -1;
    static constexpr std::int32_t kNamePart = 0;
    static constexpr std::int32_t kExtensionPart = 1;
    static constexpr std::int32_t kIntroPart = 2;
    static constexpr std::int32_t kLocationPart = 3;
    static constexpr std::int32_t kTimePart = 4;
    static constexpr std::int32_t kTransitionPart = 5;
    // Modes.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kCompleting = 1;
    static constexpr std::int32_t kElementList = 2;
    static constexpr std::int32_t kAlternates = 3;

    explicit MQSmartTypeSession(MQSmartTypeMgrImp& manager);
    MQSmartTypeSession(const MQSmartTypeSession&) = delete;
    MQSmartTypeSession& operator=(const MQSmartTypeSession&) = delete;
    virtual ~MQSmartTypeSession();

    virtual void Reset();
    virtual std::int32_t GetCurrentPart() const = 0;
    virtual std::int32_t GetDefaultPart() const = 0;
    // Null for the default session.
    virtual MQNameListAdapter* GetList(std::int32_t kind) const = 0;
    virtual std::unique_ptr<MQTextElement> NewParser() const;
    virtual bool PreviewKey(MQTextKeyEvent& event);
    virtual std::string GetPartText() const;
    virtual bool HandleTab(MQTextKeyEvent& event);
    virtual bool HandleRightArrow();
    virtual bool HandleReturn();
    virtual std::string GetIdleGhostText() const;
    virtual void SetGuess(const std::string& name);
    virtual void AppendSeparator(std::string& text) const;
    // True when a guess was drawn.
    virtual bool Guess();
    virtual bool IsAtPartEnd() const;
    virtual bool KeepsTrailingSpaces() const;

    // Nothing when it is the text already; otherwise a reset and the six
    // lists of that text.
    void SetText(MQSPText* text);
    MQSPText* GetText() const { return mText; }
    std::int32_t GetMode() const { return mMode; }
    void SetMode(std::int32_t mode) { mMode = mode; }
    std::int32_t GetElementType() const;
    void UpdatePartKind() { partKind = GetCurrentPart(); }
    void UpdatePartKindFromCaret();
    MQNameListAdapter* GetCurrentList() const { return GetList(GetCurrentPart()); }
    // Text offset of the end of the caret's part.
    std::int32_t GetPartEnd(bool keepSpaces) const;
    void InsertCompletion(const std::string& text);
    void CompleteSeparator();
    // Draws the manager's ghost text of the part after the caret.
    void Draw(const std::string& partText);
    bool IsAtEndOfPart() const;
    // A command or function key: the element list closes, a completion is taken.
    void Interrupt();

    // The caret paragraph's parse, made once while the paragraph's text and
    // the lists stay as they are; ForgetParse drops it (every key starts so).
    const MQTextElement& Parser() const;
    void ForgetParse() const { mParser.reset(); }

    // The caret and the paragraph holding it (without its return).
    std::int32_t Caret() const;
    std::int32_t ParagraphStart() const;
    std::string ParagraphText() const;

    std::int32_t lastCaret = -1;
    std::int32_t repeatCount = 0;
    unsigned char firstLetter = 0;
    bool done = true;
    std::string partText;
    std::int32_t partKind = kNoPart;

protected:
    MQSmartTypeMgrImp& mManager;
    MQSPText* mText = nullptr;
    std::int32_t mMode = kIdle;
    std::unique_ptr<MQNameListAdapter> mCharacters;
    std::unique_ptr<MQNameListAdapter> mExtensions;
    std::unique_ptr<MQNameListAdapter> mSceneIntros;
    std::unique_ptr<MQNameListAdapter> mLocations;
    std::unique_ptr<MQNameListAdapter> mTimesOfDay;
    std::unique_ptr<MQNameListAdapter> mTransitions;

private:
    mutable std::unique_ptr<MQTextElement> mParser;
    mutable std::string mParsedText;
    mutable std::size_t mParsedListSizes = 0;
};

class MQSceneHeadingSmartTypeSession : public MQSmartTypeSession {
public:
    using MQSmartTypeSession::MQSmartTypeSession;
    std::int32_t GetCurrentPart() const override;
    std::int32_t GetDefaultPart() const override;
    MQNameListAdapter* GetList(std::int32_t kind) const override;
    std::unique_ptr<MQTextElement> NewParser() const override;
    std::string GetPartText() const override;
    bool HandleTab(MQTextKeyEvent& event) override;
    void AppendSeparator(std::string& text) const override;
    bool IsAtPartEnd() const override;
    bool KeepsTrailingSpaces() const override { return true; }
};

class MQCharacterSmartTypeSession : public MQSmartTypeSession {
public:
    using MQSmartTypeSession::MQSmartTypeSession;
    void Reset() override;
    std::int32_t GetCurrentPart() const override;
    std::int32_t GetDefaultPart() const override;
    MQNameListAdapter* GetList(std::int32_t kind) const override;
    std::unique_ptr<MQTextElement> NewParser() const override;
    bool PreviewKey(MQTextKeyEvent& event) override;
    std::string GetPartText() const override;
    bool HandleTab(MQTextKeyEvent& event) override;
    bool HandleRightArrow() override { return InsertGuess(); }
    bool HandleReturn() override;
    std::string GetIdleGhostText() const override;
    void SetGuess(const std::string& name) override { mGuess = name; }
    bool Guess() override;
    bool IsAtPartEnd() const override;

    const std::string& GetGuess() const { return mGuess; }
    bool InsertGuess();
    // "(" typed in a cue: " (" once and the extensions list.
    bool StartExtension(MQTextKeyEvent& event);
    void MoveCaretToNameEnd();

private:
    std::string mGuess;
};

class MQTransitionSmartTypeSession : public MQSmartTypeSession {
public:
    using MQSmartTypeSession::MQSmartTypeSession;
    std::int32_t GetCurrentPart() const override { return kTransitionPart; }
    std::int32_t GetDefaultPart() const override { return kNoPart; }
    MQNameListAdapter* GetList(std::int32_t kind) const override;
    bool IsAtPartEnd() const override;
};

class MQDefaultSmartTypeSession : public MQSmartTypeSession {
public:
    using MQSmartTypeSession::MQSmartTypeSession;
    std::int32_t GetCurrentPart() const override { return kNoPart; }
    std::int32_t GetDefaultPart() const override { return kNoPart; }
    MQNameListAdapter* GetList(std::int32_t) const override { return nullptr; }
};
