#pragma once
// Turns the login manager's notifications into the messages of an object of the interface
// layer (OCSLoginManagerObserverProtocol), whose messages are optional: an object overrides
// those it answers.
#include "OCS/ocs_LoginManagerObserver.h"

#include <string>

namespace ocs
{
class OCSLoginManagerObserverProtocol
{
public:
    virtual ~OCSLoginManagerObserverProtocol() = default;
    // The account name of the user signed in, upper case.
    virtual void didLogin(const std::wstring* userName);
    virtual void didCancelLogin();
    virtual void didLogout();
};

class LoginManagerObserverBridge_t : public LoginManagerObserver_t
{
public:
    // The object is not owned and outlives the bridge.
    explicit LoginManagerObserverBridge_t(OCSLoginManagerObserverProtocol& object);

    void DidLogin(const std::wstring& userName) override;
    void DidCancelLogin() override;
    void DidLogout() override;

private:
    OCSLoginManagerObserverProtocol& mObject;
};
} // namespace ocs
