/*
 * Resolves a paragraph handle's offset into its element, range and text, and steps to the next
 * paragraph of the scene. The plain handle looks in the script text; the dual dialogue handle
 * looks in a column of the block at its offset, and without a column takes range and text from the
 * plain one. Stepping passes from one kind to the other: a block met on the way gets a dual
 * dialogue handle, and the end of its right column leads back into the script text.
 */
#include "Common/ScriptDocuments/MQSPParagraph.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>

namespace {

MQRange ParagraphOf(const MQTelaText& text, std::int32_t offset)
{
    return text.ParagraphRangeAt(std::clamp(offset, 0, text.GetTextLength()));
}

std::string ContentOf(const MQTelaText& text, MQRange paragraph)
{
    return text.GetText(MQRangeSpec(text.WithoutReturn(paragraph)), false, true).str();
}

} // namespace

bool StartsSceneHeading(const MQSPText& text, std::int32_t paragraphStart)
{
    const MQElement* element =
        FindElementByStyleSheet(text.GetElementVector(), text.GetStyleSheetID(MQRangeSpec(paragraphStart)));
    return element != nullptr && element->GetType() == MQElement::kSceneHeadingType;
}

// ---- MQSPParagraph

MQSPParagraph::~MQSPParagraph() = default;

MQElement MQSPParagraph::GetElement() const
{
    return mText ? mText->GetElementAt(MQRangeSpec(mOffset)) : MQElement::DefaultElement();
}

std::int32_t MQSPParagraph::GetElementType() const
{
    // Goes through the virtual GetElement, so a dual dialogue handle answers for its column's
    // paragraph.
    return GetElement().GetType();
}

MQRange MQSPParagraph::GetRange() const
{
    return mText ? ParagraphOf(*mText, mOffset) : MQRange{0, 0};
}

std::string MQSPParagraph::GetText() const
{
    return mText ? ContentOf(*mText, ParagraphOf(*mText, mOffset)) : std::string();
}

MQTelaText* MQSPParagraph::GetTextObject() const
{
    return mText;
}

std::unique_ptr<MQSPParagraph> MQSPParagraph::Next()
{
    return NextInScriptText();
}

std::unique_ptr<MQSPParagraph> MQSPParagraph::NextInScriptText() const
{
    // The end marker keeps the text and offset of the paragraph it follows.
    auto end = std::make_unique<MQSPParagraph>(*this);
    end->mAtEnd = true;
    if (!mText)
        return end;
    // The scene ends before the next heading or with the text; only the
    // next paragraph's element decides, so a walk reads each paragraph once.
    const std::int32_t length = mText->GetTextLength();
    const std::int32_t next = ParagraphOf(*mText, mOffset).end;
    // A range that does not advance also ends the walk, which could otherwise stay on one
    // paragraph forever.
    if (next <= mOffset || next >= length || StartsSceneHeading(*mText, next))
        return end;
    if (mText->GetEmbeddedRefAt(next).GetKind() == kMQEmbedDualDialogue)
        return std::make_unique<MQSPDualDialogueParagraph>(next, mText);
    return std::make_unique<MQSPParagraph>(next, mText);
}

bool MQSPParagraph::HoldsSelectionStart() const
{
    if (!mText)
        return false;
    const MQRange paragraph = mText->WithoutReturn(ParagraphOf(*mText, mOffset));
    const std::int32_t start = mText->SelectionRange().start;
    // Both ends count: for a paragraph from 10 to 21 with its return at 20, starts from 10 to 20
    // are inside, and 21 belongs to the next paragraph.
    return paragraph.start <= start && start <= paragraph.end;
}

// ---- MQSPDualDialogueParagraph

MQSPDualDialogueParagraph::MQSPDualDialogueParagraph(std::int32_t offset, MQSPText* text)
    : MQSPParagraph(offset, text)
{
    if (!text)
        return;
    const TeMemRef embed = text->GetEmbeddedRefAt(offset).GetEngineEmbed();
    if (embed == kTeNoBlock)
        return;
    mDualDialogue = std::make_shared<MQEmbeddedDualDialogue>(text, embed);
    mColumn = mDualDialogue->GetLeftText().get();
}

MQSPDualDialogueParagraph::~MQSPDualDialogueParagraph()
{
    // Runs for each copy too, so a walk stores the block whenever it drops a handle, not once at
    // its end.
    if (mDualDialogue)
        mDualDialogue->StoreInRecord();
}

MQElement MQSPDualDialogueParagraph::GetElement() const
{
    if (!mColumn || !GetScriptText())
        return MQElement::DefaultElement();
    // The column's style sheets are looked up in the script's element table.
    const MQElement* element = FindElementByStyleSheet(GetScriptText()->GetElementVector(),
                                                       mColumn->GetStyleSheetID(MQRangeSpec(mColumnOffset)));
    return element ? *element : MQElement::DefaultElement();
}

MQRange MQSPDualDialogueParagraph::GetRange() const
{
    return mColumn ? ParagraphOf(*mColumn, mColumnOffset) : MQSPParagraph::GetRange();
}

std::string MQSPDualDialogueParagraph::GetText() const
{
    return mColumn ? ContentOf(*mColumn, ParagraphOf(*mColumn, mColumnOffset)) : MQSPParagraph::GetText();
}

MQTelaText* MQSPDualDialogueParagraph::GetTextObject() const
{
    return mColumn;
}

std::unique_ptr<MQSPParagraph> MQSPDualDialogueParagraph::Next()
{
    if (!mColumn)
        return NextInScriptText();
    // Moves this handle as well as returning a copy of it. In a left column of 12 characters with
    // paragraphs at 0 and 5, the steps go 0, 5, then 0 in the right column, which is visited even
    // when it is empty.
    std::int32_t next = ParagraphOf(*mColumn, mColumnOffset).end;
    if (next <= mColumnOffset || next >= mColumn->GetTextLength()) {
        if (mColumn == mDualDialogue->GetRightText().get()) {
            // With no column left, a further Next goes on after the block again.
            mColumn = nullptr;
            return NextInScriptText();
        }
        mColumn = mDualDialogue->GetRightText().get();
        next = 0;
    }
    mColumnOffset = next;
    return std::make_unique<MQSPDualDialogueParagraph>(*this);
}
