// Copy and paste of script passages.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"
#include "Common/ScriptDocuments/MQSPTextRange.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationCenterSwitch.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

namespace {

// Carries script passages through a scrap in both directions. CopyToScrap adds to the plain copy
// what the script knows about it: elements, speaker, paragraph runs, notes, alternates and user
// data. A paste has two halves around the insertion: AdjustScrapForPaste maps styles and prepares
// scrap and target, and AfterScrapPaste applies elements and puts the attached data back. The
// mPaste members carry state from the first half to the second, and EndPaste clears them on
// success and failure alike.
constexpr const char* kAssertSource = "Common/MQSPText";

bool ContainsId(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}



// The speaker a copy brings along: the cue above its start when the copy
// begins right after a cue or holds only speech, none when an Action or
// a Scene Heading comes between.
std::string SpeakerOfCopy(const MQSPTextRange& range, const MQSmartCopyPasteState& state)
{
    if (range.GetStart() >= range.GetEnd())
        return {};
    MQSPText& text = range.GetText();
    const std::int32_t start = range.GetStart();
    const std::int32_t end = range.GetEnd();
    const MQRange firstPara = text.ParagraphRangeAt(start);
    const std::int32_t firstTextEnd = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(start))).end;
    // First case: the copy starts at the end of the cue's text, so the name itself is left out.
    bool needed = range.FirstElementType() == MQElement::kCharacterType && start == firstTextEnd;
    const std::int32_t last = range.LastElementType();
    if (!needed && (last == MQElement::kDialogueType || last == MQElement::kParentheticalType)) {
        const std::int32_t lastAt = range.EndsWithReturn() ? end - 1 : end;
        const bool samePara = text.ParagraphRangeAt(lastAt).start == firstPara.start;
        // Second case: the copy ends in speech. A single whole paragraph needs no further look;
        // otherwise the first paragraph that is not part of a speech rules the speaker out.
        needed = true;
        if (!(state.startsParagraph && state.endsParagraph && samePara)) {
            for (std::int32_t at = firstPara.start; at <= lastAt && needed;) {
                needed = IsSpeechPart(text.GetElementTypeAt(MQRangeSpec(at)));
                const std::int32_t next = text.ParagraphRangeAt(at).end;
                if (next <= at)
                    break;
                at = next;
            }
        }
    }
    if (!needed || start == 0)
        return {};
    // The walk upward passes over dialogue, parentheticals and other types until it meets a cue.
    // With a cue at 0..5 and dialogue at 5..14, a copy from 8 looks at 7, then at 4, and returns
    // the cue's text. Reaching the top of the text gives no speaker.
    for (std::int32_t at = start - 1; at >= 0;) {
        const MQRange paragraph = text.ParagraphRangeAt(at);
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(paragraph.start));
        if (type == MQElement::kCharacterType) {
            std::string cue = text.GetText(MQRangeSpec(paragraph.start, paragraph.end), false, true).str();
            Trim(cue, " \t\r");
            return cue;
        }
        if (type == MQElement::kActionType || type == MQElement::kSceneHeadingType)
            return {};
        at = paragraph.start - 1;
    }
    return {};
}

} // namespace

// Collects the runs a copy may take whole: a scene heading's if its entire scene is inside, a
// dialogue's if its paragraph is. The loop goes on paragraph by paragraph even inside a copied
// scene, so the dialogue in it is gathered too.
void MQSPText::CopyParagraphRuns(const MQRange& range, std::vector<MQSPParagraphRun>& into)
{
    into.clear();
    const std::int32_t length = GetTextLength();
    const std::int32_t start = std::clamp(range.start, 0, length);
    const std::int32_t end = std::clamp(range.end, start, length);
    const MQSPTextRange copied(*this, MQRangeSpec(start, end));
    if (!copied.ContainsSceneHeading() && !copied.ContainsDialogue())
        return;
    MQSPParagraphDataMgr& runs = GetSPParagraphDataMgr();
    for (std::int32_t at = start; at < end;) {
        const MQRange paragraph = ParagraphRangeAt(at);
        const std::int32_t type = GetElementTypeAt(MQRangeSpec(paragraph.start));
        std::int32_t wholeEnd = -1;
        if (type == MQElement::kSceneHeadingType) {
            // A scene's data goes only with the whole scene.
            std::int32_t sceneEnd = paragraph.end;
            while (sceneEnd < length && GetElementTypeAt(MQRangeSpec(sceneEnd)) != MQElement::kSceneHeadingType) {
                const std::int32_t next = ParagraphRangeAt(sceneEnd).end;
                if (next <= sceneEnd)
                    break;
                sceneEnd = next;
            }
            wholeEnd = sceneEnd;
        } else if (type == MQElement::kDialogueType) {
            wholeEnd = paragraph.end;
        }
        const MQSPParagraphRun* run = wholeEnd >= 0 ? runs.FindRun(MQTextPosition(paragraph.start)) : nullptr;
        // A dialogue copied without its closing return fails here, since the paragraph's end
        // includes the return; so does a paragraph the copy enters in the middle.
        if (run && paragraph.start >= start && wholeEnd <= end && run->GetRange().start >= start
            && run->GetRange().end <= end) {
            MQSPParagraphRun copy = *run;
            // Ranges in the scrap count from the start of the copy: a run at 40..60 in a copy from
            // 30 becomes 10..30.
            copy.SetRange(MQRange{run->GetRange().start - start, run->GetRange().end - start});
            // The ids are looked up in this text's own managers, so CopyToScrap gives the scrap
            // the notes and alternates themselves instead.
            copy.SetScriptNoteIds({});
            copy.SetAlts({});
            copy.DropUserData(); // it goes as a user data item
            into.push_back(std::move(copy));
        }
        if (paragraph.end <= at)
            break;
        at = paragraph.end;
    }
}

