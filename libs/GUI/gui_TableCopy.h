#pragma once
// The copy action of a table: its selected rows as tab-separated text on the clipboard.

class QTableView;

namespace gui
{
// A table showing a widget in its first cell (index widgets) puts the empty text there.
// Otherwise, with no row selected, the clipboard is left as it was; else the text is:
// - with a visible horizontal header, a line of the visible columns' header texts, each
//   but the one at the last column position followed by a tab;
// - each selected row in ascending order, rows separated by a line feed (none after the
//   last): each visible column's display text in double quotes, followed by a tab unless
//   it is the last column. A cell without display text adds nothing, and without a header
//   line not even its tab.
// Hidden columns add nothing; header positions count visible columns, cell positions all.
void copy(const QTableView* table);
} // namespace gui
