// The script scrap and its stream form.
#include "Common/ScriptDocuments/MQSPScrapText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextRange.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

// A count just read, checked against what is left of the record: each
// entry takes at least its 4-byte length.
std::int32_t ReadCount(MQIStream& stream)
{
    // The count starts at zero and anything not positive is answered as 0, so the counting-down
    // loops in Read skip an empty list, and a negative count never reaches CheckCount.
    std::int32_t count = 0;
    stream >> count;
    if (count <= 0)
        return 0;
    stream.CheckCount(count, 4);
    return count;
}

// One user data item in its stream form. The collection's bytes are read
// whole before the item is made, so a damaged collection refuses the scrap.
class UserDataRecord : public MQStreamObject {
public:
    // The record keeps a bare pointer and owns nothing, so the item must outlive it. Write and
    // Read must handle the same four parts in the same order: name, collection bytes, index,
    // range.
    explicit UserDataRecord(MQSPScrapText::UserDataItem& item) : mItem(&item) {}
    void Write(MQOStream& stream) const override
    {
        stream.WriteString(std::string());
        // The collection goes into a block of its own first, so that its bytes can be stored as
        // one string with a length. Read can then step over them even when it cannot use them. An
        // item without a collection puts nothing into the block.
        MQMemObject block(0, 256);
        {
            MQOStream out(block);
            if (mItem->data)
                out.WriteObject(*mItem->data);
        }
        stream.WriteString(std::string(block.GetDataConst() ? block.GetDataConst() : "",
                                       static_cast<std::size_t>(block.GetLength())));
        stream << static_cast<int>(mItem->index);
        stream.WriteRange(mItem->range);
    }
    void Read(MQIStream& stream) override
    {
        // The name is read just to move the stream past it; its text is not kept.
        std::string name;
        std::string bytes;
        stream.ReadString(name);
        stream.ReadString(bytes);
        // The start value -1 lies outside any content, so an item whose index stays at it is
        // removed later by DropItemsOutsideContent.
        int index = -1;
        stream >> index;
        MQRange range{0x7FFFFFFF, 0};
        stream.ReadRange(range);
        mItem->index = index;
        mItem->range = range;
        // The outer stream has passed the whole record by now, so leaving early here, with no
        // collection type installed or no bytes stored, does not disturb the reading of the next
        // record.
        mItem->data = MQAbstractUserDataCollection::MakeIfInstalled();
        if (!mItem->data || bytes.empty())
            return;
        MQMemObject block(0, 256);
        block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // Writing leaves the position behind the last byte; the block has to be rewound before the
        // inner stream can read the collection from its start.
        block.SetPosition(0);
        MQIStream in(block);
        in.ReadObject(*mItem->data);
    }

private:
    MQSPScrapText::UserDataItem* mItem;
};

// A part every script scrap has: data that ends before it is cut short.
void Require(const MQIStream& stream)
{
    if (!stream.CanRead())
        MQIStream::ThrowCorruptedFile();
}


} // namespace

std::uint32_t MQSPScrapText::ScriptType()
{
    // The code is worked out on the first call and kept. The constructor gives the scrap the same
    // four letters through SetType, so the two places must change together.
    static const std::uint32_t type = MQFourCharCode::FromText("SPSC").GetCode();
    return type;
}

MQSPScrapText::MQSPScrapText()
{
    SetType("SPSC");
}

MQSPScrapText::~MQSPScrapText() = default;

void MQSPScrapText::InsertNoteItem(std::int32_t index, const MQSPScrapNoteScrapItem& item)
{
    // The index is pinned to 0 .. count, which keeps the iterator below valid. With three items, 7
    // becomes 3 and appends, while -2 becomes 0 and puts the item in front.
    const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(mNoteItems.size())));
    mNoteItems.insert(mNoteItems.begin() + static_cast<std::ptrdiff_t>(at), item);
}

void MQSPScrapText::AddAlt(std::int32_t offset, const MQTelaText& text)
{
    // The scrap gets its own copy of the text, but Alternate holds it through a shared pointer:
    // copying an Alternate, or the scrap, shares that one text.
    mAlts.push_back(Alternate{offset, std::make_shared<MQTelaText>(text)});
}

