// The finders of the go-to page beside the paragraph data finder: pages,
// scenes, paragraphs of an element, revision marks and ScriptNotes. Each
// does nothing when the pane shows no text of the kind it needs.
#pragma once

#include "Common/ScriptDocuments/MQFinder.h"

#include "TelaText/Common/MQTelaFindReplace.h"

#include <cstdint>
#include <functional>
#include <string>

class MQMultiPageText;
class MQSPText;

// Pages by label. Go to the page the selection is on does nothing; a label
// that names no page is told and nothing moves.
class MQPageFinder : public MQFinder {
public:
    void FindByName(const std::string& label, MQFinderDisplay* display) override;
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& text = std::string()) override;

    // The page index the pane looks at: the selection's when it is in
    // view, else the one in the middle of the view.
    static std::int32_t GetCurrentPageIndex(MQMultiPageText& text);
};

// Scene headings by scene number; an unknown number does nothing.
class MQSceneFinder : public MQFinder {
public:
    void FindByName(const std::string& number, MQFinderDisplay* display) override;
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& text = std::string()) override;
};

// Paragraphs of the element with that displayed name, in turn.
class MQParagraphFinder : public MQFinder {
public:
    MQParagraphFinder();
    void FindByName(const std::string&, MQFinderDisplay*) override {}
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& element = std::string()) override;
    // The starts-with search of the go-to page, over the pane's text.
    MQTelaFindReplace& GetFindReplace() { return mFindReplace; }
    void SetTarget(MQFinderDisplay* display) { mTarget = display; }

private:
    MQFinderDisplay* mTarget = nullptr;
    MQTelaFindReplace mFindReplace;
};

// Marks of the named revision set (the active one for no name).
class MQRevisionFinder : public MQFinder {
public:
    void FindByName(const std::string&, MQFinderDisplay*) override {}
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& revision = std::string()) override;
};

// Paragraphs that carry ScriptNotes: the first after the selection (the
// last before it), whose first note goes to the navigator's note table.
class MQScriptNoteFinder : public MQFinder {
public:
    using NoteShown = std::function<void(std::int32_t noteID)>;

    void FindByName(const std::string&, MQFinderDisplay*) override {}
    void GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& text = std::string()) override;
    // The navigator's ScriptNote table; none until it is there.
    static void SetNoteShown(NoteShown shown);
};

// The common end of a jump: the pane becomes active, the range is selected
// and drawn, and the selection is scrolled into view.
void MQShowFoundRange(MQFinderDisplay& display, const MQRange& range);
