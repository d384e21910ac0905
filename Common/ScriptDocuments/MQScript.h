// The script of a screenplay document: its element table and its text,
// and the element formatting the text asks of it.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"

#include "Common/Foundation/MQSubject.h"

#include <cstdint>
#include <memory>

class MQElement;
class MQRangeSpec;
class MQSPText;
class MQTextInterface;
class MQUndoMgr;

// Posted with the script as subject when its element table was replaced.
inline constexpr const char* kMQElementsChangedNotification = "elements changed";

class MQScript : public MQSubject {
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

private:
    const MQElement* TableElementFor(const MQElement& element) const;
    void AddParentheses(std::int32_t paragraphStart, bool caretInside);
    void RemoveParentheses(std::int32_t paragraphStart);

    MQElementList mElements;
    std::shared_ptr<MQSPText> mText;
};
