#pragma once
// Shared by the connected-services tests: the application's debug log, which these tests run
// with switched on, and the version folder of adventure packages, in the test tree
// (ocs_TestSupport.cpp), hex forms of serialized messages, the loopback HTTPS
// server's certificates and the run loop the HTTP callbacks come on.
#include "TST/tst_HttpServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace net
{
class HttpConnection_t;
}

namespace ocs::test
{
// What the application's debug log holds now.
std::string DebugLog();
// The bytes as lower-case hex pairs separated by blanks ("08 96 01").
std::string Hex(const std::string& bytes);
// The protocol's varint form of the value.
std::string Varint(std::uint64_t value);

// A certificate authority and a server certificate for 127.0.0.1 signed by it, made once.
const tst::TestCertificates_t& Certificates();
// Makes the connection trust the test authority only; shortens its time limits.
void TrustTestAuthority(net::HttpConnection_t& connection);

// Serves this thread's run loop until done() holds (at most 20 s), then `after` longer so
// that anything late would arrive.
void Serve(const std::function<bool()>& done,
           std::chrono::milliseconds after = std::chrono::milliseconds(0));

// The gzip form of the bytes.
std::string Gzip(const std::string& bytes);
// The value of the header "Authorization" for Basic credentials.
std::string BasicAuthorization(const std::string& user, const std::string& password);
} // namespace ocs::test