void MQSPScrapText::AddUserDataItem(std::int32_t index, const MQRange& range, const MQAbstractUserDataCollection& data)
{
    // The item gets a new collection filled fragment by fragment. Where no collection type is
    // installed the call adds nothing, so mUserData holds no item without a collection;
    // RestoreUserData counts on that.
    UserDataItem item{index, range, MQAbstractUserDataCollection::MakeIfInstalled()};
    if (!item.data)
        return;
    // Moving the strings out is right only as long as GetFragments hands out a list of its own;
    // with a reference to the stored one, this loop would empty the source.
    for (std::string& fragment : data.GetFragments())
        item.data->Append(std::move(fragment));
    mUserData.push_back(std::move(item));
}

void MQSPScrapText::RestoreUserData(std::int32_t anchor, MQSPText& target) const
{
    MQSPParagraphDataMgr& runs = target.GetSPParagraphDataMgr();
    for (const UserDataItem& item : mUserData) {
        // The item's index counts from the anchor: anchor 40 and index 12 give 52. In a target of
        // length 50 that is pinned to 50.
        const std::int32_t at = std::clamp(anchor + item.index, 0, target.GetTextLength());
        MQSPParagraphRun* run = runs.FindRun(MQTextPosition(at));
        if (!run) {
            run = runs.AddRunAt(MQTextPosition(at));
            run->SetRange(target.ParagraphRangeAt(at));
        }
        // Copies of a run share its user data, so the run needs a collection of its own before
        // anything is appended; otherwise the new fragments would show up in those copies too.
        run->UnshareUserData();
        MQAbstractUserDataCollection& into = run->GetOrMakeUserData();
        for (std::string& fragment : item.data->GetFragments())
            into.Append(std::move(fragment));
    }
}

void MQSPScrapText::Write(MQOStream& stream) const
{
    // The order of the parts is the format: Read takes them back in exactly this sequence, with
    // nothing in the stream to name them. A new or moved part has to change in both methods.
    MQTelaScrapText::Write(stream);
    stream.WriteObject(MQStreamObjectVector<MQElement>(&mElements));
    stream.WriteString(mSpeaker);
    stream.WriteObject(MQStreamObjectVector<MQSPScrapNoteScrapItem>(&mNoteItems));
    stream << static_cast<int>(mParagraphRuns.size());
    for (const MQSPParagraphRun& run : mParagraphRuns)
        stream.WriteObject(run);
    stream << static_cast<int>(mAlts.size());
    for (const Alternate& alt : mAlts) {
        stream << static_cast<int>(alt.offset);
        stream.WriteObject(*alt.text);
    }
    // Each item: a name (empty), the collection's own bytes, the index and
    // the range.
    stream << static_cast<int>(mUserData.size());
    // The loop takes each item by value because UserDataRecord wants a non-const item and this
    // method is const. The copy is cheap: it shares the collection.
    for (UserDataItem item : mUserData)
        stream.WriteObject(UserDataRecord(item));
}

void MQSPScrapText::Read(MQIStream& stream)
{
    // The base class reads the content first, and the checks at the end measure the other parts
    // against it. Paragraph runs, alternates and user data are appended to the lists, so reading
    // expects a scrap that has none yet.
    MQTelaScrapText::Read(stream);
    MQStreamObjectVector<MQElement> elements(&mElements);
    Require(stream);
    stream.ReadObject(elements);
    Require(stream);
    stream.ReadString(mSpeaker);
    MQStreamObjectVector<MQSPScrapNoteScrapItem> notes(&mNoteItems);
    Require(stream);
    stream.ReadObject(notes);
    Require(stream);
    for (std::int32_t i = ReadCount(stream); i > 0; --i) {
        Require(stream);
        MQSPParagraphRun run;
        stream.ReadObject(run);
        mParagraphRuns.push_back(std::move(run));
    }
    Require(stream);
    for (std::int32_t i = ReadCount(stream); i > 0; --i) {
        int offset = 0;
        Require(stream);
        stream >> offset;
        Require(stream);
        auto text = std::make_shared<MQTelaText>(nullptr, nullptr);
        stream.ReadObject(*text);
        mAlts.push_back(Alternate{offset, std::move(text)});
    }
    Require(stream);
    for (std::int32_t i = ReadCount(stream); i > 0; --i) {
        Require(stream);
        UserDataItem item;
        UserDataRecord record(item);
        stream.ReadObject(record);
        // Without the XML format there is nothing to keep the fragments in.
        if (item.data)
            mUserData.push_back(std::move(item));
    }
    // Both steps need the content and the complete lists. The second can still raise the
    // corrupted-file error, so a scrap counts as read only when this method returns normally.
    DropItemsOutsideContent();
    CheckContentElements();
}