// Without a given kind the scrap is a script one, the sort CopyToScrap requires; it throws on a
// plain scrap.
std::unique_ptr<MQTelaScrapText> MQSPText::NewScrap(const MQTelaScrapBase* kind)
{
    if (!kind || kind->GetType() == MQSPScrapText::ScriptType())
        return std::make_unique<MQSPScrapText>();
    return std::make_unique<MQTelaScrapText>();
}

void MQSPText::CopyToScrap(MQTelaScrapText& scrap, const MQRangeSpec& range)
{
    MQTelaText::CopyToScrap(scrap, range);
    auto* script = dynamic_cast<MQSPScrapText*>(&scrap);
    if (!script)
        throw MQAssert(1998, kAssertSource);
    script->SetElements(GetElementVector());
    const MQRange r = ResolveRange(range);
    script->SetSpeaker(SpeakerOfCopy(MQSPTextRange(*this, range), scrap.GetState()));
    CopyParagraphRuns(r, script->GetParagraphRuns());
    // Offsets count from the start of the first paragraph, not of the copy: with a paragraph from
    // 20 and a copy from 25, a run at 40 gets offset 20.
    const std::int32_t base = ParagraphRangeAt(std::clamp(r.start, 0, GetTextLength())).start;
    MQScriptNoteMgr& notes = GetScriptNoteMgr();
    MQAltManager& alternates = GetAltManager();
    for (const MQSPParagraphRun& run : std::as_const(GetSPParagraphDataMgr()).GetRuns()) {
        const MQRange p = run.GetRange();
        // Only runs wholly inside the copy bring their data, so the notes of a paragraph copied in
        // part stay behind.
        if (p.start < r.start || p.end > r.end || run.IsEmptyRanged())
            continue;
        const std::int32_t offset = p.start - base;
        for (const std::int32_t id : run.GetScriptNoteIds()) {
            if (const std::shared_ptr<MQScriptNote> note = notes.GetNote(id))
                script->AddNoteItem(MQSPScrapNoteScrapItem(*note, offset, p));
        }
        for (const std::int32_t id : run.GetAlts()) {
            if (const MQTelaText* alt = alternates.GetAlt(id))
                script->AddAlt(offset, *alt);
        }
        if (run.GetUserData() && !run.GetUserData()->IsEmpty())
            script->AddUserDataItem(offset, p, *run.GetUserData());
    }
}

