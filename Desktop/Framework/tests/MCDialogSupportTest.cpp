// Dialog support: the window-controller base, control conversions, column
// alignment, link fields and the locale service.
#include "Common/Framework/MQLocale.h"
#include "Desktop/Framework/HyperLinkTextField.h"
#include "Desktop/Framework/MCControlExtensions.h"
#include "Desktop/Framework/MCLocale.h"
#include "Desktop/Framework/MCTableViewDelegate.h"
#include "Desktop/Framework/MCWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <stdexcept>

namespace {

// Counts calls of the protected hook that a window controller gets when its window becomes key, so
// a test can see them from outside.
class CountingController : public MCWindowController {
public:
    int becameKey = 0;

protected:
    void WindowDidBecomeKey() override { ++becameKey; }
};

TEST(MCWindowControllerTest, TextFieldsOfItsWindowsShowNoContextMenu)
{
    CountingController controller;
    auto* field = new QLineEdit(&controller);
    controller.ShowWindow();
    EXPECT_EQ(field->contextMenuPolicy(), Qt::NoContextMenu);
    // The policy alone could be set without effect, so a real context menu event is sent as well,
    // and no popup may be open afterwards.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(MCWindowControllerTest, ShowingAlwaysReportsTheWindowBecameKey)
{
    CountingController controller;
    controller.ShowWindow();
    // The window is already up at the second call, yet the hook must run again: the count is 2,
    // one for each ShowWindow.
    controller.ShowWindow();
    EXPECT_EQ(controller.becameKey, 2);
    EXPECT_TRUE(controller.isVisible());
}

TEST(MCControlExtensionsTest, ControlsConvertToAndFromMacRoman)
{
    QCheckBox box;
    SetCheckBoxState(box, true);
    EXPECT_TRUE(CheckBoxState(box));
    SetCheckBoxState(box, false);
    EXPECT_FALSE(CheckBoxState(box));
    // Byte 8F is "è" in Mac Roman, so the title must reach Qt as that one character and come back
    // as the same byte. Reading the bytes as UTF-8 would fail on it.
    SetStdStringTitle(box, "Na\x8Fve");
    EXPECT_EQ(box.text(), QString::fromUtf8("Naève"));
    EXPECT_EQ(StdStringValue(box), "Na\x8Fve");

    QLineEdit field;
    SetStdStringValue(field, "Scene 1");
    EXPECT_EQ(field.text(), "Scene 1");
    field.setText(QString::fromUtf8("\u4e2d"));
    // A character outside Mac Roman comes back as a question mark rather than being dropped; a
    // widget with no text to give yields an empty string.
    EXPECT_EQ(StdStringValue(field), "?");
    QWidget plain;
    EXPECT_EQ(StdStringValue(plain), "");
}

TEST(MCTableViewDelegateTest, ColumnsAlignByTheirHeaderTitle)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"Scene", "Pages", "Flag"});
    model.setItem(0, 0, new QStandardItem("Int. House"));
    model.setItem(0, 1, new QStandardItem("2 3/8"));
    auto* image = new QStandardItem;
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    image->setData(pixmap, Qt::DecorationRole);
    model.setItem(0, 2, image);

    // initStyleOption is protected in the Qt delegate, so a subclass is needed to see the option a
    // cell would be painted with.
    struct Probe : MCTableViewDelegate {
        QStyleOptionViewItem Option(const QModelIndex& index) const
        {
            QStyleOptionViewItem option;
            initStyleOption(&option, index);
            return option;
        }
    } delegate;
    // Alignment is stored by header title, not by column number: 1 centres and 2 aligns right. A
    // title that was not set, such as "Scene", reads as 0, which is left.
    delegate.SetAlignment(2, "Pages");
    delegate.SetAlignment(1, "Flag");
    EXPECT_EQ(delegate.GetAlignment("Scene"), 0);
    EXPECT_EQ(delegate.Option(model.index(0, 0)).displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(delegate.Option(model.index(0, 1)).displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(delegate.Option(model.index(0, 2)).decorationAlignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Text and images read the same number differently: 3 justifies text but centres an image,
    // which cannot be justified. An unknown value such as 9 leaves text at the left.
    EXPECT_EQ(MCTableViewDelegate::TextAlignment(3), Qt::AlignJustify);
    EXPECT_EQ(MCTableViewDelegate::TextAlignment(9), Qt::AlignLeft);
    EXPECT_EQ(MCTableViewDelegate::ImageAlignment(2), Qt::AlignRight);
    EXPECT_EQ(MCTableViewDelegate::ImageAlignment(3), Qt::AlignHCenter);
}

TEST(HyperLinkTextFieldTest, AClickRunsTheActionAndTheCursorIsAPointingHand)
{
    HyperLinkTextField field;
    field.setText("<a href=\"https://example.invalid/\">Support</a>");
    EXPECT_EQ(field.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(field.openExternalLinks());
    int clicks = 0;
    field.SetAction([&] { ++clicks; });
    // Setting an action switches off opening links in the browser, so that a click runs the action
    // alone.
    EXPECT_FALSE(field.openExternalLinks());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press by itself is enough to run the action; no release is sent.
    QApplication::sendEvent(&field, &press);
    EXPECT_EQ(clicks, 1);
}

TEST(MCLocaleTest, DisplayNamesAndCodes)
{
    MCLocale locale;
    EXPECT_EQ(locale.GetDisplayNameForCountryCode("en"), MQString("English (United States)"));
    EXPECT_EQ(locale.GetDisplayNameForCountryCode("fr"), MQString("French"));
    // An unknown code gives an empty name, while an unknown display name throws, as the last case
    // shows.
    EXPECT_EQ(locale.GetDisplayNameForCountryCode("zz"), MQString());
    EXPECT_EQ(locale.GetCountryCodeForDisplayName("English"), MQString("en"));
    EXPECT_EQ(locale.GetCountryCodeForDisplayName("English (United States)"), MQString("en"));
    EXPECT_EQ(locale.GetCountryCodeForDisplayName("French"), MQString("french"));
    try {
        locale.GetCountryCodeForDisplayName("Klingon");
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below cannot mistake it for the expected error.
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(),
                     "language \"Klingon\" is not supported. Add it to MQLocale::GetCountryCodeForDisplayName");
    }
}

} // namespace
