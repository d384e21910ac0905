// A scene of a script text: where its heading paragraph starts, and what
// the views read and change of the scene through it. All per-scene data
// lives in the heading paragraph's run. Valid until the text changes
// before it; a handle past the end of the text answers empty values.
#pragma once

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQSceneHeading.h"
#include "Common/ScriptDocuments/MQSPParagraphIterator.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class MQColor;
class MQNamedColor;
class MQScript;
class MQSPParagraphRun;
class MQSPText;
class MQTextInterface;
struct MQSceneGoal;

struct MQSceneRef {
    std::int32_t position = -1;
    MQSPText* text = nullptr;

    // The interface cast to a script text (none when it is no script text).
    static MQSceneRef Make(MQTextInterface* textInterface, std::int32_t offset);

    bool IsEmpty() const { return text == nullptr; }
    bool IsValid() const { return text != nullptr; }
    void Clear() { *this = MQSceneRef{0, nullptr}; }
    std::int32_t GetOffset() const { return position; }
    static bool Less(const MQSceneRef& a, const MQSceneRef& b) { return a.position < b.position; }
    MQScript* GetScript() const;
    friend bool operator==(const MQSceneRef&, const MQSceneRef&) = default;
    // The same offset and the same heading bytes.
    bool Equals(const MQSceneRef& other) const;

    // From the heading to before the next one; (2147483647, 0) for none.
    MQRange GetRange() const;
    MQSPParagraphIterator ParagraphsBegin() const;
    std::string GetSceneText() const;

    // The heading paragraph without its return, upper case.
    std::string GetHeadingText() const;
    // The heading after its scene number and two spaces, when it has one.
    std::string GetNumberedHeadingText() const;
    MQSceneHeading ParseHeading() const;
    // Keeps the summary, which the replacement can renew.
    void SetHeadingText(const std::string& heading) const;

    MQSPParagraphRun* GetParagraphRun() const;
    MQSPParagraphRun* GetOrCreateParagraphRun() const;
    void SetParagraphRun(const MQSPParagraphRun& run) const;

    std::string GetTitle() const;
    void SetTitle(const std::string& title) const;
    std::string GetSummary() const;
    void SetSummary(const std::string& summary) const;
    std::string GetCastEntryText(const std::string& name) const;
    void SetCastEntryText(const std::string& name, const std::string& text) const;
    // 0 unless the index is inside the text's named colour list.
    std::int32_t GetColorIndex() const;
    void SetColorIndex(std::int32_t index) const;
    MQNamedColor GetColor() const;
    void SetColorByValue(const MQColor& color) const;
    MQSceneGoal GetSceneGoal() const;
    // Kinds 0 and 4 store nothing; answers what was stored.
    MQSceneGoal SetSceneGoal(const MQSceneGoal& goal) const;
    // "[g.3 4/8]" for a goal of 2.5 pages; empty without one.
    std::string FormatPageGoalLabel() const;

    // An unbuilt list is rebuilt once (synchronously) before it is read.
    MQCastEntryList GetCastList() const;
    void SetCastList(const MQCastEntryList& list) const;
    MQCastEntryList GetNonSpeakingCast() const;
    void AddCastMember(const std::string& name, const std::string& text, bool speaking) const;
    void RemoveNonSpeakingCastMember(const std::string& name) const;
    void RemoveCastMember(const std::string& name) const;
    void RenameCastMember(const std::string& oldName, const std::string& newName) const;
    // The speaking characters of the scene's cues merged with the stored
    // non-speaking entries, sorted in the order of the scene's script.
    void RebuildCastList() const;
    // Sorts a cast in the order of the scene's own script (by name without one).
    void SortCast(MQCastEntryList& list) const;

    bool IsOmitted() const;
    // The scene's length, measured up to an end-of-scene marker and
    // without its trailing blanks: as pages and eighths ("0" for an omitted
    // scene), in pages of line heights, and in pages as laid out across
    // page breaks (both 0 for an omitted scene).
    std::string GetPageLengthText() const;
    double GetLengthInPages() const;
    double GetPageLength() const;
    std::string GetPageLabel() const;
    std::set<std::string> GetPageLabels() const;

    std::vector<std::int32_t> DetachScriptNotes() const;
    void ReattachScriptNotes(const std::vector<std::int32_t>& ids) const;
    // The scene becomes its placeholder line with the scene kept in an
    // omitted-scene object; run and notes stay on the heading.
    void Omit() const;
    // The omitted scene after the heading comes back.
    void Unomit() const;

private:
    // What the lengths measure; no range for an omitted scene.
    MQRange GetMeasuredRange() const;
};