// Maps the style sheet numbers used in the scrap to those of the target's elements, matched by
// name without regard to case. The caller must have checked that the scrap has content. A sheet
// that is 0 or belongs to no element of the scrap gets no entry, and AfterScrapPaste deals with
// it.
void MQSPText::MapScrapStyles(const MQSPScrapText& scrap)
{
    mPasteStyleMap.clear();
    const MQTelaText* content = scrap.GetContent();
    MQElementList& table = mScript->GetElements();
    for (std::int32_t q = 0; q >= 0 && q < content->GetTextLength();) {
        const std::int32_t sheet = ParagraphSheetAt(*content, q);
        const std::int32_t next = content->ParagraphRangeAt(q).end;
        q = next > q ? next : -1;
        if (sheet == 0 || mPasteStyleMap.contains(sheet))
            continue;
        const auto& scrapElements = scrap.GetElements();
        const auto source = std::find_if(scrapElements.begin(), scrapElements.end(),
                                         [sheet](const MQElement& e) { return ParagraphSheetOf(e) == sheet; });
        if (source == scrapElements.end())
            continue;
        const auto& items = table.GetItems();
        auto target = std::find_if(items.begin(), items.end(), [&](const MQElement& e) {
            return EqualsIgnoringCase(e.GetName(), source->GetName());
        });
        if (target == items.end()) {
            // The target lacks the element: a copy joins its table and text.
            MQElement added = *source;
            // The id came with the scrap's element, so it is cleared before the copy joins the
            // table. The new number is read from the table's own entry after ApplyToAllElements,
            // through a fresh iterator, not one from before the append.
            added.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
            table.Append(added);
            mScript->ApplyToAllElements(true);
            target = std::prev(table.GetItems().end());
        }
        mPasteStyleMap[sheet] = ParagraphSheetOf(*target);
        if (!mPasteStyleMap.contains(sheet))
            throw MQAssert(2349, kAssertSource);
    }
}

// Runs before the insertion and may change both the scrap's content and the target text. PasteInto
// may move p, so the base class gets p and not the offset passed in. A scrap of another kind or
// without content goes straight to the base class.
std::int32_t MQSPText::AdjustScrapForPaste(MQTelaScrapText& scrap, std::int32_t offset)
{
    auto* script = dynamic_cast<MQSPScrapText*>(&scrap);
    MQTelaText* content = scrap.GetContent();
    if (!script || !content)
        return MQTelaText::AdjustScrapForPaste(scrap, offset);
    std::int32_t p = offset;
    try {
        const std::int32_t contentLength = content->GetTextLength();
        // Noted now because the content may lose its closing return further down, and
        // PlaceCaretAfterPastedReturn still has to know of it.
        mPasteEndsWithReturn = contentLength > 0 && content->CharAt(contentLength - 1) == '\r';
        mPasteReturnMoved = false;
        MapScrapStyles(*script);
        // The target paragraph's notes go with the first pasted paragraph
        // of a passage of several; they are only listed here, and leave
        // their paragraph once the text is in.
        mPasteMovedNotes.clear();
        const MQSPParagraphRun* run =
            GetSPParagraphDataMgr().FindRun(MQTextPosition(std::clamp(p, 0, GetTextLength())));
        const bool severalParagraphs = content->ParagraphRangeAt(0).end < content->GetTextLength();
        if (run && severalParagraphs) {
            for (const std::int32_t id : run->GetScriptNoteIds()) {
                if (const std::shared_ptr<MQScriptNote> note = GetScriptNoteMgr().GetNote(id))
                    mPasteMovedNotes.emplace_back(*note, 0, run->GetRange());
            }
        }
        // With no style mapped this preparation is skipped, and as mPasteQuiet stays empty,
        // AfterScrapPaste posts nothing.
        if (!mPasteStyleMap.empty()) {
            // Whatever ends the paste gives the centre its state back.
            mPasteQuiet.emplace(true);
            if (!mPasteStyleMap.contains(ParagraphSheetAt(*content, 0)))
                throw MQAssert(2080, kAssertSource);
            const MQRange target = ParagraphRangeAt(std::clamp(p, 0, GetTextLength()));
            const std::int32_t targetLength = target.end - target.start;
            const bool targetEmpty = targetLength == 0 || (targetLength == 1 && CharAt(target.start) == '\r');
            // Speech on either side of the paste, or a speaker to bring,
            // asks for the script's own preparation; other partial copies
            // go in place.
            const std::int32_t targetType = GetElementTypeAt(MQRangeSpec(std::clamp(p, 0, GetTextLength())));
            const bool speech = IsSpeechPart(targetType)
                                || IsSpeechPart(script->FirstContentType()) || !script->GetSpeaker().empty()
                                || (!scrap.EndsAtParagraphEnd()
                                    && script->LastContentType() == MQElement::kDialogueType);
            // An empty target needs PasteInto only when the copy brings a speaker and does not
            // begin with a cue of its own.
            if (targetEmpty && !script->GetSpeaker().empty()
                && script->FirstContentType() != MQElement::kCharacterType) {
                p = scrap.PasteInto(*this, p);
            } else if (!targetEmpty) {
                if ((scrap.StartsAtParagraphStart() && scrap.EndsAtParagraphEnd()) || speech) {
                    p = scrap.PasteInto(*this, p);
                } else if (scrap.EndsWithReturn() && content->GetTextLength() > 1) {
                    // The closing return goes into the target first and leaves the content, which
                    // then lands in front of it: for "end" pasted at 10, the return goes in at 10
                    // and the three letters push it to 13. A lone return stays in the content,
                    // since removing it would leave nothing to paste.
                    InsertTextAt(MQString("\r"), MQRangeSpec(p), false, 0);
                    content->DeleteRanges(MQRangeSpec(content->GetTextLength() - 1, content->GetTextLength()));
                    mPasteReturnMoved = true;
                }
            }
        }
        return MQTelaText::AdjustScrapForPaste(scrap, p);
    } catch (...) {
        // The paste state must not outlive a failed preparation, above all the quiet centre. The
        // caller still gets the exception.
        EndPaste();
        throw;
    }
}

