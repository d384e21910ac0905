// The Elements dialog's logic: a working copy of a script's element table
// with its rules (the seven fixed elements, unique names and shortcuts, the
// indent bounds, what a deletion leaves), driving the window through its
// display operations. Nothing reaches the script before OK.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"

#include <cstdint>
#include <string>
#include <vector>

class MQFileSpec;
class MQSPDocument;

class MQElementsDialog {
public:
    // Positions 0 to 6 are the fixed elements; later ones are free.
    static constexpr std::int32_t kFixedCount = 7;
    static constexpr std::int32_t kMaxSpaceBefore = 30;
    // Inches: the gap a left indent step keeps, and the gap a right indent
    // step must exceed.
    static constexpr double kLeftGap = 1.0;
    static constexpr double kRightGap = 0.875;

    explicit MQElementsDialog(const std::vector<MQElement>& elements);
    MQElementsDialog(const MQElementsDialog&) = delete;
    MQElementsDialog& operator=(const MQElementsDialog&) = delete;
    virtual ~MQElementsDialog();

    // Shows every value of the selected element.
    virtual void Refresh();

    // ---- Display operations; the base shows nothing.
    virtual void RejectInput(const std::string& /*text*/) {}
    virtual void PopulateElementsList() {}
    virtual void EnableElementName(bool) {}
    virtual void FocusElementName() {}
    virtual void EnableDeleteButton(bool) {}
    virtual void ShowElementName(const std::string&) {}
    virtual std::string GetElementNameText() { return {}; }
    virtual void SelectElement(std::int32_t) {}
    virtual std::int32_t GetSelectedElement() { return 0; }
    virtual void LoadPaginatePopup() {}
    virtual void LoadElementPopup() {}
    virtual void EnablePaginateAsPopup(bool) {}
    virtual void ShowPaginateAs(const std::string&) {}
    virtual void ShowShortcut(const std::string&) {}
    virtual void ShowNextElement(const std::string&) {}
    virtual void ShowStartNewPage(bool) {}
    virtual void ShowFont(const std::string&) {}
    virtual void ShowLeftIndent(const std::string&) {}
    virtual void ShowLeftIndentStepper(double) {}
    virtual void ShowRightIndent(const std::string&) {}
    virtual void ShowRightIndentStepper(double) {}
    virtual void ShowSpaceBefore(std::int32_t) {}
    virtual void ShowAlignment(std::int32_t) {}
    virtual void ShowSpacing(std::int32_t) {}

    // ---- What the window's controls call.
    void Start();
    // False when the text names another element (the writer was told).
    bool OnNameChanged();
    void OnShortcutChanged(const std::string& text);
    void OnNewPage(bool on);
    void OnPaginateAs(const std::string& name);
    void OnNextElement(const std::string& name);
    void OnSetFont();
    void OnApplyFontToAll();
    // True when the step was refused.
    bool OnLeftIndent(double inches);
    bool OnRightIndent(double inches);
    void OnAlignment(std::int32_t index);
    void OnSpacing(std::int32_t index);
    void OnSpaceBefore(std::int32_t value);
    // Digits only, at most 30; empty passes.
    static bool IsSpaceBeforeText(const std::string& text);
    void ShowSpaceBeforeError();
    void NewElement();
    void DeleteElement();
    // Replaces the working copy by the elements of a script or template
    // file; a file that is missing changes nothing, one that cannot be read
    // throws (an MQFileException) and changes nothing either.
    void ApplyElementsFromFile(const MQFileSpec& file);

    const MQElementList& GetElements() const { return mElements; }
    MQElementList& GetWorkingCopy() { return mElements; }

    // The base, or the base, a blank and one more than the largest number
    // after the base in the names.
    static std::string MakeUniqueName(const std::string& base, const std::vector<MQElement>& elements);
    // The first one-character text from "0" on that no element uses.
    static std::string FirstFreeShortcut(const std::vector<MQElement>& elements);
    static std::int32_t SpacingIndex(std::int32_t spacing);
    static std::int32_t SpacingForIndex(std::int32_t index);

    // OK: the script takes the working copy, every element's format is
    // applied to its paragraphs, the text is redrawn and the document
    // marked modified. No undo record.
    void ApplyTo(MQSPDocument& document) const;

private:
    MQElement* Selected();
    void ShowBehaviour();

    MQElementList mElements;
};