void MQSPScrapText::CheckContentElements() const
{
    // A paste maps the content's paragraphs by the scrap's table: once any
    // paragraph has an element there, the first must have one too.
    const MQTelaText* content = GetContent();
    if (!content)
        return;
    // Sheet 0 stands for no match, even if an element in the table should carry it.
    const auto known = [this](std::int32_t sheet) {
        return sheet != 0 && std::any_of(mElements.begin(), mElements.end(), [sheet](const MQElement& e) {
                   return ParagraphSheetOf(e) == sheet;
               });
    };
    // A known first paragraph settles the matter. Otherwise the loop looks for a later known one,
    // which is the refused case; content with no known paragraph at all passes.
    if (known(ParagraphSheetAt(*content, 0)))
        return;
    for (std::int32_t q = 0; q >= 0 && q < content->GetTextLength();) {
        if (known(ParagraphSheetAt(*content, q)))
            MQIStream::ThrowCorruptedFile();
        // The range's end is the start of the next paragraph: with paragraphs 0-5 and 5-9, q is 0,
        // then 5, then 9, which ends the loop. An end that does not move forward gives -1, so the
        // loop cannot hang.
        const std::int32_t next = content->ParagraphRangeAt(q).end;
        q = next > q ? next : -1;
    }
}

void MQSPScrapText::DropItemsOutsideContent()
{
    const std::int32_t length = GetContent() ? GetContent()->GetTextLength() : 0;
    // The position just behind the last character still counts as inside: for length 10, 10 stays
    // while 11 and -1 go. Without content the length is 0 and just offset 0 is kept.
    const auto outside = [length](std::int64_t offset) { return offset < 0 || offset > length; };
    std::erase_if(mNoteItems, [&](const MQSPScrapNoteScrapItem& item) { return outside(item.GetParagraphOffset()); });
    std::erase_if(mAlts, [&](const Alternate& alt) { return outside(alt.offset); });
    std::erase_if(mUserData, [&](const UserDataItem& item) { return outside(item.index); });
    std::erase_if(mParagraphRuns, [&](const MQSPParagraphRun& run) {
        const MQRange r = run.GetRange();
        return outside(r.start) || outside(r.end) || r.start > r.end;
    });
    // Ids name notes and alternates of the script copied from: the items
    // bring those, and a run carries none of its own.
    for (MQSPParagraphRun& run : mParagraphRuns) {
        run.SetScriptNoteIds({});
        run.SetAlts({});
        run.DropUserData();
    }
}

std::int32_t MQSPScrapText::ContentTypeAt(std::int32_t offset) const
{
    const MQTelaText* content = GetContent();
    if (!content || content->GetTextLength() == 0)
        return -1;
    const std::int32_t sheet = ParagraphSheetAt(*content, offset);
    if (sheet == 0)
        return -1;
    // If several elements share a sheet, the first in the table decides the type.
    const auto e = std::find_if(mElements.begin(), mElements.end(),
                                [sheet](const MQElement& element) { return ParagraphSheetOf(element) == sheet; });
    return e == mElements.end() ? -1 : e->GetType();
}

std::int32_t MQSPScrapText::FirstContentType() const
{
    return ContentTypeAt(0);
}

std::int32_t MQSPScrapText::LastContentType() const
{
    const MQTelaText* content = GetContent();
    // The last character is asked for, not the position behind it, so that a closing return still
    // counts with its paragraph: for "ab\r" that is offset 2. Empty content gives 0.
    return ContentTypeAt(content ? std::max(0, content->GetTextLength() - 1) : 0);
}

