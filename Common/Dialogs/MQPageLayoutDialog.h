// The page layout dialog's logic: what its three tabs read from a
// document's text and write back on OK. The margins tab reads its values
// from the platform's controls through MQDocumentMarginsPage.
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQMultiPageText;
class MQTelaDocument;

class MQDocumentMarginsPage {
public:
    // The text is not owned.
    explicit MQDocumentMarginsPage(MQMultiPageText& text) : mText(text) {}
    MQDocumentMarginsPage(const MQDocumentMarginsPage&) = delete;
    MQDocumentMarginsPage& operator=(const MQDocumentMarginsPage&) = delete;
    virtual ~MQDocumentMarginsPage();

    // Whole points.
    virtual std::int32_t GetTopMargin() = 0;
    virtual std::int32_t GetBottomMargin() = 0;
    virtual std::int32_t GetHeaderMargin() = 0;
    virtual std::int32_t GetFooterMargin() = 0;
    // Empty when none is chosen.
    virtual std::string GetPaperName() = 0;

    // Stores the four margins and the paper, tells of the page size (also
    // when nothing changed), lays the text out again and checks the header
    // and footer margins against the default printer's printable area.
    void Save();

    MQMultiPageText& GetText() const { return mText; }

private:
    MQMultiPageText& mText;
};

// The options tab's values.
struct MQDocOptionsDataTransfer {
    bool smartQuotes = false;
    // The document leading (-1 very tight .. 2 loose) plus one: the pop-up's
    // item.
    std::int32_t leadingIndex = 2;
    // Only a script breaks dialogue and action at sentences.
    bool breakAvailable = false;
    bool breakDialogueAndAction = false;
    MQMultiPageText* text = nullptr;

    void Load(MQMultiPageText& from);
    // Writes into the text it was loaded from. A new leading lays a script
    // out again with its dual dialogues whole; the same leading does not.
    void Save() const;
};

struct MQPageColors {
    MQColor background;
    MQColor text;
    MQColor invisibles;

    static MQPageColors Load(const MQMultiPageText& from);
    // Background, text, then invisibles, through the text's setters.
    void Save(MQMultiPageText& to) const;
};

// The text whose pages the document lays out: a script's own text, not its
// title page. Null for none.
MQMultiPageText* PageLayoutTextOf(MQTelaDocument& document);

// OK of the page layout sheet: margins, colours, options in one change
// batch, the document marked changed and the front text display redrawn.
// No undo record: page settings are not edits of the text.
void ApplyPageLayout(MQTelaDocument& document, MQDocumentMarginsPage& margins, const MQPageColors& colors,
                     const MQDocOptionsDataTransfer& options);
