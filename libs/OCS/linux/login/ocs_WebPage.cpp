#include "OCS/linux/login/ocs_WebPage.h"

#include "OCS/ocs_Utilities.h"
#include "WIN/win_DebugServer.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace ocs
{
bool OpenWebPage(const std::wstring& url)
{
    const QUrl address(QString::fromStdWString(url), QUrl::StrictMode);
    if (!IsWebPageAddress(url) || !address.isValid())
    {
        // Not the address itself: it may hold a user name and password.
        win::Log(L"ocs::OpenWebPage: an address that is not https was not opened.");
        return false;
    }
    return QDesktopServices::openUrl(address);
}
} // namespace ocs
