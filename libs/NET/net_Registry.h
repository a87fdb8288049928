#pragma once
// The settings of the update web server, read once when the object is made.
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <string>

namespace net
{
class Registry_t
{
public:
    // All three values are read under the first key; the second is not used.
    Registry_t(const win::RegKey_t& key, const win::RegKey_t& settingsKey);

    // "UpdateWebServer", else DefaultWebServer().
    std::wstring WebServer() const;
    // "UpdateServerPort"; unknown when missing.
    const win::ConstRegValue_t<std::uint16_t>& ServerPort() const { return mServerPort; }
    // "UpdateTestUrl", else DefaultTestUrl().
    std::wstring TestUrl() const;

    static const std::wstring& DefaultWebServer();
    static const std::wstring& DefaultTestUrl();

private:
    win::ConstRegValue_t<std::wstring> mWebServer;
    win::ConstRegValue_t<std::uint16_t> mServerPort;
    win::ConstRegValue_t<std::wstring> mTestUrl;
};

// On the maker's local-machine key; made on first use.
const Registry_t& Registry();
} // namespace net
