#pragma once
// What the login manager's tests share: the token service's and the adventure service's
// answers to a sign-in, and an observer that notes what the manager reports.
#include "GLO/glo_String.h"
#include "OCS/ocs_LoginManagerObserver.h"
#include "OCS/tests/ocs_AdventureFactoryFixture.h"
#include "OCS/transaction.pb.h"
#include "TST/tst_HttpServer.h"

#include <string>
#include <vector>

namespace ocs::test
{
// Notes "login <user>", "cancel", "logout".
class LoginObserver_t : public LoginManagerObserver_t
{
public:
    void DidLogin(const std::wstring& user) override
    {
        mEvents.push_back("login " + glo::Utf8(user));
    }
    void DidCancelLogin() override { mEvents.push_back("cancel"); }
    void DidLogout() override { mEvents.push_back("logout"); }
    std::vector<std::string> mEvents;
};

// The token service's tokens for the user "jane.doe".
inline tst::HttpAnswer_t Tokens(const std::string& user, const std::string& password)
{
    VIZ::Proto::TransactionResponse response;
    auto* tokens = response.add_service_response()->mutable_request_credentials_response();
    tokens->set_username(user);
    tokens->set_password(password);
    tokens->set_myorvelt_username("jane.doe");
    return {200, {}, response.SerializeAsString()};
}

// The adventure service's display name of the user.
inline tst::HttpAnswer_t DisplayName(const std::string& name)
{
    return Answer([&](pa::AdventureResponse& r)
                  { r.mutable_get_display_name_response()->set_displayname(name); });
}
} // namespace ocs::test