std::int32_t MQSPScrapText::PasteForSpeaker(MQSPText& text, std::int32_t a)
{
    // Puts the scrap's speaker as a cue before the content and answers where the content goes.
    // PasteInto has already made sure that the target has a script and the scrap has content;
    // neither is checked again here.
    const MQString speaker(mSpeaker);
    const auto length = static_cast<std::int32_t>(mSpeaker.size());
    const MQElement* cue = text.GetScript()->GetElements().GetCharacterElement();
    const auto insert = [&text](const MQString& what, std::int32_t at) {
        text.InsertTextAt(what, MQRangeSpec(at), false, 0);
    };
    const auto makeCue = [&](std::int32_t at) {
        // If the target script has no character element, the speaker's name is still inserted, but
        // no element is applied to it.
        if (cue)
            text.ChangeElement(*cue, MQRangeSpec(at), false, true);
    };
    if (StartsWithReturn()) {
        // The content's own first return will end the cue line, and the second return inserted
        // here closes the paragraph behind the content. With a = 10 and speaker "ANN", the returns
        // go to 10 and 11, the name to 11-13, which moves the second return to 14, and 14 is
        // answered.
        insert(MQString("\r\r"), a);
        ++a;
        insert(speaker, a);
        makeCue(a);
        return a + length;
    }
    MQTelaText* content = GetContent();
    if (FirstContentType() == MQElement::kCharacterType) {
        // The scrap's own cue gives way to the speaker's.
        const std::int32_t end = content->ParagraphRangeAt(0).end;
        content->DeleteRanges(MQRangeSpec(0, end));
    }
    const MQRange paragraph = text.ParagraphRangeAt(a);
    // Two forms count as empty: no characters at all, as at the end of the text, or nothing but
    // the closing return.
    const bool emptyTarget = paragraph.end == paragraph.start
                             || (paragraph.end == paragraph.start + 1 && text.CharAt(paragraph.start) == '\r');
    if (emptyTarget) {
        // The empty paragraph takes the content, the cue goes before it.
        insert(MQString(mSpeaker + "\r"), a);
        makeCue(a);
        return a + length + 1;
    }
    // At a paragraph start the name goes before the new return: for a = 10 and "ANN" the name
    // takes 10-12, the return 13, and 14 is answered. Inside a paragraph the return at 10 first
    // closes the text before it and the cue begins at 11.
    const std::int32_t s = a == paragraph.start ? 1 : 0;
    MQTelaScrapText::PasteInto(text, a);
    insert(MQString("\r"), a);
    insert(speaker, a + 1 - s);
    makeCue(a + 1 - s);
    return a - s + 2 + length;
}

