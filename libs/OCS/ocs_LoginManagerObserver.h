#pragma once
// What the login manager tells its observers, and the set of observers it tells.
#include "GLO/glo_Broadcaster.h"

#include <string>

namespace ocs
{
class LoginManagerObserver_t
{
public:
    virtual ~LoginManagerObserver_t() = default;
    // A sign-in through the login window succeeded; the account name, upper case.
    virtual void DidLogin(const std::wstring& userName) = 0;
    virtual void DidCancelLogin() = 0;
    virtual void DidLogout() = 0;
};

// Each operation calls the same operation on every attached observer, in ascending order of
// their addresses, inside one notification: observers attached or detached meanwhile take
// effect when it ends, and an observer's exception ends it and goes on to the caller.
class LoginManagerBroadcaster_t : public glo::Broadcaster_t<LoginManagerObserver_t>,
                                  public LoginManagerObserver_t
{
public:
    void DidLogin(const std::wstring& userName) override;
    void DidCancelLogin() override;
    void DidLogout() override;
};
} // namespace ocs
