#include "NET/net_Registry.h"

namespace net
{
Registry_t::Registry_t(const win::RegKey_t& key, const win::RegKey_t&)
    : mWebServer(key, L"UpdateWebServer"), mServerPort(key, L"UpdateServerPort"),
      mTestUrl(key, L"UpdateTestUrl")
{
}

std::wstring Registry_t::WebServer() const
{
    return mWebServer.IsKnown() ? mWebServer.Get() : DefaultWebServer();
}

std::wstring Registry_t::TestUrl() const
{
    return mTestUrl.IsKnown() ? mTestUrl.Get() : DefaultTestUrl();
}

const std::wstring& Registry_t::DefaultWebServer()
{
    static const std::wstring server = L"orvelt.example";
    return server;
}

const std::wstring& Registry_t::DefaultTestUrl()
{
    static const std::wstring url = L"https://" + DefaultWebServer();
    return url;
}

const Registry_t& Registry()
{
    static const Registry_t registry(win::OrveltLocalMachineKey(), win::SettingsKey());
    return registry;
}
} // namespace net
