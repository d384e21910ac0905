// Character highlighting: which speaking characters' speeches the script
// view paints, and in which colour. The dialog edits the rows of the
// script's speaking characters; OK replaces the script text's list by them
// (entries of characters who no longer speak go), Cancel leaves it. A
// character seen for the first time gets an entry on the spot: off, white.
#pragma once

#include "Common/ScriptDocuments/MQSPTextData.h"

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

class MQScript;

using MQCharacterHighlightList = std::vector<MQCharacterHighlight>;

// A copy of the first entry of the name ignoring case; one made (off,
// white) and appended when there is none.
MQCharacterHighlight GetCharacterHighlight(MQCharacterHighlightList& list, const std::string& name);
void AddCharacterHighlight(MQCharacterHighlightList& list, const std::string& name, bool visible,
                           const MQColor& color);

class MQHighlightCharactersDlg {
public:
    // The rows: the script's speaking characters by name, each with its
    // entry of the script text's list (made there when missing).
    explicit MQHighlightCharactersDlg(MQScript& script);
    virtual ~MQHighlightCharactersDlg();
    virtual void Run() {}

    const MQCharacterHighlightList& GetRows() const { return mRows; }
    std::int32_t FindRowWithName(const std::string& name) const;
    // On exactly when there are rows and every one is visible.
    bool IsShowAll() const;
    bool IsDirty() const { return mDirty; }

    void ToggleRow(std::int32_t row);
    void ShowAll(bool visible);
    // A colour other than the row's own sets it and ticks the row; false
    // (nothing changed, not dirty) for the row's own colour.
    bool ChooseColor(std::int32_t row, const MQColor& color);

    // When something changed: the rows become the script text's list and
    // "Text Changed" goes out.
    void Confirm();
    MQScript& GetScript() const { return mScript; }

private:
    bool InRange(std::int32_t row) const { return row >= 0 && row < static_cast<std::int32_t>(mRows.size()); }

    MQScript& mScript;
    MQCharacterHighlightList mRows;
    bool mDirty = false;
};

class MQHighlightCharactersDlgFactory : public MQAbstractSingleton<MQHighlightCharactersDlgFactory> {
public:
    ~MQHighlightCharactersDlgFactory() override;
    virtual void Run(MQScript& script) = 0;
};