// Runs once the content is in the text at offset. Elements are applied and the caret is set while
// the centre is quiet; then the changes are posted, and notes, runs, user data and alternates are
// attached.
void MQSPText::AfterScrapPaste(MQTelaScrapText& scrap, std::int32_t offset)
{
    auto* script = dynamic_cast<MQSPScrapText*>(&scrap);
    const MQTelaText* content = scrap.GetContent();
    if (!script || !content) {
        EndPaste();
        return;
    }
    const std::int32_t length = content->GetTextLength();
    // Each pasted paragraph takes the target's element of its own element's
    // name; one reaching outside the pasted text keeps the target's.
    const std::int32_t outsideSheet = ParagraphSheetAt(*this, offset);
    // q walks the content and m the text in step, which relies on the content lying unbroken from
    // offset on. The lower bound of 1 gives empty content one turn as well.
    for (std::int32_t q = 0, m = offset; q >= 0 && q < std::max(1, length - 1);) {
        const MQRange target = ParagraphRangeAt(std::clamp(m, 0, GetTextLength()));
        // The extra 1 allows for a closing return that is not part of the content. With offset 10
        // and length 3, a paragraph 10..14 is inside and takes the pasted element, while 10..20 is
        // outside.
        const bool outside = target.start < offset || target.end > offset + length + 1;
        const std::int32_t sheet = outside ? outsideSheet : ParagraphSheetAt(*content, q);
        const MQElement* element = nullptr;
        if (sheet == 0) {
            element = FindElementByType(GetElementVector(), MQElement::kGeneralType);
        } else {
            const auto mapped = mPasteStyleMap.find(sheet);
            const std::int32_t wanted = mapped == mPasteStyleMap.end() ? sheet : mapped->second;
            const auto& items = GetElementVector();
            const auto it = std::find_if(items.begin(), items.end(),
                                         [wanted](const MQElement& e) { return ParagraphSheetOf(e) == wanted; });
            element = it != items.end() ? &*it : mScript->GetElements().GetFallbackElement();
        }
        if (element)
            mScript->ApplyElement(*element, MQRangeSpec(m), true, true);
        const std::int32_t next = content->ParagraphRangeAt(q).end;
        if (next <= q)
            break;
        m += next - q;
        q = next;
    }
    PlaceCaretAfterPastedReturn(*content, offset);

    MQSPParagraphDataMgr& paragraphs = GetSPParagraphDataMgr();
    // Data pasted into the middle of a paragraph belongs to that paragraph's run, so offsets count
    // from the run's start; without a run they count from the paste point.
    const std::int32_t anchor = [&] {
        const MQSPParagraphRun* run = paragraphs.FindRun(MQTextPosition(offset));
        return run ? run->GetRange().start : offset;
    }();
    // Read before the reset empties it. The posts come after the reset, when the centre has its
    // state back.
    const bool posting = mPasteQuiet.has_value();
    mPasteQuiet.reset();
    if (posting) {
        MQNotificationCenter& center = MQNotificationCenter::GetInstance();
        center.PostNotification(MQNotificationNames::kTextChanged, static_cast<MQTextInterface*>(this));
        center.PostNotification(MQNotificationNames::kCheckMaxScrollChanged, static_cast<MQTextInterface*>(this));
        center.PostNotification(kMQElementChangedNotification, mScript);
        center.PostNotification(MQNotificationNames::kFontChanged);
        center.PostNotification(kMQScriptChangedNotification, mScript);
        center.PostNotification(MQNotificationNames::kSelectionChanged, static_cast<MQTextInterface*>(this));
    }

    {
        // The insertion went through: the target paragraph's notes move.
        MQScriptNoteMgr& notes = GetScriptNoteMgr();
        std::vector<MQSPScrapNoteScrapItem> items = mPasteMovedNotes;
        // Each id leaves the runs before its note is deleted, so no run is left listing a deleted
        // note. The note is pasted anew below, under the id PasteNote returns.
        for (const MQSPScrapNoteScrapItem& moved : mPasteMovedNotes) {
            if (const std::shared_ptr<MQScriptNote> note = notes.GetNote(moved.GetNote().GetID())) {
                for (MQSPParagraphRun& run : paragraphs.GetRuns()) {
                    std::vector<std::int32_t> ids = run.GetScriptNoteIds();
                    if (std::erase(ids, note->GetID()) > 0)
                        run.SetScriptNoteIds(ids);
                }
                notes.DeleteNote(*note);
            }
        }
        items.insert(items.end(), script->GetNoteItems().begin(), script->GetNoteItems().end());
        for (const MQSPScrapNoteScrapItem& item : items) {
            const std::int32_t itemOffset = item.GetParagraphOffset();
            // Offset 12 with an anchor of 30 gives 42. For a negative offset the item's own
            // paragraph range supplies the position, and the clamp keeps it within the text.
            const std::int32_t at = itemOffset == 0 ? anchor
                                    : itemOffset > 0 ? anchor + itemOffset
                                                     : item.GetParagraphRange().start;
            const std::int32_t clamped = std::clamp(at, 0, GetTextLength());
            const std::int32_t id = notes.PasteNote(item.GetNote(), MQScriptNote::Now(), clamped, ParagraphRangeAt(clamped));
            MQSPParagraphRun* run = paragraphs.FindRun(MQTextPosition(clamped));
            if (!run) {
                run = paragraphs.AddRunAt(MQTextPosition(clamped));
                run->SetRange(ParagraphRangeAt(clamped));
            }
            if (!ContainsId(run->GetScriptNoteIds(), id))
                run->AddScriptNoteId(id);
        }
    }

    // Run ranges were counted from the copy's start, so they are placed from offset; user data was
    // counted from a paragraph's start and is placed from anchor.
    script->RestoreParagraphRuns(offset, *this);
    script->RestoreUserData(anchor, *this);

    {
        MQAltManager& alternates = GetAltManager();
        for (const MQSPScrapText::Alternate& alt : script->GetAlts()) {
            const std::int32_t at = std::clamp(anchor + alt.offset, 0, GetTextLength());
            // The text gets its own copy of the alternate, and the scrap keeps the one it holds. A
            // negative id means none was added, so no run may list it.
            const std::int32_t id = alternates.AddAlt(std::make_unique<MQTelaText>(*alt.text));
            if (id < 0)
                continue;
            MQSPParagraphRun* run = paragraphs.FindRun(MQTextPosition(at));
            if (!run) {
                run = paragraphs.AddRunAt(MQTextPosition(at));
                run->SetRange(ParagraphRangeAt(at));
            }
            run->AppendAltId(id);
        }
    }
    EndPaste();
}

