#pragma once
// A table model that shows a list of strings: one row per string, the same string in
// every column.

#include <QAbstractTableModel>
#include <QStringList>

namespace afx
{
class AFXTableDataSource : public QAbstractTableModel
{
public:
    explicit AFXTableDataSource(int columnCount = 1, QObject* parent = nullptr)
        : QAbstractTableModel(parent), mColumnCount(columnCount)
    {
    }

    // Keeps a copy, dropping the list shown before.
    void setStrings(const QStringList& strings);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The row's string for display; nothing for other roles or rows.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList mStrings;
    int mColumnCount;
};
} // namespace afx
