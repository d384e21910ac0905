// The script of a screenplay document: its element table and its text,
// and the element formatting the text asks of it.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQElement;
class MQRangeSpec;
class MQSPText;
class MQTextInterface;
class MQUndoMgr;

// Posted with the script as subject when its element table was replaced.
inline constexpr const char* kMQElementsChangedNotification = "elements changed";
// Posted with the script as subject after every scene list rebuild.
inline constexpr const char* kMQScriptChangedNotification = "Script Changed";
// Posted with the script as subject once per paragraph given an element.
inline constexpr const char* kMQElementChangedNotification = "Element Changed";
// Posted later (coalesced) on text changes: the scene list is rebuilt at idle.
inline constexpr const char* kMQBuildSceneListAtIdleNotification = "build scene list at idle";

class MQScript : public MQObserver, public MQSubject {
public:
    // A new script: the standard element set, one empty General paragraph.
    explicit MQScript(MQUndoMgr* undoMgr = nullptr);
    MQScript(const MQScript&) = delete;
    MQScript& operator=(const MQScript&) = delete;
    ~MQScript() override;

    MQSPText& GetText() { return *mText; }
    const MQSPText& GetText() const { return *mText; }
    MQTextInterface* GetTextInterface();

    MQElementList& GetElements() { return mElements; }
    const MQElementList& GetElements() const { return mElements; }

    // The MORE/CONT'D settings, with the defaults of a new script.
    MQMoreContinued& GetMoreContinued() { return mMoreContinued; }
    const MQMoreContinued& GetMoreContinued() const { return mMoreContinued; }

    // The element of the paragraph where the range resolves, by its
    // paragraph style sheet; null when it matches none.
    const MQElement* GetElementAt(const MQRangeSpec& range) const;
    // 0 when the paragraph has no element.
    std::int32_t GetElementTypeAt(const MQRangeSpec& range) const;

    // Formats every paragraph the range touches with the element (a copy
    // is matched to the table's element by style sheet, else by name).
    // Without keepText a paragraph that becomes a Parenthetical gains its
    // parentheses ("()" with the caret inside when it was empty) and one
    // that stops being one loses them.
    void ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record);
    // With the table's first element of the type; nothing when it has none.
    void ApplyElementType(std::int32_t typeCode, const MQRangeSpec& range, bool keepText, bool record);
    // Brings every element definition into the text's paragraph style
    // sheets: a new element gets a sheet, a known one has its sheet updated.
    void ApplyToAllElements(bool refresh);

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
    // The scenes a range touches, the one holding its start included;
    // an empty Scene Heading ending the text is a scene.
    SceneList BuildSceneList(const MQRangeSpec& range) const;
    // Rebuilds a dirty list, then posts "Script Changed".
    void UpdateSceneList();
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

private:
    void MarkChanged();
    // The heading's start of the scene holding the position, else 0.
    std::int32_t SceneStartAt(std::int32_t position) const;
    const MQElement* TableElementFor(const MQElement& element) const;
    void AddParentheses(std::int32_t paragraphStart, bool caretInside);
    void RemoveParentheses(std::int32_t paragraphStart);

    MQElementList mElements;
    MQMoreContinued mMoreContinued;
    std::shared_ptr<MQSPText> mText;
    SceneList mSceneList;
    bool mSceneListDirty = true;
    bool mChangeArmed = true;
    std::int32_t mChangedFirst = -1;
    std::int32_t mChangedLast = -1;
};
