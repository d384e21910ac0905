// The script of a screenplay document: its element table and its text,
// and the element formatting the text asks of it.
#pragma once

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQUndoable.h"

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQSubject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MQElement;
class MQFontDesc;
class MQIStream;
class MQOStream;
class MQAutoCastListProcessor;
class MQAutoContinuedsProcessor;
class MQPeriodicActionInvoker;
class MQRangeSpec;
class MQSceneCopyScrap;
class MQSPText;
class MQTextInterface;
class MQUndoMgr;
struct TeParInfo;

// Posted with the script as subject when its element table was replaced.
inline constexpr const char* kMQElementsChangedNotification = "elements changed";
// Posted with the script as subject after every scene list rebuild.
inline constexpr const char* kMQScriptChangedNotification = "Script Changed";
// Posted with the script as subject once per element change of paragraphs
// (none when they held the element already).
inline constexpr const char* kMQElementChangedNotification = "Element Changed";
// Its parameter when only empty paragraphs changed, none of them a heading
// or a cast list before or after: no scene's cast changed.
inline constexpr const char* kMQElementChangeOfEmptyParagraphs = "empty paragraphs";
// Posted later (coalesced) on text changes: the scene list is rebuilt at idle.
inline constexpr const char* kMQBuildSceneListAtIdleNotification = "build scene list at idle";
// Posted with the script as subject when the target length changes.
inline constexpr const char* kMQTargetScriptLengthChangedNotification = "Target Script Length Changed";
// Posted with the script as subject from the periodic action after changes.
inline constexpr const char* kMQGeneralRefreshNavigatorNotification = "General Refresh Navigator";
// Asks the script, its subject, to rebuild the casts of the scenes at the
// position its parameter gives (a decimal text).
inline constexpr const char* kMQRebuildSceneCastNotification = "Rebuild Scene Cast List in Const function";
// Posted with the script as subject once, when the first document has
// finished opening after the script was made: the boards place what it holds.
inline constexpr const char* kMQScriptLoadedNotification = "Script is loaded";
// Posted with the script as subject at the start of its destruction.
inline constexpr const char* kMQScriptDestroyedNotification = "Script Destroyed";
// Posted with the script as subject: cast lists are to be sorted anew.
inline constexpr const char* kMQCastListSortOrderChangedNotification = "castlist sort order changed";

// A column the character navigator shows for a character ("CharacterColumnType")
// or its arc ("CharacterArcColumnType").
struct MQCharacterColumn {
    std::string name;
    std::int32_t width = 0;
    std::string columnType;
    friend bool operator==(const MQCharacterColumn&, const MQCharacterColumn&) = default;
};

class MQScript : public MQObserver, public MQSubject, public MQPeriodicAction, public MQUndoable {
public:
    // A new script: the standard element set, one empty General paragraph.
    explicit MQScript(MQUndoMgr* undoMgr = nullptr);
    MQScript(const MQScript&) = delete;
    MQScript& operator=(const MQScript&) = delete;
    ~MQScript() override;

    MQSPText& GetText() { return *mText; }
    const MQSPText& GetText() const { return *mText; }
    // For the panes that show the text: they keep weak references to it.
    std::shared_ptr<MQSPText> GetTextPtr() const { return mText; }
    MQTextInterface* GetTextInterface();

    MQElementList& GetElements() { return mElements; }
    const MQElementList& GetElements() const { return mElements; }
    // Script-wide production state, saved with the script text's data.
    MQDeletionMgr& GetDeletionMgr() { return mDeletionMgr; }

    // The MORE/CONT'D settings, with the defaults of a new script.
    MQMoreContinued& GetMoreContinued() { return mMoreContinued; }
    const MQMoreContinued& GetMoreContinued() const { return mMoreContinued; }
    // Replaces the settings. Automatic continueds of the old text go first
    // when they were on and go off or change their text; the pages' reserved
    // lines follow the new rules.
    void SetMoreContinued(const MQMoreContinued& settings);
    // The automatic CONT'D of this script; enabled from the start.
    MQAutoContinuedsProcessor& GetAutoContinuedsProcessor() { return *mAutoContinueds; }
    // Keeps the "Cast List" paragraphs equal to their scenes' casts.
    MQAutoCastListProcessor& GetAutoCastListProcessor() { return *mCastLists; }

