/*
 * Shows the product catalogue's alert about a broken installation in a Qt message box and carries
 * out what can follow it: showing an item in the file manager, opening a folder or ending the
 * process. The handler holds no state of its own; one static instance is registered with tdb.
 * Texts and paths come in as std::wstring and are converted just before each Qt call.
 */
#include "app_BadProductAlert.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>

namespace app
{
namespace
{
// Long enough for a file manager that is started on demand, short enough not to stall.
constexpr int gcFileManagerTimeoutMs = 5000;

QString BadProductQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}
} // namespace

std::unique_ptr<QMessageBox> MakeBadProductBox(const tdb::BadProductAlert_t& alert,
                                               QPushButton*& revealButton, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("badProductAlert"));
    box->setIcon(QMessageBox::Critical);
    box->setText(BadProductQString(alert.mMessage));
    box->setInformativeText(BadProductQString(alert.mInformativeText));
    box->setDefaultButton(box->addButton(QMessageBox::Ok));
    // The box owns the button, so the pointer handed back through revealButton is valid only as
    // long as the box lives.
    revealButton = box->addButton(BadProductQString(alert.mRevealButton), QMessageBox::ActionRole);
    revealButton->setObjectName(QStringLiteral("revealButton"));
    return box;
}

bool BadProductAlert_t::Alert(const tdb::BadProductAlert_t& alert)
{
    QPushButton* reveal = nullptr;
    const std::unique_ptr<QMessageBox> box = MakeBadProductBox(alert, reveal);
    box->exec();
    // Compares addresses while the box still exists: true only for the reveal button, false for
    // OK.
    return box->clickedButton() == reveal;
}

void BadProductAlert_t::Reveal(const std::wstring& item)
{
    const QUrl url = QUrl::fromLocalFile(BadProductQString(item));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes an array of URIs and then a start-up id, so both the order and the types of
    // these two arguments matter.
    call << QStringList{url.toString()} << QString();
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, gcFileManagerTimeoutMs);
    // A missing service or a time-out comes back as a message of another type, not as an
    // exception. For "/maps/a.img" the fallback then opens "/maps", without a selection.
    if (reply.type() != QDBusMessage::ReplyMessage)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QFileInfo(BadProductQString(item)).absolutePath()));
}

void BadProductAlert_t::OpenFolder(const std::wstring& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(BadProductQString(folder)));
}

void BadProductAlert_t::Exit(int status)
{
    // Does not return. Static objects are destroyed, but the stack is not unwound, so destructors
    // of the callers' locals do not run.
    std::exit(status);
}

void InstallBadProductAlert()
{
    // tdb is given a bare pointer, so the object has to outlive this call; later calls register
    // the same one.
    static BadProductAlert_t alert;
    tdb::InstallBadProductHandler(&alert);
}
} // namespace app
