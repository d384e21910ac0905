// The data of one script paragraph: scene number, label, summary, title,
// bookmark and colour, the scene's cast, the ScriptNotes anchored to it,
// its alternate lines and the state of its margin buttons.
#pragma once

#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"
#include "Common/ScriptDocuments/MQCastEntry.h"

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A scene's goal, kept and handed back whole.
struct MQSceneGoal {
    std::int32_t kind = 0;
    double amount = 0;
    std::int32_t extra = 0;

    friend bool operator==(const MQSceneGoal&, const MQSceneGoal&) = default;
};

class MQSPParagraphRun : public MQAbstractParagraphRun, public MQStreamObject {
public:
    MQSPParagraphRun() = default;
    // From the paragraph data of the older binary format.
    MQSPParagraphRun(const MQRange& range, const std::string& number, const std::string& label,
                     const std::string& bookmark, std::int32_t legacyValue, const std::string& summary);
    // Copies everything, object id and margin-button state included; the
    // user data is shared.
    MQSPParagraphRun(const MQSPParagraphRun&) = default;
    MQSPParagraphRun& operator=(const MQSPParagraphRun&) = default;
    MQSPParagraphRun(MQSPParagraphRun&&) = default;
    MQSPParagraphRun& operator=(MQSPParagraphRun&&) = default;
    ~MQSPParagraphRun() override;

    // Raises std::bad_cast for a run of another kind.
    void Assign(const MQAbstractParagraphRun& source) override;
    // Copies the paragraph's data; the cast-list-built flag, the hovered
    // button and the object id stay this run's.
    void Assign(const MQSPParagraphRun& source);
    // Copies only what the paragraph itself says: its texts, colour, cast,
    // scene goal and shown buttons. The range, user data, ScriptNotes,
    // alternates, object id, cast-list-built flag and hovered button stay
    // this run's.
    void AssignParagraphData(const MQSPParagraphRun& source);

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::string GetNumber() const { return mNumber; }
    void SetNumber(const std::string& text) { mNumber = text; Touch(); }
    std::string GetLabel() const { return mLabel; }
    void SetLabel(const std::string& text) { mLabel = text; Touch(); }
    std::string GetSummary() const { return mSummary; }
    void SetSummary(const std::string& text) { mSummary = text; Touch(); }
    std::string GetTitle() const { return mTitle; }
    void SetTitle(const std::string& text) { mTitle = text; Touch(); }
    std::string GetBookmark() const { return mBookmark; }
    void SetBookmark(const std::string& text) { mBookmark = text; Touch(); }
    std::int32_t GetLegacyValue() const { return mLegacyValue; }
    void SetLegacyValue(std::int32_t value) { mLegacyValue = value; Touch(); }
    // -1: no colour.
    std::int32_t GetColorIndex() const { return mColorIndex; }
    void SetColorIndex(std::int32_t index) { mColorIndex = index; Touch(); }
    const MQSceneGoal& GetSceneGoal() const { return mSceneGoal; }
    void SetSceneGoal(const MQSceneGoal& goal) { mSceneGoal = goal; Touch(); }

    // ScriptNotes anchored here; the first is the one the margin shows.
    void AddScriptNoteId(std::int32_t id) { mScriptNoteIds.push_back(id); Touch(); }
    // The first equal id only.
    void RemoveScriptNoteId(std::int32_t id);
    void SetScriptNoteIds(const std::vector<std::int32_t>& ids) { mScriptNoteIds = ids; Touch(); }
    std::vector<std::int32_t> GetScriptNoteIds() const { return mScriptNoteIds; }
    std::int32_t GetScriptNoteCount() const { return static_cast<std::int32_t>(mScriptNoteIds.size()); }
    // Raises std::out_of_range outside the list.
    std::int32_t GetScriptNoteIdAt(std::int32_t position) const;

    // The scene's cast, kept on its heading's run; names in upper case.
    MQCastEntryList GetCastList() const { return mCastList; }
    void SetCastList(const MQCastEntryList& list) { mCastList = list; Touch(); }
    void AddCastEntry(const std::string& name, const std::string& text, bool speaking);
    // The arc-beat text of the name, upper-cased and trimmed; "" for none.
    std::string GetCastEntryText(const std::string& name) const;
    void SetCastEntryText(const std::string& name, const std::string& text);
    void RemoveNonSpeakingCastEntry(const std::string& name);
    MQCastEntryList GetNonSpeakingCastList() const;
    bool IsCastListBuilt() const { return mCastListBuilt; }
    void SetCastListBuilt(bool built) { mCastListBuilt = built; Touch(); }

    // Ids of the paragraph's alternate texts.
    std::vector<std::int32_t> GetAlts() const { return mAlts; }
    void SetAlts(const std::vector<std::int32_t>& ids) { mAlts = ids; Touch(); }
    void AppendAltId(std::int32_t id) { mAlts.push_back(id); Touch(); }
    bool HasAlts() const { return !mAlts.empty(); }
    // Where the text shown belongs among the alternates: 0 .. count.
    std::int32_t GetCurrentAlt() const { return mCurrentAlt; }
    // Stores the index pinned to the list: above the count (or negative)
    // with alternates gives the last one; negative without gives 0.
    void SetCurrentAlt(std::int32_t index);
    static std::int32_t ClampAltIndex(std::int32_t index, std::size_t count);

    // The margin buttons (0: none hovered).
    std::int32_t GetHoveredButton() const { return mHoveredButton; }
    void SetHoveredButton(std::int32_t kind) { mHoveredButton = kind; Touch(); }
    const std::map<std::int32_t, bool>& GetShownButtons() const { return mShownButtons; }
    void SetButtonShown(std::int32_t kind, bool shown) { mShownButtons[kind] = shown; Touch(); }

    // Nothing worth storing: no texts, colour, cast, notes or user data.
    // Alternates, the scene goal and the buttons do not count.
    bool IsEmpty() const;
    // Everything but the range is the same (the user data: the same
    // collection), so that one run is the other moved. A run and its
    // unchanged copies answer without comparing their fields.
    bool SameDataAs(const MQSPParagraphRun& other) const;

private:
    // Every write to a field below takes a new stamp; copies keep it, so
    // an equal stamp means equal fields. A run moved from gets a new one,
    // for its fields are no longer what the stamp stood for.
    struct Stamp {
        std::uint64_t value = 0;
        static std::uint64_t Next() noexcept;
        Stamp() = default;
        Stamp(const Stamp&) = default;
        Stamp& operator=(const Stamp&) = default;
        Stamp(Stamp&& other) noexcept : value(other.value) { other.value = Next(); }
        Stamp& operator=(Stamp&& other) noexcept
        {
            value = other.value;
            other.value = Next();
            return *this;
        }
    };
    void Touch() { mDataStamp.value = Stamp::Next(); }
    Stamp mDataStamp;

    std::string mNumber;
    std::string mLabel;
    std::string mSummary;
    std::string mTitle;
    std::string mBookmark;
    std::int32_t mLegacyValue = 0;
    std::int32_t mColorIndex = -1;
    bool mCastListBuilt = false;
    std::vector<std::int32_t> mScriptNoteIds;
    MQCastEntryList mCastList;
    MQSceneGoal mSceneGoal;
    std::int32_t mHoveredButton = 0;
    std::map<std::int32_t, bool> mShownButtons;
    std::vector<std::int32_t> mAlts;
    std::int32_t mCurrentAlt = 0;
};
