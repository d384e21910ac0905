// Column alignment by header title.
#include "Desktop/Framework/MCTableViewDelegate.h"

#include "Desktop/Foundation/MCGeometry.h"

#include <QAbstractItemModel>

// Keeps alignment numbers under header texts and applies them while a cell's style option is being
// filled, so painting itself stays with the base class. SetAlignment fills the map;
// initStyleOption asks the model for the column's title and looks that up, so a column is matched
// by its title and not by its position. Setting a title again replaces its number.
MCTableViewDelegate::MCTableViewDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

MCTableViewDelegate::~MCTableViewDelegate() = default;

void MCTableViewDelegate::SetAlignment(int alignment, const QString& columnTitle)
{
    mColumnAlignments.insert(columnTitle, alignment);
}

Qt::Alignment MCTableViewDelegate::TextAlignment(int alignment) { return MQAlignmentToQtAlignment(alignment); }

Qt::Alignment MCTableViewDelegate::ImageAlignment(int alignment)
{
    const Qt::Alignment text = TextAlignment(alignment);
    // Justified (3) is neither left nor right, so an image in such a column is centred.
    if (text == Qt::AlignLeft || text == Qt::AlignRight)
        return text;
    return Qt::AlignHCenter;
}

void MCTableViewDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call comes first because it sets the feature flags read below.
    QStyledItemDelegate::initStyleOption(option, index);
    const QAbstractItemModel* model = index.model();
    if (!model)
        return;
    const QString title = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    const int alignment = GetAlignment(title);
    // A cell with both an icon and text counts as text: only its displayAlignment changes.
    const bool imageCell = option->features.testFlag(QStyleOptionViewItem::HasDecoration) &&
                           !option->features.testFlag(QStyleOptionViewItem::HasDisplay);
    if (imageCell)
        option->decorationAlignment = ImageAlignment(alignment) | Qt::AlignVCenter;
    else
        option->displayAlignment = TextAlignment(alignment) | Qt::AlignVCenter;
}