    // The element of the paragraph where the range resolves, by its
    // paragraph style sheet; null when it matches none.
    const MQElement* GetElementAt(const MQRangeSpec& range) const;
    // The element whose paragraph style sheet that is; null for none.
    const MQElement* GetElementOfParagraphSheet(std::int32_t sheet) const;
    // 0 when the paragraph has no element.
    std::int32_t GetElementTypeAt(const MQRangeSpec& range) const;
    // The element type of an engine paragraph format (a run's index), kept
    // in the caller's cache: searches over the format runs ask it per run.
    std::int32_t ElementTypeOfFormat(std::uint16_t index, std::vector<std::int32_t>& types) const;

    // Formats every paragraph the range touches with the element (a copy
    // is matched to the table's element by style sheet, else by name).
    // Without keepText a paragraph that becomes a Parenthetical gains its
    // parentheses ("()" with the caret inside when it was empty) and one
    // that stops being one loses them. Paragraphs that hold the element
    // already (formats, font, the caret's typing style) are left alone: no
    // undo atom, no element notice.
    void ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
    // A Return at the selection whose new paragraph, the one after the
    // break, then takes the element, as one edit: laid out and drawn once,
    // as ApplyElement draws (only the paragraphs changed, the lines below
    // moved), instead of once for the Return and again for the element.
    void InsertParagraphWithElement(const MQElement& element, bool record);
    // The same for a Return typed at the caret: the return keeps the format
    // there and the caret follows it; recorded for undo.
    void TypeParagraphWithElement(const MQElement& element);
    // While one lives, the next element change's undo step keeps only the
    // formats of the paragraphs it changes, not a copy of every run. For a
    // key's element change (a typed Return's, a Tab's), whose undo step holds
    // nothing after the change but the undo atoms of its own edits, so that
    // an undo finds the text as it was and every other format unchanged.
    class RangedFormatStep {
    public:
        RangedFormatStep(MQScript& script, bool ranged = true)
            : mFlag(script.mRangedFormatStep), mSet(ranged && !mFlag)
        {
            if (mSet)
                mFlag = true;
        }
        RangedFormatStep(const RangedFormatStep&) = delete;
        RangedFormatStep& operator=(const RangedFormatStep&) = delete;
        ~RangedFormatStep()
        {
            if (mSet)
                mFlag = false;
        }

    private:
        bool& mFlag;
        bool mSet;
    };
    // With the table's first element of the type; nothing when it has none.
    void ApplyElementType(std::int32_t typeCode, const MQRangeSpec& range, bool keepText, bool record);
    // Brings the element's definition into the text: its paragraph style
    // sheet (made when it has none), and its font (family, size, capitals
    // and the styles it has) on every paragraph that carries the sheet. A
    // Parenthetical's first line hangs by the width of "(" first.
    void UpdateElement(MQElement& element, bool refresh);
    // UpdateElement for every element of the table, in order.
    void ApplyToAllElements(bool refresh);
    // Every element's paragraph sheet again after the page's width changed
    // (fonts are untouched).
    void UpdateElementSheets(bool refresh);
    // The standard element set again, every element brought into the text:
    // an element of a standard name keeps its paragraphs, the paragraphs of
    // any other take Action.
    void RebuildElements();

    // ---- Scenes: one per Scene Heading paragraph, in text order; text
    // before the first heading belongs to none. Text changes mark the list
    // dirty and rebuild it once at idle time, however many came.
    using SceneList = std::vector<MQSceneRef>;
    std::int32_t GetSceneCount() const { return static_cast<std::int32_t>(mSceneList.size()); }
    SceneList::const_iterator GetSceneListBegin() const { return mSceneList.begin(); }
    SceneList::const_iterator GetSceneListEnd() const { return mSceneList.end(); }
    // Empty for -1 or an index outside the list.
    MQSceneRef GetSceneHeading(std::int32_t index) const;
    // -1 when the index is not below the scene count.
    std::int32_t GetSceneHeadingParagraph(std::int32_t index) const;
    bool IsSceneListDirty() const { return mSceneListDirty; }
    // Changes heard that the periodic action has not yet announced with
    // "General Refresh Navigator".
    bool IsNavigatorRefreshPending() const { return mNavigatorRefreshPending; }
    // True once "Script is loaded" has been posted.
    bool IsLoaded() const { return mScriptLoadedPosted; }
    // Between "document is being opened" and "document has finished opening".
    bool IsDocumentOpening() const { return mDocumentOpening; }
    // The scenes a range touches, the one holding its start included;
    // an empty Scene Heading ending the text is a scene.
    SceneList BuildSceneList(const MQRangeSpec& range) const;
    // Rebuilds a dirty list, then posts "Script Changed".
    void UpdateSceneList();
    // A paragraph's format went from one paragraph style sheet to another:
    // a paragraph that becomes or stops being a cue or a heading changes
    // the scenes and their casts, which are built again when next asked.
    void ParagraphStyleChanged(std::int32_t oldSheet, std::int32_t newSheet);
    void UpdateSceneListNow() { UpdateSceneList(); }
    void RebuildSceneList();
    // The scene holding the position (the last one at the end of the text);
    // the scene count when no scene holds it.
    std::int32_t GetSceneIndexAt(std::int32_t position) const;
    std::int32_t GetSceneIndexAtSelection() const;
    // Where the stretch of changed text began when the pending rebuild was
    // asked for, -1 before any change.
    std::int32_t GetChangedFirst() const { return mChangedFirst; }