std::int32_t MQSPScrapText::PasteInto(MQTelaText& target, std::int32_t offset)
{
    auto* text = dynamic_cast<MQSPText*>(&target);
    MQTelaText* content = GetContent();
    if (!text || !content || !text->GetScript())
        return MQTelaScrapText::PasteInto(target, offset);
    const std::int32_t a = std::clamp(offset, 0, text->GetTextLength());
    // The type is taken before any insertion, since the steps below change the paragraphs around
    // the offset.
    const std::int32_t targetType = text->GetElementTypeAt(MQRangeSpec(a));
    if (EndsWithReturn() && content->GetTextLength() > 0) {
        const std::int32_t length = content->GetTextLength();
        content->DeleteRanges(MQRangeSpec(length - 1, length));
        // The state has to follow the content; otherwise it would go on reporting a return that
        // has just been removed.
        MQSmartCopyPasteState state = GetState();
        state.endsWithReturn = false;
        SetState(state);
    }
    const std::int32_t ps = text->ParagraphRangeAt(a).start;
    // This end is the place of the closing return, not the position behind it, so pe + 1 is the
    // start of the next paragraph. In "abc\rdef" with a = 1, ps is 0, pe is 3 and the next
    // paragraph starts at 4.
    const std::int32_t pe = text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(a))).end;
    const std::int32_t first = FirstContentType();
    const auto typeAt = [text](std::int32_t at) {
        // Callers ask for the paragraph after the current one, which the last paragraph does not
        // have; -1 then matches neither Dialogue nor Parenthetical.
        if (at < 0 || at > text->GetTextLength())
            return -1;
        return text->GetElementTypeAt(MQRangeSpec(at));
    };
    const auto insert = [text](const char* what, std::int32_t at) {
        text->InsertTextAt(MQString(what), MQRangeSpec(at), false, 0);
    };
    const auto plain = [&](std::int32_t at) { return MQTelaScrapText::PasteInto(*text, at); };
    // The paragraph opened for the cue goes again when no speaker is found.
    const auto cue = [text](std::int32_t at) {
        if (!text->InsertContinuedCue(at))
            text->DeleteRange(MQRangeSpec(at, at + 1));
    };
    const bool speaker = !mSpeaker.empty();
    const bool speech = IsSpeechPart(first);

    if (targetType == MQElement::kCharacterType) {
        const std::int32_t n = pe + 1;
        // Other content must not part a cue from its speech. With no speech below, it gets a new
        // paragraph under the cue. With speech below, it goes between the two and the speech gets
        // a continued cue, or, from the start of the cue, it goes before the cue.
        if (!speech) {
            const std::int32_t next = typeAt(n);
            if (next != MQElement::kDialogueType && next != MQElement::kParentheticalType) {
                insert("\r", pe);
                return n;
            }
            if (a != ps) {
                insert("\r\r", n);
                cue(n);
                return n;
            }
            plain(a);
            return a;
        }
        if (a == ps) {
            if (first != MQElement::kCharacterType && speaker)
                return PasteForSpeaker(*text, a);
            plain(a);
            return a;
        }
        // Dialogue pasted into a cue joins the front of the dialogue below it, so no paragraph has
        // to be opened.
        if (typeAt(n) == MQElement::kDialogueType && first == MQElement::kDialogueType)
            return n;
        plain(pe);
        return n;
    }
    if (targetType == MQElement::kParentheticalType) {
        if (a <= ps) {
            const std::int32_t p = plain(a);
            if (speech)
                return p;
            insert("\r", p);
            cue(p);
            return p;
        }
        // Past its start a parenthetical is not split: wherever the offset lies in it, the content
        // goes to the position behind its return.
        const std::int32_t n = pe + 1;
        if (typeAt(n) == MQElement::kDialogueType && !speech) {
            insert("\r\r", n);
            cue(n);
            return n;
        }
        if (first != MQElement::kDialogueType)
            insert("\r", pe);
        return n;
    }
    if (targetType == MQElement::kDialogueType) {
        if (first == MQElement::kDialogueType)
            return a;
        const std::int32_t p = plain(a);
        if (speech) // a Dialogue start went back above
            return p;
        // A continued cue is needed when part of the speech follows the content, either the rest
        // of this paragraph or a parenthetical right after it. At the end of a speech with
        // neither, nothing is added.
        if (pe != a || typeAt(p + 1) == MQElement::kParentheticalType) {
            // The rest of the speech goes on under a cue of its own.
            insert("\r", p);
            cue(p);
        }
        return p;
    }
    if (speaker)
        return PasteForSpeaker(*text, a);
    // The targets left here are neither cue, parenthetical nor dialogue, and the scrap brings no
    // speaker.
    if (!EndsAtParagraphEnd() && LastContentType() == MQElement::kDialogueType) {
        if (!StartsAtParagraphStart() && first != MQElement::kCharacterType) {
            insert("\r", a);
            return a;
        }
        return plain(a);
    }
    // A piece of action that is not made of whole paragraphs flows into action text at the offset
    // itself, without any preparation.
    if (first == MQElement::kActionType && !(StartsAtParagraphStart() && EndsAtParagraphEnd())
        && targetType == MQElement::kActionType)
        return a;
    return plain(a);
}

void MQSPScrapText::RestoreParagraphRuns(std::int32_t offset, MQSPText& target) const
{
    const std::int32_t length = GetContent() ? GetContent()->GetTextLength() : 0;
    MQSPParagraphDataMgr& runs = target.GetSPParagraphDataMgr();
    for (const MQSPParagraphRun& saved : mParagraphRuns) {
        const std::int32_t relative = saved.GetRange().start;
        // GetParagraphRuns hands out the list for changing, so the ranges are checked here as well
        // and not just in Read.
        if (relative < 0 || relative > length)
            continue;
        const std::int32_t at = std::clamp(offset + relative, 0, target.GetTextLength());
        MQSPParagraphRun* run = runs.FindRun(MQTextPosition(at));
        if (run) {
            run->AssignParagraphData(saved);
            // The pasted fragments are appended to the run's user data next:
            // a collection of its own keeps them out of undo steps that share
            // the one it had.
            const std::vector<std::string> fragments =
                run->GetUserData() ? run->GetUserData()->GetFragments() : std::vector<std::string>();
            // The fragments were copied out first because this call lets go of the collection
            // holding them. A run that had none is left without a collection.
            run->DropUserData();
            for (const std::string& fragment : fragments)
                run->GetOrMakeUserData().Append(fragment);
        } else {
            run = runs.AddRunAt(MQTextPosition(at));
            // Unlike AssignParagraphData, this also brings the saved range, which is relative to
            // the copy, and the source script's ids; the calls after it clear the ids and set the
            // range to the paragraph in the target.
            run->Assign(saved);
            run->SetScriptNoteIds({});
            run->SetAlts({});
            run->DropUserData();
            run->SetRange(target.ParagraphRangeAt(at));
        }
    }
}
