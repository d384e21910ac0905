// The SmartType manager itself: the process-wide settings, the operations on
// a script's six lists (learning, rebuilding, renaming, matching), the
// sessions, and the key handling around every keystroke in a script text.
#pragma once

#include "Common/WritingTools/MQSmartTypeMgr.h"
#include "Common/WritingTools/MQSmartTypeSession.h"

#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQElement;

// The settings, for every script alike.
struct MQSmartTypeSettings {
    bool characters = true;
    bool transitions = true;
    bool sceneHeadings = true;
    bool alphabetize = false;
    MQRect windowRect{0, 0, 200, 150};
    MQColor color = MQColor::kGranite;
    bool guessCharacters = true;
    bool tabToExtension = false;
    bool autoPosition = true;
    bool useWindow = true;
};

// A name counted while a list is rebuilt.
class MQNameCount : public MQNameObject {
public:
    MQNameCount(std::string name, std::int32_t count) : MQNameObject(std::move(name)), mCount(count) {}
    std::int32_t GetCount() const { return mCount; }
    void Add() { ++mCount; }

private:
    std::int32_t mCount;
};

// The suggestion drawn after the caret: its text, the rectangle it fills (in
// the text's view coordinates) and its font in the suggestion colour.
struct MQSmartTypeSuggestion {
    MQSPText* text = nullptr;
    std::string ghost;
    MQRect rect;
    MQFontSpec font;
    MQColor background = MQColor::kWhite;
    bool shown = false;
};

class MQSmartTypeMgrImp : public MQSmartTypeMgr {
public:
    // List types.
    static constexpr std::int32_t kCharacterList = 1;
    static constexpr std::int32_t kExtensionList = 2;
    static constexpr std::int32_t kSceneIntroList = 3;
    static constexpr std::int32_t kLocationList = 4;
    static constexpr std::int32_t kTimeOfDayList = 5;
    static constexpr std::int32_t kTransitionList = 6;

    // The popup titles and the location that is never learned.
    static constexpr const char* kCompletionTitle = "SmartType";
    static constexpr const char* kElementListTitle = "Elements";
    static constexpr const char* kAlternatesTitle = "Current Alts";
    static constexpr const char* kUnlearnedLocation = "UNKNOWN";

    MQSmartTypeMgrImp();
    ~MQSmartTypeMgrImp() override;

    // The manager and the script text's offer, installed together.
    static MQSmartTypeMgrImp& Install();

    // ---- The manager's entry points.
    bool HandleKey(MQTextKeyEvent& event) override;
    void KeyTyped(MQTextKeyEvent& event) override;
    bool HandleIdleKey(MQTextKeyEvent& event) override;
    std::int32_t GetMode() const override;
    void SelectSession(MQSPText* text, std::int32_t elementType) override;
    void Finish(bool accept) override;
    void Dismiss() override;
    void HideAndReset() override;
    void AcceptChoice() override;
    bool GuessAtSelection(MQSPText& text) override;
    void ShowListAtSelection(MQSPText& text) override;
    void RedrawSuggestion(MQSPText& text) override;
    bool IsEnabledFor(std::int32_t elementType) const override;
    void Startup() override;
    void LearnParagraph(const std::string& text, MQSPText& script, std::int32_t elementType) override;
    void RebuildList(MQSPText& script, std::int32_t listType) override;
    void SetList(MQSPText& script, const std::vector<std::string>& names, std::int32_t listType) override;
    bool ShowAlternates(MQSPText& text) override;
    MQSmartTypeWindow* GetWindow() override { return mWindow.get(); }

    // ---- Completion.
    void UpdateSuggestion(bool force);
    bool OfferListAtPartEnd(const MQTextKeyEvent& event);
    void SelectSessionForEvent(const MQTextKeyEvent& event);
    bool ShowPartList(const std::string& partText);
    void Cancel();
    // Active before: true.
    bool Abort();
    std::string GetGhostText(const std::string& partText) const;
    std::string GetCompletionRemainder() const;
    bool AcceptCompletion();
    std::string GetParagraphText() const;
    void SetMode(std::int32_t mode);
    std::int32_t GetPartKind() const;
    void SetPartKind(std::int32_t kind);
    std::int32_t GetCurrentPart() const;
    std::string GetCharacterGuess() const;
    // The part of the paragraph text the current part kind names.
    std::string GetPartText(const std::string& paragraphText) const;
    // Inserts what of the text is not typed yet.
    void InsertEntry(const std::string& text);
    void ShowElementList();
    void AcceptElement();
    void AcceptAlternate();
    bool IsEnabledForEvent(const MQTextKeyEvent& event) const;
    MQSmartTypeSession* GetSession() const { return mSession; }