// Paragraphs pasted with their closing return leave the caret after it,
// before what followed the paste point, as when the return went in with the
// content. The scrap may have put it into the text ahead of the content, or
// dropped it where the content ran on in a paragraph of the target (the
// caret then stays at the content's end).
void MQSPText::PlaceCaretAfterPastedReturn(const MQTelaText& content, std::int32_t offset)
{
    const std::int32_t length = content.GetTextLength();
    const std::int32_t end = offset + length;
    const MQRange caret = SelectionRange();
    if (!mPasteEndsWithReturn || (length > 0 && content.CharAt(length - 1) == '\r') || caret.start != end
        || caret.end != end || end >= GetTextLength() || CharAt(end) != '\r')
        return;
    // The last pasted paragraph stands on its own: nothing ran into it.
    const std::int32_t lastStart = offset + (length > 0 ? content.ParagraphRangeAt(length - 1).start : 0);
    // With content at 10..13 and the return at 13, the caret goes to 14. If the return was not
    // moved ahead, the paragraph there must begin where the content's last one does; had the
    // content run on in a paragraph from 4, the caret would stay at 13.
    if (mPasteReturnMoved || ParagraphRangeAt(end).start == lastStart)
        SetSelectionRange(MQRangeSpec(end + 1), 0);
}

void MQSPText::ScrapPasteFailed(MQTelaScrapText&)
{
    EndPaste();
}

// Drops what one paste carried between its halves, so that none of it reaches the next. A second
// call in a row changes nothing more, so an error path may call it again.
void MQSPText::EndPaste()
{
    mPasteStyleMap.clear();
    mPasteMovedNotes.clear();
    mPasteQuiet.reset();
    mPasteEndsWithReturn = false;
    mPasteReturnMoved = false;
}
