#include "GUI/gui_AlertSheet.h"

#include <QMessageBox>
#include <QObject>

#include <utility>

namespace gui
{
namespace
{
const QString gcCompletionKey = QStringLiteral("NSAlertCompletionHandlerKey");

// The completion attached to a box, as a child object of the box.
class Completion_t : public QObject
{
public:
    Completion_t(QMessageBox* alert, AlertCompletion_t completion)
        : QObject(alert), mCompletion(std::move(completion))
    {
        setObjectName(gcCompletionKey);
    }

    AlertCompletion_t mCompletion;
};

Completion_t* Attached(QMessageBox* alert)
{
    return alert->findChild<Completion_t*>(gcCompletionKey, Qt::FindDirectChildrenOnly);
}
} // namespace

void beginSheetModalForWindow(QMessageBox* alert, QWidget* window,
                              const AlertCompletion_t& completion)
{
    delete Attached(alert);
    // The connection ends with the completion it serves.
    auto* attached = new Completion_t(alert, completion);
    if (!alert->parentWidget() && window)
        alert->setParent(window, Qt::Dialog);
    QObject::connect(alert, &QDialog::finished, attached,
                     [alert](int result) { alertDidEnd(alert, alert, result); });
    alert->open();
}

void alertDidEnd(QMessageBox* receiver, const QMessageBox* alert, int returnCode)
{
    if (receiver != alert)
        return;
    Completion_t* attached = Attached(receiver);
    if (!attached)
        return;
    const AlertCompletion_t completion = std::move(attached->mCompletion);
    // It may be serving this very signal: it goes once the event loop has come back.
    attached->setParent(nullptr);
    attached->deleteLater();
    if (completion)
        completion(returnCode);
}
} // namespace gui
