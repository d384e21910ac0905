// The spelling manager of a text object, with and without its text.
#include "TelaText/Common/MQSpellCheck.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Listens from construction to destruction, so a log made halfway through a test records only what
// comes after it. The pointers it keeps serve for comparison.
class InvalidationLog : public MQObserver {
public:
    InvalidationLog()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQSpellingInvalidateRangeMessage::kName));
    }
    ~InvalidationLog() override
    {
        MQNotificationCenter::GetInstance().RemoveObserverForName(this,
                                                                  MQString(MQSpellingInvalidateRangeMessage::kName));
    }
    void Notify(const MQNotification& notification) override
    {
        const auto* message = dynamic_cast<const MQSpellingInvalidateRangeMessage*>(notification.GetMessage());
        // A failed assertion leaves Notify here, before the null message would be used.
        ASSERT_NE(message, nullptr);
        ranges.push_back(message->GetRange());
        subjects.push_back(notification.GetSubject());
        managers.push_back(message->GetManager());
    }
    std::vector<MQRange> ranges;
    std::vector<MQSubject*> subjects;
    std::vector<MQSpellCheck*> managers;
};

using MQSpellCheckTest = MQTelaTextFixture;

TEST_F(MQSpellCheckTest, AManagerWithoutATextAnswersNothing)
{
    MQTelaTextSpellMgr manager(nullptr, std::make_shared<MQIgnoreUncapPolicy>());
    const MQWordBreaker::Word word = manager.NextWord(0);
    EXPECT_TRUE(word.word.empty());
    EXPECT_EQ(word.start, 0);
    EXPECT_EQ(word.end, 0);
    // The start is the largest signed 32-bit value and the end 0, so the answer cannot be taken
    // for a caret at the start of a text.
    EXPECT_EQ(manager.ResolveRange(MQDocumentRangeSpec()), (MQRange{0x7FFFFFFF, 0}));
    EXPECT_EQ(manager.GetText(), nullptr);
    EXPECT_EQ(manager.GetDocData(), nullptr);
    InvalidationLog log;
    manager.InvalidateRange(MQDocumentRangeSpec(), true);
    // Without a text, the invalidation is dropped and nobody is notified.
    EXPECT_TRUE(log.ranges.empty());
}

TEST_F(MQSpellCheckTest, AManagerWalksItsTextAndAsksForOneRecheckPerInvalidation)
{
    Fill("Teh cat sat. It purred loudly.");
    auto policy = std::make_shared<MQIgnoreUncapPolicy>();
    MQTelaTextSpellMgr manager(text.get(), policy);
    EXPECT_EQ(manager.GetText(), text.get());
    EXPECT_EQ(manager.GetDocData(), &text->GetSpellCheckDocData());
    EXPECT_EQ(manager.GetPolicy(), policy);

    // Offset 3 is the blank behind "Teh", so the walk goes on to "cat" at 4.
    const MQWordBreaker::Word word = manager.NextWord(3);
    EXPECT_EQ(word.word.str(), "cat");
    EXPECT_EQ(word.start, 4);

    MQRange sentence{};
    // Position 15 is inside the second sentence, which starts at 13, behind the blank after the
    // first full stop. The text is compared only at its beginning, so something may follow the
    // last full stop.
    const MQString second = manager.GetSentence(15, sentence);
    EXPECT_EQ(sentence.start, 13);
    EXPECT_EQ(second.str().rfind("It purred loudly.", 0), 0U);

    InvalidationLog log;
    manager.InvalidateRange(MQRangeSpec(4, 7), false);
    ASSERT_EQ(log.ranges.size(), 1U);
    EXPECT_EQ(log.ranges[0], (MQRange{4, 7}));
    // The cast goes through MQTextInterface to name the MQSubject base that is meant; pointers to
    // different bases of one object can differ in value.
    EXPECT_EQ(log.subjects[0], static_cast<MQSubject*>(static_cast<MQTextInterface*>(text.get())));
    EXPECT_EQ(log.managers[0], &manager);
}

} // namespace
