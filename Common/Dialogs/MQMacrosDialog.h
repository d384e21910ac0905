// The macros dialog's model: a working copy of a script's macros, their
// row labels ("Opt-1: Title" .. "Opt-Shift-0: Title"), the element names
// the pop-ups show and store, and the fixed key codes of a full set.
#pragma once

#include "Common/ScriptDocuments/MQMacroObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSPText;

class MQMacrosDialog {
public:
    // What a macro without an element or transition stores.
    static constexpr const char* kNoElement = "None";
    // A full set: Opt-1 .. Opt-0 and Opt-Shift-1 .. Opt-Shift-0.
    static constexpr std::size_t kFullSet = 20;

    explicit MQMacrosDialog(MQSPText& text);
    virtual ~MQMacrosDialog();

    MQSPText& GetText() const { return mText; }
    // The working copy anew from the script.
    void LoadMacros();
    MQMacroList& GetMacroList() { return mMacros; }
    const MQMacroList& GetMacroList() const { return mMacros; }

    // "Opt-" or "Opt-Shift-", the key's digit, then ": " and the title, or
    // ":" alone for an empty one.
    static std::string GetRowLabel(std::int32_t row, const std::string& title);
    // The display names of the script's elements, in table order.
    std::vector<std::string> GetElementTitles() const;
    // The title a pop-up shows for a stored element name: its display name
    // when the script has the element, else the name itself.
    std::string GetElementTitle(const std::string& stored) const;
    // What a pop-up item stores: item 0 "None", else the name of the
    // element with that display name (the title itself when none has it).
    std::string GetStoredElement(std::int32_t item, const std::string& title) const;

    // A set of exactly twenty gets its fixed key codes: "011" and the
    // digit for the first ten, "111" and the digit for the next; other
    // lengths keep theirs.
    static void AssignKeyCodes(MQMacroList& macros);
    // The working copy, keyed, becomes the script's macros.
    void Apply();

private:
    MQSPText& mText;
    MQMacroList mMacros;
};
