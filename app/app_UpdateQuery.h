#pragma once
// The update service's question of the error-report dialog and of the usage-reporting
// permission, over the update client's PC protocol: one request per part number at the
// running version (build type "Release", language 0), posted to the update web server of the
// settings. Every call ends within its wait, so no launch, quit or dialog hangs on the server.

#include "Pentavel/pv_ErrorReportController.h"

#include <chrono>
#include <string>

namespace app
{
// The longest a question may take, from the connection to the last byte of the answer.
inline constexpr std::chrono::seconds gcUpdateQueryWait{10};

class UpdateQuery_t : public pv::UpdateQueryIntf_t
{
public:
    // On the update web server and port of the network settings.
    UpdateQuery_t();
    // On the given server.
    UpdateQuery_t(std::wstring server, int port,
                  std::chrono::milliseconds wait = gcUpdateQueryWait);

    // Throws net::ConnectionTimeout_t when the wait has passed, and what the update client
    // throws for a failed post.
    std::optional<std::vector<pv::AvailableUpdate_t>>
    FirstResponseUpdates(const std::vector<std::wstring>& partNumbers,
                         const win::Version_t& version) override;

private:
    std::wstring mServer;
    int mPort = 0;
    std::chrono::milliseconds mWait;
};
} // namespace app
