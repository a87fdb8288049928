#include "OCS/ocs_LoginManagerObserver.h"

namespace ocs
{
void LoginManagerBroadcaster_t::DidLogin(const std::wstring& userName)
{
    Notify([&](LoginManagerObserver_t& observer) { observer.DidLogin(userName); });
}

void LoginManagerBroadcaster_t::DidCancelLogin()
{
    Notify([](LoginManagerObserver_t& observer) { observer.DidCancelLogin(); });
}

void LoginManagerBroadcaster_t::DidLogout()
{
    Notify([](LoginManagerObserver_t& observer) { observer.DidLogout(); });
}
} // namespace ocs
