/*
 * Checks that the text made from protocol messages for the log hides secret values while other
 * fields stay readable, and that the protobuf runtime's own errors reach the same debug log.
 */
#include "OCS/ocs_DebugText.h"

#include "OCS/ocs_Envelope.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(DebugText, SecretValuesAreMaskedAndTheRestIsShown)
{
    VIZ::Proto::TransactionRequest request;
    request.set_transaction_key("key-4711");
    request.set_app_version("1.0.0");
    const std::string requestText = ocs::DebugText(request);
    EXPECT_EQ(requestText.find("key-4711"), std::string::npos) << requestText;
    // The field's name must remain with the mask in place of its value, so a reader of the log can
    // still tell that a key was sent.
    EXPECT_NE(requestText.find(std::string("transaction_key: ") + ocs::gcMaskedValue),
              std::string::npos)
        << requestText;
    EXPECT_NE(requestText.find("app_version: \"1.0.0\""), std::string::npos) << requestText;

    VIZ::Proto::TransactionResponse response;
    auto* service = response.add_service_response();
    service->mutable_auth_response()->mutable_authorize_response()->set_txn_key("txn-0815");
    auto* credentials = service->mutable_request_credentials_response();
    // The token's user name is masked like its password, whereas the account's own name further
    // down is shown.
    credentials->set_username("token-user-42");
    credentials->set_password("token-password-42");
    credentials->set_myorvelt_username("jane.doe");
    const std::string responseText = ocs::DebugText(response);
    for (const char* secret : {"txn-0815", "token-user-42", "token-password-42"})
        EXPECT_EQ(responseText.find(secret), std::string::npos) << responseText;
    EXPECT_NE(responseText.find("myorvelt_username: \"jane.doe\""), std::string::npos)
        << responseText;
}

TEST(DebugText, TheProtobufRuntimeLogsToTheDebugLog)
{
    VIZ::Proto::TransactionResponse incomplete;
    incomplete.add_service_response()->mutable_request_credentials_response()->set_username("u");
    VIZ::Proto::TransactionResponse parsed;
    // The message lacks its required password, hence the partial serialization, which skips the
    // check for required fields. Parsing then fails, and the runtime's error names the missing
    // field by its path.
    EXPECT_FALSE(ocs::ParseResponse(incomplete.SerializePartialAsString(), parsed));
    const std::string log = ocs::test::DebugLog();
    EXPECT_NE(log.find("protobuf ERROR "), std::string::npos) << log;
    EXPECT_NE(log.find("request_credentials_response.password"), std::string::npos) << log;
}
} // namespace
