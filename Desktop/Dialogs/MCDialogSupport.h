// What the document settings dialogs share on the desktop: the window a
// document's sheets go on, the colour conversions of the colour wells, the
// table bases of their lists.
#pragma once

#include "Common/Framework/MQColor.h"

#include "Desktop/Framework/MCModalStack.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

#include <string>
#include <vector>

class MQDocument;
class QColorDialog;
class QWidget;

// The document's window, else the active window; null with neither.
QWidget* MCSheetWindowFor(MQDocument* document);

// Components over 65535.0, alpha 1.
QColor colorWithMQColor(const MQColor& color);
// Each component times 65535, truncated: red 0.5 gives 32767. The colour
// is taken as it is; callers convert to RGB first.
MQColor mqColor(const QColor& color);
// The same from components 0..1 as single floats.
MQColor MQColorFromComponents(float red, float green, float blue);

// The model of a table, told when its selection changes.
class MCTableViewController : public QAbstractTableModel {
public:
    explicit MCTableViewController(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    ~MCTableViewController() override;

    // Shows this model in the view, one row selected at a time.
    void setTableView(QAbstractItemView* view);
    QAbstractItemView* tableView() const { return mTableView; }
    // -1 with none.
    int selectedRow() const;
    void selectRow(int row);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    virtual void selectionChanged() {}

private:
    QPointer<QAbstractItemView> mTableView;
};

// A one-column table of strings (the core's text).
class MCStringVectorTableViewController : public MCTableViewController {
public:
    using MCTableViewController::MCTableViewController;
    ~MCStringVectorTableViewController() override;

    void setData(const std::vector<std::string>& strings);
    void clearData();
    const std::vector<std::string>& strings() const { return mStrings; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The first row holding the text byte for byte, -1 with none; no text
    // counts as the empty one.
    int findRowWithString(const std::string* text) const;
    // Empty with no row selected.
    std::string selectedItem() const;
    // Empty outside the list.
    std::string stringAtRow(int row) const;

private:
    std::vector<std::string> mStrings;
};

// A button showing a colour; a click shows the shared colour panel for it,
// and the well follows the panel until another well is clicked.
class MCColorWell : public QPushButton {
public:
    explicit MCColorWell(QWidget* parent = nullptr);
    QColor color() const { return mColor; }
    void setColor(const QColor& color);
    // The core's colour: the one set while the well still shows it (a round
    // trip through the truncating conversion could lose a unit), else the
    // well's colour converted.
    void setMQColor(const MQColor& color);
    MQColor mqValue() const;
    // Told of each colour the panel gives it.
    void setChangeAction(std::function<void()> action) { mChanged = std::move(action); }
    // Opens the panel on the well's colour.
    void activate();
    // The one colour panel of the wells, made on first use (null when not
    // made and make is false).
    static QColorDialog* sharedColorPanel(bool make = true);
    static void hideSharedColorPanel();

private:
    QColor mColor;
    MQColor mSetColor;
    QColor mSetShown;
    std::function<void()> mChanged;
};

// Begins the sheet of the dialog object in the slot, on the controller's
// parent window. When the sheet ends the object leaves the slot and its
// controller is deleted from the event loop (its signal is still running).
template <class Dialog, class Controller>
void MCBeginSlotSheet(std::unique_ptr<Dialog>& slot, std::unique_ptr<Controller> Dialog::*controller)
{
    Dialog* dialog = slot.get();
    Controller& sheet = *(dialog->*controller);
    MCModalStack::BeginSheet(sheet, sheet.parentWidget(), [&slot, dialog, controller](int) {
        if (slot.get() == dialog) {
            (dialog->*controller).release()->deleteLater();
            slot.reset();
        }
    });
}
