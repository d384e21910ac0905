// The document commands' enabled states for scripts and plain texts.
#include "Common/Shell/MQDocumentCommandRules.h"

#include <gtest/gtest.h>

namespace {

using MQDocumentCommandRules::Answer;
using MQDocumentCommandRules::ScriptFacts;

TEST(DocumentCommandRules, Scripts)
{
    // Default facts describe an empty script. A length of 1 is the smallest that is not empty, and
    // so the exact point at which the reports become available. The other three copy typed and
    // change one fact each, so a different answer can only come from that fact.
    ScriptFacts empty;
    ScriptFacts typed;
    typed.textLength = 1;
    ScriptFacts secure = typed;
    secure.secure = true;
    ScriptFacts locked = typed;
    locked.hasLockedPages = true;
    ScriptFacts split = typed;
    split.windowSplit = true;
    struct Case {
        const char* name;
        MQCommandID tag;
        ScriptFacts facts;
        Answer answer;
    };
    // kNotHandled differs from kDisable: it makes no statement about the command. Report numbers
    // are not a closed range: 2600, 2603 and 2607 follow the text length, while 2606 between them
    // is not handled. Alternates (2702) stay enabled even in an empty script.
    const Case cases[] = {
        {"a report of an empty script", 2600, empty, Answer::kDisable},
        {"the last report of an empty script", 2607, empty, Answer::kDisable},
        {"1415 in an empty script", 1415, empty, Answer::kDisable},
        {"a report after one character", 2603, typed, Answer::kEnable},
        {"1415 after one character", 1415, typed, Answer::kEnable},
        {"2606 is no report", 2606, typed, Answer::kNotHandled},
        {"1304 in a secure script", 1304, secure, Answer::kDisable},
        {"1313 in a secure script", 1313, secure, Answer::kDisable},
        {"1313 otherwise", 1313, typed, Answer::kEnable},
        {"edit locked page number without locked pages", 2505, typed, Answer::kDisable},
        {"add locked page with locked pages", 2506, locked, Answer::kEnable},
        {"7501 while one pane shows", 7501, typed, Answer::kEnable},
        {"7501 while split", 7501, split, Answer::kDisable},
        {"alternates", 2702, empty, Answer::kEnable},
        {"revert", 7, typed, Answer::kByCommand},
        {"page layout", 1205, typed, Answer::kByCommand},
        {"save", 5, typed, Answer::kNotHandled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQDocumentCommandRules::ForScript(c.tag, c.facts), c.answer);
    }
}

// A plain text has just one fact, whether it is secure. Commands that apply to scripts, such as
// reports, locked pages and the split, are answered with kDisable and not kNotHandled, while 2606
// stays unhandled as it does for scripts.
TEST(DocumentCommandRules, PlainTexts)
{
    struct Case {
        const char* name;
        MQCommandID tag;
        bool secure;
        Answer answer;
    };
    const Case cases[] = {
        {"print", 9, false, Answer::kEnable},
        {"undo", 11, false, Answer::kByCommand},
        {"1301 in a secure text", 1301, true, Answer::kDisable},
        {"1313 otherwise", 1313, false, Answer::kEnable},
        {"the split commands", 7500, false, Answer::kDisable},
        {"7501", 7501, false, Answer::kDisable},
        {"7502", 7502, false, Answer::kDisable},
        {"a report", 2607, false, Answer::kDisable},
        {"script compare", 1452, false, Answer::kDisable},
        {"locked pages", 2503, false, Answer::kDisable},
        {"something else", 2606, false, Answer::kNotHandled},
    };
    // The trace adds the row's name to a failure, since all rows share one expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQDocumentCommandRules::ForText(c.tag, c.secure), c.answer);
    }
}

} // namespace
