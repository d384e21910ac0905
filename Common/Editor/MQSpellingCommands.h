// The commands of the spelling and thesaurus items of a text pane's context
// menu. Each acts on the finding the pane's last spelling menu was built
// for, or on the word at the caret for a synonym.
#pragma once

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandImp.h"

#include <cstdint>

class MQSpellCheckedTextPane;
class MQTextDisplay;
class MQTextInterface;

// Undo group types of the spelling commands.
inline constexpr std::int32_t kMQUndoSpellingReplace = 16;
inline constexpr std::int32_t kMQUndoDeleteRepeatedWord = 11;
inline constexpr std::int32_t kMQUndoCapitalize = 18;

class MQSpellingCommand : public MQCommandImp {
public:
    explicit MQSpellingCommand(MQTextDisplay& display);
    bool Update(const MQCommandUIObject&) override { return true; }

protected:
    MQTextDisplay& mDisplay;
    // Null when the pane has no spelling part.
    MQSpellCheckedTextPane* mPane;
    MQTextInterface* mText;
};

class MQSpellingSuggestionCommand : public MQSpellingCommand {
public:
    MQSpellingSuggestionCommand(MQTextDisplay& display, std::int32_t number)
        : MQSpellingCommand(display), mNumber(number)
    {
    }
    // False when the guesses changed and there is no such guess.
    bool Execute() override;

private:
    std::int32_t mNumber;
};

class MQLearnCommand : public MQSpellingCommand {
public:
    using MQSpellingCommand::MQSpellingCommand;
    bool Execute() override;
};

class MQIgnoreAllCommand : public MQSpellingCommand {
public:
    using MQSpellingCommand::MQSpellingCommand;
    bool Execute() override;
};

class MQIgnoreWordCommand : public MQSpellingCommand {
public:
    using MQSpellingCommand::MQSpellingCommand;
    bool Execute() override;
};

// The repeated word goes with the blank next to it, in one undo step.
class MQDeleteRepeatedWordCommand : public MQSpellingCommand {
public:
    using MQSpellingCommand::MQSpellingCommand;
    bool Execute() override;
};

class MQCapitalizeWordCommand : public MQSpellingCommand {
public:
    using MQSpellingCommand::MQSpellingCommand;
    bool Execute() override;
};

// The synonym with the index among the pane's thesaurus items replaces the
// word at the caret; what followed the word's letters stays.
class MQThesaurusSuggestionCommand : public MQSpellingCommand {
public:
    MQThesaurusSuggestionCommand(MQTextDisplay& display, std::int32_t index)
        : MQSpellingCommand(display), mIndex(index)
    {
    }
    bool Execute() override;

private:
    std::int32_t mIndex;
};

// The spelling command of the number, or an empty one: the ids 1250 to
// 1259 and 10000 to 10004 need the pane's spelling part, 1260 to 1269 do
// not.
MQCommand MakeSpellingCommand(std::int32_t commandNumber, MQTextDisplay& display);
