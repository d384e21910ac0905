// The pencil of edited rows.
#include "Desktop/Dialogs/MCEditTransformer.h"

#include "Desktop/Shell/MCTextWindow.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Puts a pencil beside edited rows: initStyleOption() passes the display text to
// transformedValue(), and an invalid QVariant leaves the option as the base class filled it.
QVariant MCEditTransformer::transformedValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.isEmpty() || !text.endsWith(QLatin1Char('*')))
        return {};
    return MCUserTransformer::PencilImage();
}

void MCEditTransformerDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant image = MCEditTransformer::transformedValue(index.data(Qt::DisplayRole));
    if (!image.isValid())
        return;
    // Without this flag the style does not draw the icon.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon(QPixmap::fromImage(image.value<QImage>()));
    // At most 16 by 16; actualSize() can return less for a smaller image.
    option->decorationSize = option->icon.actualSize(QSize(16, 16));
}
