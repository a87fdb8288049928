#include "OCS/tests/ocs_TestSupport.h"

#include "ADV/adv_VersionFolder.h"
#include "GLO/glo_Base64.h"
#include "NET/net_HttpConnection.h"
#include "THR/thr_RunLoop.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"
#include "ZIP/zip_CompressFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ocs::test
{
namespace
{
// The data folder of the adventure packages that the tests publish, in the test tree.
std::wstring TestVersionFolder()
{
    static const std::wstring folder =
        win::WidePath(win::test::TestTree().Root() / "data" / "Orvelt" / "1.0") + L"/";
    return folder;
}

// The debug log is on when the setting is on before the log is first used: every test of the
// program writes its protocol lines, so that the tests can look for what must not be there.
// The log is first used here, as the application does at start-up, so that an exception of a
// test that writes no line of its own still leaves its line. Adventure packages lie in the
// test tree.
class DebugLogOn_t : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
        win::DebugServer();
        adv::SetVersionFolderHook(&TestVersionFolder);
    }
};
const auto* const gcOcsDebugLogOn = ::testing::AddGlobalTestEnvironment(new DebugLogOn_t);
} // namespace

std::string DebugLog()
{
    std::ifstream file(win::FsPath(win::DebugServer().Path()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& bytes)
{
    static constexpr char scDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty())
            text += ' ';
        text += scDigits[byte >> 4];
        text += scDigits[byte & 15];
    }
    return text;
}

const tst::TestCertificates_t& Certificates()
{
    static const tst::TestCertificates_t certificates = tst::TestCertificates_t::Make(false);
    return certificates;
}

void TrustTestAuthority(net::HttpConnection_t& connection)
{
    static const tst::ScratchFolder_t folder;
    static const std::string file = [&]
    {
        folder.Write("ca.pem", Certificates().mCaCertificate);
        return folder.Path("ca.pem").string();
    }();
    connection.CertificateAuthorities(file);
    net::Limits_t limits = connection.Limits();
    limits.mOpenWait = std::chrono::seconds(5);
    limits.mSilence = std::chrono::seconds(5);
    connection.Limits(limits);
}

void Serve(const std::function<bool()>& done, std::chrono::milliseconds after)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit)
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    const auto end = std::chrono::steady_clock::now() + after;
    while (std::chrono::steady_clock::now() < end)
        thr::ProcessMessageUntil(end);
}

std::string Varint(std::uint64_t value)
{
    std::string bytes;
    for (; value >= 0x80; value >>= 7)
        bytes += static_cast<char>((value & 0x7F) | 0x80);
    return bytes + static_cast<char>(value);
}

std::string Gzip(const std::string& bytes)
{
    std::vector<unsigned char> packed;
    zip::CompressedString(bytes, packed);
    return std::string(packed.begin(), packed.end());
}

std::string BasicAuthorization(const std::string& user, const std::string& password)
{
    const std::string pair = user + ":" + password;
    std::string encoded;
    glo::Base64EncodeRaw(std::vector<std::uint8_t>(pair.begin(), pair.end()), encoded, false);
    return "Basic " + encoded;
}
} // namespace ocs::test
