#pragma once
// Points the video site's settings at test hosts for the life of the object (the thumbnail
// host at a loopback server, trusting the test authority), and removes them afterwards.

#include "GLO/glo_String.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vid::test
{
class VideoSettings_t
{
public:
    VideoSettings_t(std::uint16_t imagePort = 1, const std::string& caPem = std::string())
    {
        Put(L"EmbedHost", L"embed.example");
        Put(L"ImageHost", L"127.0.0.1:" + std::to_wstring(imagePort));
        Put(L"ShortLinkDomain", L"v.example");
        Put(L"MainDomain", L"main.example");
        if (!caPem.empty())
            Put(L"CertificateAuthorities", mFolder.Write("ca.pem", caPem));
    }
    ~VideoSettings_t()
    {
        for (const std::wstring& name : mNames)
            Key().Delete(name);
    }
    VideoSettings_t(const VideoSettings_t&) = delete;
    VideoSettings_t& operator=(const VideoSettings_t&) = delete;

private:
    static win::RegKey_t Key() { return win::RegKey_t(win::SettingsKey(), L"VID"); }
    void Put(const std::wstring& name, const std::wstring& value)
    {
        win::RegValue_t<std::wstring> entry(Key(), name);
        entry.Set(value);
        entry.Flush();
        mNames.push_back(name);
    }

    tst::ScratchFolder_t mFolder;
    std::vector<std::wstring> mNames;
};
} // namespace vid::test
