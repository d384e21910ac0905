// The paragraph numbers dialog's logic: how the numbers of a script's
// paragraphs are shown (left, right, where, in which font, by which scheme
// new numbers are made), and the renumbering or removal that OK runs. The
// settings are the script text's scene number manager's; Cancel gives back
// the copy taken when the dialog opened (a font chosen meanwhile included).
#pragma once

#include "Common/Framework/MQFontSpec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQSceneNumberMgr;
class MQSPDocument;

class MQParagraphNumbersDialog {
public:
    // What the controls hold when OK is pressed.
    struct Choices {
        // Renumber and remove exclude each other; both may be off.
        bool renumber = true;
        bool remove = false;
        // Index into the element table.
        std::int32_t elementIndex = 1;
        std::string startingNumber = "1";
        bool currentScene = false;
        bool existingNumbers = true;
        std::int32_t numberScheme = 0;
        bool leftDraw = true;
        bool rightDraw = true;
        double leftInches = 0.75;
        double rightInches = 7.375;
    };

    explicit MQParagraphNumbersDialog(MQSPDocument& document);
    ~MQParagraphNumbersDialog();

    // The controls' start: the renumbering options as every time, the rest
    // from the manager.
    Choices GetInitialChoices() const;
    std::vector<std::string> GetElementNames() const;
    const MQFontSpec& GetFont() const;
    std::string GetFontDescription() const;
    // Stored at once: Cancel takes it back.
    void SetFont(const MQFontSpec& font);

    // Stores the settings, then renumbers or removes as chosen.
    void Confirm(const Choices& choices);
    void Cancel();

    MQSceneNumberMgr& GetManager() const;

private:
    MQSPDocument& mDocument;
    std::unique_ptr<MQSceneNumberMgr> mSaved;
};
