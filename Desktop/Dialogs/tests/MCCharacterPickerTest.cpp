// The character picker and the pencil of edited rows: the front script's
// cast by name, Cancel answering nothing, no script or no cast, and which
// texts show the pencil.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCCharacterPicker.h"
#include "Desktop/Dialogs/MCEditTransformer.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Editor/MQDisplayMgr.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace dialogstest {
namespace {

// Only the front document matters to the picker.
class PickerDisplays : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return nullptr; }
    MQTextDisplay* GetActiveTextDisplay() const override { return nullptr; }
    // Handing back the fixture's choice lets one test switch between a script and none by changing
    // the pointer.
    MQTelaDocument* GetFrontDocument() const override { return document; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return document != nullptr; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return nullptr; }
    void Subscribe(MQNotificationCenter&) override {}

    // Not owned. Null stands for no script in front.
    MQTelaDocument* document = nullptr;
};

// Replaces the display manager for the length of a test, so that the picker finds the test's
// script as the front document without a real window.
class CharacterPickerTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        auto made = std::make_unique<PickerDisplays>();
        displays = made.get();
        displays->document = core;
        // Takes ownership of the installed manager, which must happen before SetInstance puts the
        // stub in its place. TearDown gives it back.
        mSaved = MQDisplayMgr::TakeInstance();
        MQDisplayMgr::SetInstance(std::move(made));
    }
    void TearDown() override
    {
        MQDisplayMgr::SetInstance(std::move(mSaved));
        DialogsTest::TearDown();
    }
    // Picks with the window answered by the function.
    std::string Pick(const std::function<void(MCCharacterPicker&)>& answer, int* seen = nullptr)
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* picker = dynamic_cast<MCCharacterPicker*>(&dialog);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->windowTitle(), "Show Character");
            answer(*picker);
        }});
        const std::string chosen = MQCharacterPickerDlgFactory::Pick("Show Character");
        // The count tells two empty answers apart: a picker that was cancelled and a picker that
        // never appeared.
        if (seen != nullptr)
            *seen = answers.GetSeen();
        return chosen;
    }
    static QStringList Items(const MCCharacterPicker& picker)
    {
        QStringList items;
        for (int i = 0; i < picker.castListPopUpButton()->count(); ++i)
            items << picker.castListPopUpButton()->itemText(i);
        return items;
    }

    PickerDisplays* displays = nullptr;

private:
    std::unique_ptr<MQDisplayMgr> mSaved;
};

TEST_F(CharacterPickerTest, TheCastIsOfferedByNameAndOnlyOkAnswersIt)
{
    // BOB speaks before ALICE, so a list in order of appearance would fail where a list by name
    // passes.
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Character", "BOB"}, {"Dialogue", "First."},
            {"Character", "ALICE"}, {"Dialogue", "Second."}});
    const struct {
        const char* select; // null: as offered
        bool ok;
        const char* chosen;
    } cases[] = {{nullptr, true, "ALICE"}, {"BOB", true, "BOB"}, {"BOB", false, ""}, {nullptr, false, ""}};
    // With no selection made, OK answers row 0, which is ALICE. With BOB selected and then Cancel,
    // the choice is dropped and the answer is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.select ? c.select : "-") + (c.ok ? " OK" : " Cancel"));
        int seen = 0;
        const std::string chosen = Pick(
            [&](MCCharacterPicker& picker) {
                EXPECT_EQ(Items(picker), (QStringList{"ALICE", "BOB"}));
                EXPECT_EQ(picker.castListPopUpButton()->currentIndex(), 0);
                if (c.select != nullptr)
                    picker.castListPopUpButton()->setCurrentText(QString::fromLatin1(c.select));
                if (c.ok)
                    picker.okButton()->click();
                else
                    picker.cancel();
            },
            &seen);
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(CharacterPickerTest, NoCastLeavesOnlyCancelAndNoScriptShowsNothing)
{
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Empty."}});
    EXPECT_EQ(Pick([](MCCharacterPicker& picker) {
                  EXPECT_TRUE(Items(picker).isEmpty());
                  EXPECT_FALSE(picker.okButton()->isEnabled());
                  // Called directly, since the disabled button would swallow a click. With no cast
                  // OK must not end the picker: the result stays 0, and cancel() is still needed
                  // to close it.
                  picker.ok();
                  EXPECT_EQ(picker.result(), 0);
                  picker.cancel();
              }),
              "");

    // Without a front document the factory answers before any window is made. The answers object
    // has no answers and serves only to count windows.
    displays->document = nullptr;
    ScopedDialogAnswers none;
    EXPECT_EQ(MQCharacterPickerDlgFactory::Pick("Show Character"), "");
    EXPECT_EQ(none.GetSeen(), 0);
}

TEST(EditTransformerTest, OnlyATextEndingInAStarShowsThePencil)
{
    // The star must be the last character: "*2" has one but does not count, while a lone "*" does.
    // A null string and a number give no pencil either.
    const struct {
        QVariant value;
        bool pencil;
    } cases[] = {{QStringLiteral("Scene 2*"), true}, {QStringLiteral("*"), true},
                 {QStringLiteral("Scene 2"), false}, {QStringLiteral("*2"), false},
                 {QString(), false},                 {QVariant(7), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const QVariant image = MCEditTransformer::transformedValue(c.value);
        // An invalid variant stands for no picture.
        EXPECT_EQ(image.isValid(), c.pencil);
        if (c.pencil) {
            // A valid variant could still hold an empty image, which would draw nothing.
            EXPECT_FALSE(image.value<QImage>().isNull());
        }
    }
    EXPECT_FALSE(MCEditTransformer::allowsReverseTransformation());
}

TEST(EditTransformerTest, TheDelegateDrawsThePencilBesideEditedRowsOnly)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Scene 2*")));
    model.appendRow(new QStandardItem(QStringLiteral("Scene 2")));

    // initStyleOption is protected, so a subclass is needed to call it. Reading the filled option
    // shows what would be drawn without painting anything.
    class Probe : public MCEditTransformerDelegate {
    public:
        bool HasPencil(const QModelIndex& index) const
        {
            QStyleOptionViewItem option;
            initStyleOption(&option, index);
            // Both are needed: a style leaves room for the icon only when the flag is set, and the
            // flag with a null icon would show an empty gap.
            return option.features.testFlag(QStyleOptionViewItem::HasDecoration) && !option.icon.isNull();
        }
    } probe;
    EXPECT_TRUE(probe.HasPencil(model.index(0, 0)));
    EXPECT_FALSE(probe.HasPencil(model.index(1, 0)));
}

} // namespace
} // namespace dialogstest
