// A handle on one paragraph of a script text: an offset and the text, every
// question answered by the text at the moment it is asked. Valid until the
// text changes before the offset. The dual dialogue handle walks the left
// column's paragraphs, then the right one's, then goes on after the block.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>
#include <string>

class MQEmbeddedDualDialogue;
class MQSPText;
class MQTelaText;

class MQSPParagraph {
public:
    // An end marker.
    MQSPParagraph() = default;
    MQSPParagraph(std::int32_t offset, MQSPText* text) : mOffset(offset), mText(text), mAtEnd(false) {}
    MQSPParagraph(const MQSPParagraph&) = default;
    MQSPParagraph& operator=(const MQSPParagraph&) = default;
    virtual ~MQSPParagraph();

    std::int32_t GetOffset() const { return mOffset; }
    MQSPText* GetScriptText() const { return mText; }
    bool IsAtEnd() const { return mAtEnd; }

    // The default element when the paragraph has none.
    virtual MQElement GetElement() const;
    std::int32_t GetElementType() const;
    // With its closing return.
    virtual MQRange GetRange() const;
    // Without its closing return.
    virtual std::string GetText() const;
    // The text that really holds the paragraph.
    virtual MQTelaText* GetTextObject() const;
    // The following paragraph of the scene, or an end marker after its last.
    virtual std::unique_ptr<MQSPParagraph> Next();
    virtual std::int32_t GetColumnCount() const { return 1; }
    // The selection starts in the paragraph, its return left out.
    virtual bool HoldsSelectionStart() const;

    // Text and offset only.
    friend bool operator==(const MQSPParagraph& a, const MQSPParagraph& b)
    {
        return a.mText == b.mText && a.mOffset == b.mOffset;
    }

protected:
    // The paragraph after the one at the offset in the script text.
    std::unique_ptr<MQSPParagraph> NextInScriptText() const;

private:
    std::int32_t mOffset = 0;
    MQSPText* mText = nullptr;
    bool mAtEnd = true;
};

// Whether the paragraph starting at the offset is a Scene Heading: read
// from the paragraph run there, without resolving the paragraph.
bool StartsSceneHeading(const MQSPText& text, std::int32_t paragraphStart);

class MQSPDualDialogueParagraph : public MQSPParagraph {
public:
    // The block at the offset; its left column's first paragraph.
    MQSPDualDialogueParagraph(std::int32_t offset, MQSPText* text);
    // Copies share the block.
    MQSPDualDialogueParagraph(const MQSPDualDialogueParagraph&) = default;
    MQSPDualDialogueParagraph& operator=(const MQSPDualDialogueParagraph&) = default;
    // Writes the columns back into the block, so that edits made through
    // them reach the script text.
    ~MQSPDualDialogueParagraph() override;

    MQElement GetElement() const override;
    MQRange GetRange() const override;
    std::string GetText() const override;
    MQTelaText* GetTextObject() const override;
    std::unique_ptr<MQSPParagraph> Next() override;
    std::int32_t GetColumnCount() const override { return 2; }
    bool HoldsSelectionStart() const override { return false; }

    std::int32_t GetColumnOffset() const { return mColumnOffset; }
    std::shared_ptr<MQEmbeddedDualDialogue> GetDualDialogue() const { return mDualDialogue; }

private:
    std::shared_ptr<MQEmbeddedDualDialogue> mDualDialogue;
    MQTelaText* mColumn = nullptr;
    std::int32_t mColumnOffset = 0;
};
