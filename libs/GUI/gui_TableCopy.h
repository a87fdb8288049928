#pragma once
// The copy action of a table: its selected rows as tab-separated text on the clipboard.

class QKeyEvent;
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
// The platform's Copy key (QKeySequence::Copy) copies the table as above and takes the
// event; any other key is left alone. True when the event was the Copy key.
bool copyOnCopyKey(const QTableView* table, QKeyEvent* event);
} // namespace gui
