// A table delegate that aligns each column by the alignment stored under
// its header title (0 left, 1 centre, 2 right, 3 justified).
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class MCTableViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MCTableViewDelegate(QObject* parent = nullptr);
    ~MCTableViewDelegate() override;

    void SetAlignment(int alignment, const QString& columnTitle);
    // 0 for a column without a stored alignment.
    int GetAlignment(const QString& columnTitle) const { return mColumnAlignments.value(columnTitle, 0); }

    // Left for any number other than the four.
    static Qt::Alignment TextAlignment(int alignment);
    // Images go left or right with their text alignment, else centred.
    static Qt::Alignment ImageAlignment(int alignment);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QHash<QString, int> mColumnAlignments;
};
