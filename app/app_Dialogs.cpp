/*
 * Puts the wizard's questions on screen as modal Qt dialogs and turns the answers back into wide
 * strings. Notices and alerts go to the gui helpers, while the two choosers run a QFileDialog
 * built on the stack and give none for a cancelled or empty choice. The source chooser uses a
 * subclass that closes on a selected folder and remembers it, because a plain file dialog would
 * enter it.
 */
#include "app_Dialogs.h"

#include "app_Texts.h"

#include "GUI/gui_Alert.h"

#include <QFileDialog>
#include <QFileInfo>

namespace app
{
namespace
{
// A file dialog that also takes the folder selected in it: Open on a folder chooses it
// instead of entering it (a double click still enters it).
class SourceDialog_t : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && QFileInfo(chosen.front()).isDir())
        {
            mFolder = chosen.front();
            // Skips QFileDialog::accept(), which in ExistingFile mode would go into the folder and
            // keep the dialog open.
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

    // The remembered folder comes first. value(0) gives a null string for an empty selection,
    // where front() would be undefined.
    QString Chosen() const { return mFolder.isEmpty() ? selectedFiles().value(0) : mFolder; }

private:
    // Set only when accept() took a folder; empty means that the choice, if there is one, is a
    // file.
    QString mFolder;
};
} // namespace

void QtDialogs_t::Tell(const std::wstring& text)
{
    gui::Tell(text);
}

int QtDialogs_t::Alert(const std::wstring& message, const std::wstring& informative,
                       const std::vector<std::wstring>& buttons)
{
    // Pads a short list with empty titles: for {"OK"}, title(1) and title(2) are empty. Entries
    // after the third are not used.
    const auto title = [&buttons](std::size_t i)
    { return i < buttons.size() ? buttons[i] : std::wstring(); };
    return gui::Ask(message, informative, title(0), title(1), title(2));
}

std::optional<std::wstring> QtDialogs_t::ChooseFolder(const std::wstring& title,
                                                      const std::wstring& start)
{
    QFileDialog dialog(nullptr, Q(title), Q(start));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return W(dialog.selectedFiles().front());
}

std::optional<std::wstring> QtDialogs_t::ChooseSource(const std::wstring& title,
                                                      const std::wstring& start)
{
    SourceDialog_t dialog(nullptr, Q(title), Q(start));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("CSV, GPX (*.csv *.gpx)"));
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
        return std::nullopt;
    return W(dialog.Chosen());
}
} // namespace app
