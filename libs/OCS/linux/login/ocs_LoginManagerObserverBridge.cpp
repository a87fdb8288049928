#include "OCS/linux/login/ocs_LoginManagerObserverBridge.h"

namespace ocs
{
void OCSLoginManagerObserverProtocol::didLogin(const std::wstring*) {}
void OCSLoginManagerObserverProtocol::didCancelLogin() {}
void OCSLoginManagerObserverProtocol::didLogout() {}

LoginManagerObserverBridge_t::LoginManagerObserverBridge_t(OCSLoginManagerObserverProtocol& object)
    : mObject(object)
{
}

void LoginManagerObserverBridge_t::DidLogin(const std::wstring& userName)
{
    mObject.didLogin(&userName);
}

void LoginManagerObserverBridge_t::DidCancelLogin()
{
    mObject.didCancelLogin();
}

void LoginManagerObserverBridge_t::DidLogout()
{
    mObject.didLogout();
}
} // namespace ocs
