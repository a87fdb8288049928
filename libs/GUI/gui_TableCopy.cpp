#include "GUI/gui_TableCopy.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <set>

namespace gui
{
void copy(const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return;
    if (table->indexWidget(model->index(0, 0)))
    {
        QGuiApplication::clipboard()->setText(QString());
        return;
    }
    std::set<int> rows;
    if (const QItemSelectionModel* selection = table->selectionModel())
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.insert(index.row());
    if (rows.empty())
        return;
    const int n = model->columnCount();
    const bool hasHeader = !table->horizontalHeader()->isHidden();
    QString text;
    if (hasHeader)
    {
        int i = 0;
        for (int column = 0; column < n; ++column)
        {
            if (table->isColumnHidden(column))
                continue;
            text += model->headerData(column, Qt::Horizontal).toString();
            if (i < n - 1)
                text += u'\t';
            ++i;
        }
        text += u'\n';
    }
    for (auto row = rows.begin(); row != rows.end(); ++row)
    {
        if (row != rows.begin())
            text += u'\n';
        for (int i = 0; i < n; ++i)
        {
            if (table->isColumnHidden(i))
                continue;
            const QVariant value = model->index(*row, i).data(Qt::DisplayRole);
            if (value.isValid())
                text += u'"' + value.toString() + u'"';
            else if (!hasHeader)
                continue;
            if (i < n - 1)
                text += u'\t';
        }
    }
    QGuiApplication::clipboard()->setText(text);
}

bool copyOnCopyKey(const QTableView* table, QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Copy))
        return false;
    copy(table);
    event->accept();
    return true;
}
} // namespace gui
