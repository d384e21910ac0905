// The pencil of edited rows: a text ending in "*" shows the pencil image,
// any other text nothing. The delegate draws it beside a table's text.
#pragma once

#include <QStyledItemDelegate>
#include <QVariant>

class MCEditTransformer {
public:
    static const char* transformedValueClass() { return "QImage"; }
    static bool allowsReverseTransformation() { return false; }
    // The pencil for a non-empty text whose last character is "*"; else an
    // empty value.
    static QVariant transformedValue(const QVariant& value);
};

class MCEditTransformerDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