    void Notify(const MQNotification& notification) override;

    // ---- Undo (MQScriptUndo.h): the script records scene property and
    // ScriptNote changes in its text's history; any other kind is the text's.
    MQUndoMgr* GetUndoMgr() override;
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType) override;

    // ---- Scene casts (MQScriptCast.cpp): the speaking characters of each
    // scene, kept on its heading's paragraph run and rebuilt from the
    // periodic action for the scenes changed since the last rebuild.
    // Sort orders: 0 by name, 1 speaking first, 2 the custom order.
    static constexpr std::int32_t kCustomCastOrder = 2;
    std::int32_t GetCastListSortOrder() const { return mCastListSortOrder; }
    void SetCastListSortOrder(std::int32_t order) { mCastListSortOrder = order; }
    std::vector<std::string> GetCastListOrder() const { return mCustomCastOrder; }
    void SetCastListOrder(const std::vector<std::string>& names) { mCustomCastOrder = names; }
    // Only under the custom order: the order becomes the list's names.
    void UpdateCustomCastOrder(const MQCastEntryList& castList);
    // Sorts a cast in this script's order, the custom one included.
    void SortCast(MQCastEntryList& list) const;
    // The scene's speaking characters with the non-speaking entries it
    // kept, sorted; stored on the heading's run, marked built.
    void RebuildCastList(const MQSceneRef& scene);
    void RefreshSceneParagraphs();
    // The scene list and the casts of the scenes changed since the last
    // rebuild, brought up to date now.
    void RefreshChangedScenes();
    // The cast stored on a scene's heading; empty without a run.
    MQCastEntryList GetCastList(const MQSceneRef& scene) const;
    // The changed stretch waiting for its casts: (-1, -1) every scene,
    // (-2, -2) none.
    std::int32_t GetChangedLast() const { return mChangedLast; }
    // How many scene casts were rebuilt since the script was made.
    std::int64_t GetCastRebuildCount() const { return mCastRebuilds; }

    // MQPeriodicAction: twice a second, the pending cast rebuilds, then one
    // "General Refresh Navigator" when anything was heard.
    void DoPeriodicAction() override;
    bool MustRunNow() const override { return false; }
    bool HasPendingWork() const override;

    // ---- The character navigator's choices, kept with the script.
    const std::string& GetCharacterSortColumn() const { return mCharacterSortColumn; }
    void SetCharacterSortColumn(const std::string& column) { mCharacterSortColumn = column; }
    bool IsCharacterSortAscending() const { return mCharacterSortAscending; }
    void SetCharacterSortAscending(bool ascending) { mCharacterSortAscending = ascending; }
    std::vector<MQCharacterColumn> GetCharacterColumns() const { return mCharacterColumns; }
    void SetCharacterColumns(const std::vector<MQCharacterColumn>& columns) { mCharacterColumns = columns; }
    // The character's columns (its own and its arc's) under the new name, upper-cased.
    void RenameCharacterColumn(const std::string& oldName, const std::string& newName);

    // ---- What the script saves of its own after its text: the cast order,
    // the target length and the character navigator's choices. Reading is
    // all or nothing: a damaged record raises "Corrupted file" and changes
    // nothing; values out of their range read as the defaults.
    void WriteOwnData(MQOStream& stream) const;
    void ReadOwnData(MQIStream& stream);

    // ---- Target length in pages: 0 or less, or the current length, change
    // nothing and post nothing. Answers the length in force.
    std::int32_t GetTargetScriptLength() const { return mTargetScriptLength; }
    std::int32_t SetTargetScriptLength(std::int32_t pages);

    // ---- Display boards (MQScriptBoards.cpp): a story map (kind 0) and a
    // beat board (kind 1) from the board factory when the script is made.
    struct BoardEntry {
        MQSubscriberId subscriber;
        std::shared_ptr<MQDisplayBoard> board;
    };
    void RegisterBoard(std::int32_t kind, const MQSubscriberId& subscriber, std::shared_ptr<MQDisplayBoard> board);
    std::int32_t GetBoardCount(std::int32_t kind) const;
    // Raise std::runtime_error when there is no such board.
    std::shared_ptr<MQDisplayBoard>& GetBoard(std::int32_t kind, std::int32_t index);
    std::shared_ptr<MQDisplayBoard>& GetBoard(std::int32_t kind, const MQSubscriberId& subscriber);
    // Any kind; null when none.
    std::shared_ptr<MQDisplayBoard> GetBoardBySubscriberId(const MQSubscriberId& subscriber) const;
    // 1 when an entry went, else 0.
    std::int32_t RemoveBoard(std::int32_t kind, const MQSubscriberId& subscriber);
    // (0, 0) without such a board.
    MQPoint GetBoardScrollOrigin(const MQSubscriberId& subscriber) const;
    void SetBoardScrollOrigin(const MQSubscriberId& subscriber, const MQPoint& origin);
    // The boards' items and subscribers; each registered board subscribes
    // under its uuid.
    MQListMgr& GetListMgr() { return mListMgr; }
    const MQListMgr& GetListMgr() const { return mListMgr; }
    // The undoable board edits: each hands the open undo group what it is
    // about to change (1039 added, 1040 removed, 1042 subordinate-to).
    // Status 8 when made; the item is in no list yet.
    std::shared_ptr<MQListItem> CreateListItem(MQListItemType type, std::int32_t& status);
    // The list manager's status; the group's record is undone through the
    // board's own preparer.
    std::int32_t AddListItem(const MQSubscriberId& subscriber, const std::shared_ptr<MQListItem>& item);
    std::int32_t RemoveListItem(const MQUUID& item);
    std::int32_t RemoveListItemFromBoard(const MQSubscriberId& subscriber, const MQUUID& item);
    // 0 when neither a beat nor a structure point has the uuid.
    double SubordinateItem(const MQUUID& item, const MQ_SubordinateTo& value);
    // The item's display item on that board takes the rectangle as given;
    // the board's views are told.
    MQRect SetItemPosition(const MQUUID& item, const MQSubscriberId& subscriber, const MQRect& rect);

    // The script text changed its length by count at the offset: the next
    // rebuild recomputes only the scenes around the stretch edits touched.
    void NoteTextEdit(std::int32_t offset, std::int32_t count);
    // Paragraph formats changed in ways no edit stretch tells (a table
    // change, a read): the next rebuild walks the whole text.
    void InvalidateSceneList();

    // ---- Scene commands of the scene panes (MQScriptScenes.cpp). Each
    // leaves the scene list up to date.
    // An empty Scene Heading after the last scene (at the end of the text
    // without scenes).
    void AppendScene();
    // An empty Scene Heading before scene index, which keeps its data.
    void InsertSceneAfter(std::int32_t index);
    // Deleting the last scene leaves the previous scene's data as it was.
    void DeleteScene(std::int32_t index);
    // Each scene once, from the last one up.
    void DeleteScenes(const SceneList& scenes);
    // Before scene index; after the last scene when the index is past it.
    void PasteScenes(MQSceneCopyScrap& scrap, std::int32_t index);
    // Clipboard commands, each one undo step of the script text.
    void ClearScenes(const SceneList& scenes);
    void CopyScenes(const SceneList& scenes);
    void CutScenes(const SceneList& scenes);
    // After scene index; false when the clipboard holds no scenes.
    bool PasteScenesFromClipboard(std::int32_t index);
    // The scene count for a scene not in the list.
    std::int32_t FindSceneIndex(const MQSceneRef& scene) const;
    // A random id of this script for the scene scraps copied from it.
    std::int32_t GetSceneScrapId() const { return mSceneScrapId; }
    // Told by the script text before the runs of removed text go (delta is
    // minus the removed length): a Scene Heading whose paragraph start was
    // removed gives its cast to the scene before the removed stretch.
    void HandleTextRemoved(std::int32_t position, std::int32_t delta);

    // What the last rebuild walked.
    struct SceneListStats {
        // Paragraph runs of the engine looked at.
        std::int32_t runsRead = 0;
        // Scenes found by looking, not carried over.
        std::int32_t scenesBuilt = 0;
        bool incremental = false;
    };
    const SceneListStats& GetSceneListStats() const { return mSceneListStats; }