    // ---- The popup's place.
    MQPoint GetWindowPosition();
    // The height of the caret's line in the view, 0 without a text.
    std::int32_t GetCaretLineHeight() const;
    void SetWindowOrigin(std::int32_t x, std::int32_t y);

    // ---- Lists.
    std::string GetListLabel(MQSPText& script, const MQElement& element);
    bool IsKnownCharacter(MQSPText& script, const std::string& cue) const;
    void AddCharacter(const std::string& name, MQSPText& script);
    void MergeCharacter(const std::string& name, MQSPText& script, const std::vector<MQCharacter>& previous);
    void RenameCharacter(const std::string& oldName, const std::string& newName, MQSPText& script);
    void ReplaceInLists(const std::string& oldName, const std::string& newName, MQSPText& script);
    // Typed text against a candidate: upper-cased, curly quotes straight.
    static bool IsPrefixMatch(const std::string& candidate, const std::string& typed);
    // The first entry of the current part's list, in stored order.
    std::string FindBestMatch(const std::string& partText) const;
    MQSmartTypeItems FilterList(const MQNameListAdapter& list, const std::string& partText) const;

    // ---- Settings.
    void LoadPreferences();
    void SavePreferences() const;
    bool UseSmartTypeWindow() const { return mSettings.useWindow; }
    MQSmartTypeSettings& GetSettings() { return mSettings; }
    const MQSmartTypeSettings& GetSettings() const { return mSettings; }
    bool IsStarted() const { return mStarted; }

    // ---- The suggestion's drawing: the platform paints it; without a
    // painter it is only kept here.
    using SuggestionPainter = std::function<void(const MQSmartTypeSuggestion&)>;
    static void SetSuggestionPainter(SuggestionPainter painter);
    void DrawSuggestion(MQSPText& text, const std::string& ghost, std::int32_t partEnd);
    void EraseSuggestion();
    const MQSmartTypeSuggestion& GetSuggestion() const { return mSuggestion; }

private:
    // The entries of the list that match the part text, in stored order.
    // Typing on narrows the last answer instead of scanning the list again.
    const std::vector<std::int32_t>& Matches(const MQNameListAdapter& list, const std::string& partText) const;
    void ForgetMatches() const
    {
        mMatchedList = nullptr;
        mFilledList = nullptr;
    }
    MQSmartTypeSession& SessionFor(std::int32_t elementType);
    void FillWindow(const MQNameListAdapter* list, const std::string& partText);
    void StartCompletion(const MQTextKeyEvent& event);
    void ContinueCompletion(const MQTextKeyEvent& event);
    bool HandleCompletingKey(MQTextKeyEvent& event);
    bool HandleListKey(MQTextKeyEvent& event);
    void DrawPart();
    void AddExtension(const std::string& text, MQSPText& script);
    void AddLocation(const std::string& text, MQSPText& script);

    MQSmartTypeSettings mSettings;
    std::unique_ptr<MQSmartTypeWindow> mWindow;
    MQSmartTypeSession* mSession = nullptr;
    std::unique_ptr<MQSmartTypeSession> mDefaultSession;
    std::unique_ptr<MQSmartTypeSession> mSceneHeadingSession;
    std::unique_ptr<MQSmartTypeSession> mCharacterSession;
    std::unique_ptr<MQSmartTypeSession> mTransitionSession;
    std::int32_t mExpectedCaret = -1;
    bool mStarted = false;
    MQSmartTypeSuggestion mSuggestion;
    mutable const MQNameListAdapter* mMatchedList = nullptr;
    mutable std::int32_t mMatchedCount = -1;
    mutable std::string mMatchedPart;
    mutable std::vector<std::int32_t> mMatches;
    // What the popup's completion rows were made of.
    mutable const MQNameListAdapter* mFilledList = nullptr;
    std::vector<std::int32_t> mFilledMatches;
    std::string mFilledPart;
    std::int32_t mFilledReloads = -1;
};

// Adds the text to the list unless it is empty or there, ignoring case; the
// script's spelling then ignores it in all its cases.
bool AddUniqueEntry(const std::string& text, MQNameListAdapter& list, MQSPText& script);