private:
    void MarkChanged();
    void NoteParagraphFormat(const MQRange& paragraph);
    SceneList BuildSceneList(const MQRangeSpec& range, std::int32_t* runsRead) const;
    SceneList RebuildChangedScenes();
    // The heading's start of the scene holding the position, else 0.
    std::int32_t SceneStartAt(std::int32_t position) const;
    const MQElement* TableElementFor(const MQElement& element) const;
    void InsertParagraph(const MQElement& element, bool record, bool typed);
    void ApplyElementFont(const MQElement& element, bool refresh);
    // The element's paragraph sheet: made when it has none, else changed.
    void UpdateElementSheet(MQElement& element, bool refresh);
    // The caret's typing style, when the caret stands in the paragraph's
    // text; true when it changed. Without notify the caller tells of it.
    bool ApplyFontToCaretInParagraph(const MQFontDesc& desc, const MQRange& paragraph, bool notify = true);
    // Whether applying the element (its sheet's format, its type, its font)
    // would leave the paragraph and the caret's typing style as they are.
    bool ParagraphHoldsElement(const MQRange& paragraph, const TeParInfo& sheet, std::int32_t type,
                               const MQFontDesc& font);
    void AddParentheses(std::int32_t paragraphStart, bool caretInside);
    void RemoveParentheses(std::int32_t paragraphStart);
    // The heading at the paragraph stops being one: its scene's cast joins
    // the previous scene's and its own is emptied.
    // A paragraph run of the engine: paragraphs sharing one format, so one
    // element type (0 for none).
    struct TypedRun {
        std::int32_t start;
        std::int32_t end;
        std::int32_t type;
    };
    // Visits the runs from the one holding the offset on, up to and with the
    // first for which visit answers true (to stop). Formats are classified
    // once each, and no list of the runs is made: a whole scene list walks
    // every run of the text.
    void VisitTypedRuns(std::int32_t from, const std::function<bool(const TypedRun&)>& visit) const;
    void MergeCastIntoPreviousScene(std::int32_t headingStart);
    void MergeCastLists(std::int32_t targetHeading, std::int32_t sourceHeading);
    void MergeCastInto(std::int32_t targetHeading, const MQCastEntryList& source);
    // After a removal: the heading that HandleTextRemoved saw go hands on
    // its cast when it is no paragraph start any more.
    void FinishTextRemoved(std::int32_t position);
    void RebuildPendingCasts();

    MQElementList mElements;
    MQDeletionMgr mDeletionMgr;
    MQMoreContinued mMoreContinued;
    std::shared_ptr<MQSPText> mText;
    SceneList mSceneList;
    bool mSceneListDirty = true;
    bool mChangeArmed = true;
    std::int32_t mChangedFirst = -1;
    std::int32_t mChangedLast = -1;
    // The stretch (in the text as it is) that edits touched since the last
    // rebuild, -1 for none, and the length change it made.
    std::int32_t mEditStart = -1;
    std::int32_t mEditEnd = -1;
    std::int32_t mEditDelta = 0;
    std::int32_t mEditsSinceNotice = 0;
    // Set by a RangedFormatStep for the next element change.
    bool mRangedFormatStep = false;
    bool mWholeListStale = true;
    SceneListStats mSceneListStats;
    std::int32_t mSceneScrapId = MakeSceneScrapId();
    static std::int32_t MakeSceneScrapId();
    std::int64_t mCastRebuilds = 0;
    std::int32_t mCastListSortOrder = 0;
    std::vector<std::string> mCustomCastOrder;
    bool mNavigatorRefreshPending = false;
    bool mDocumentOpening = false;
    bool mScriptLoadedPosted = false;
    std::int32_t mTargetScriptLength = 120;
    std::string mCharacterSortColumn;
    bool mCharacterSortAscending = true;
    std::vector<MQCharacterColumn> mCharacterColumns;
    MQListMgr mListMgr{this};
    std::multimap<std::int32_t, BoardEntry> mBoards;
    std::unique_ptr<MQPeriodicActionInvoker> mPeriodic;
    std::unique_ptr<MQAutoContinuedsProcessor> mAutoContinueds;
    std::unique_ptr<MQAutoCastListProcessor> mCastLists;
    // The cast of a heading whose start a removal under way takes away.
    std::optional<MQCastEntryList> mRemovedHeadingCast;
};
