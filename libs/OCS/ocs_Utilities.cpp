#include "OCS/ocs_Utilities.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Download.h"
#include "NET/net_MultipartFormPost.h"
#include "NET/net_Utilities.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"
#include "ZIP/zip_CompressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <ostream>

namespace ocs
{
namespace
{
constexpr unsigned int gcUploadConnectTimeoutMs = 30000;
constexpr unsigned int gcUploadSendReceiveTimeoutMs = 300000;

void DebugLine(const std::wstring& text)
{
    win::DebugServer().PrintStr(text.c_str());
}

// The text without the characters listed.
std::wstring Without(std::wstring text, const wchar_t* characters)
{
    std::erase_if(text, [&](wchar_t c) { return std::wcschr(characters, c) != nullptr; });
    return text;
}

// The whole file when it is a regular file (never through a link) of at most the cap; logs
// why not otherwise.
bool ReadAirlineFile(const std::wstring& path, std::string& bytes)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW);
    if (fd == -1 && errno == ENOENT)
    {
        DebugLine(L"LoadAirlineList file does not exist: " + path + L"\n");
        return false;
    }
    if (fd < 0)
    {
        DebugLine(L"LoadAirlineList file stream is not open: " + path + L"\n");
        return false;
    }
    bool read = size <= gcMaxAirlineListFile;
    if (!read)
        DebugLine(L"LoadAirlineList file is larger than " + std::to_wstring(gcMaxAirlineListFile) +
                  L" bytes: " + path + L"\n");
    bytes.resize(read ? static_cast<std::size_t>(size) : 0);
    std::size_t done = 0;
    while (read && done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            read = got == 0;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    if (!read && size <= gcMaxAirlineListFile)
        DebugLine(L"LoadAirlineList file stream is not open: " + path + L"\n");
    return read;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}
} // namespace

bool IsWebPageAddress(const std::wstring& url)
{
    return Lower(url.substr(0, url.find(L"://"))) == L"https" && net::MayCarryCredentials(url);
}

bool UnencodeResponse(const std::map<std::wstring, std::wstring>& headers,
                      const std::vector<unsigned char>& bytes, std::string& body)
{
    if (bytes.size() > gcMaxResponseBody)
        return false;
    const auto encoding = headers.find(L"CONTENT-ENCODING");
    if (encoding == headers.end() || encoding->second != L"gzip")
    {
        body.assign(bytes.begin(), bytes.end());
        return true;
    }
    std::string decoded;
    try
    {
        zip::UncompressString(bytes, decoded, gcMaxDecodedBody);
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
    body = std::move(decoded);
    return true;
}

void AddUpload(const std::wstring& localPath, const std::wstring& serverPath,
               const std::wstring& uploadUrl, std::vector<net::Download_t>& downloads,
               const glo::Optional_t<std::wstring>& user,
               const glo::Optional_t<std::wstring>& password)
{
    DebugLine(L"ocs::AddUpload\r\n");
    DebugLine(L"  LocalPath: " + localPath + L"\r\n");
    DebugLine(L"  ServerPath: " + serverPath + L"\r\n");
    DebugLine(L"  UploadURL: " + uploadUrl + L"\r\n");
    if (user.IsKnown() && password.IsKnown() && !net::MayCarryCredentials(uploadUrl))
    {
        DebugLine(L"  Refused: credentials go only over https, or over http to a loopback "
                  L"address.\r\n");
        return;
    }

    const win::WPath_t path(serverPath);
    std::wstring folder = path.Folder();
    if (folder.size() > 1)
        folder.pop_back();
    const std::wstring fileName = path.BaseExtension();
    net::MultipartFormPost_t form;
    form.mFields.emplace_back(L"output", L"html");
    form.mFields.emplace_back(L"file1", localPath, fileName, L"application/octet-stream",
                              L"binary");
    DebugLine(L"  file1: " + fileName + L"\r\n");
    form.mFields.emplace_back(L"path_to_filename1", folder);
    DebugLine(L"  path_to_filename1: " + folder + L"\r\n");
    form.mFields.emplace_back(L"SUBMIT", L"UploadFiles");
    DebugLine(L"  SUBMIT: UploadFiles\r\n");

    const net::Download_t upload(uploadUrl, localPath, form, 1, user, password,
                                 gcUploadConnectTimeoutMs, gcUploadSendReceiveTimeoutMs);
    const bool listed = std::any_of(downloads.begin(), downloads.end(),
                                    [&](const net::Download_t& d) { return d.Equals(upload); });
    if (!listed)
        downloads.push_back(upload);
}

std::wstring AirlineListPath()
{
    return win::AppDataPath(win::AppMetaData().ProductName()) + gcAirlineListFileName;
}

void WriteAirlineListToFile(const std::vector<flt::AirlineInfo_t>& airlines)
{
    const std::wstring path = AirlineListPath();
    DebugLine(L"WriteAirlineListToFile to path: " + path + L"\n");
    std::string text;
    unsigned count = 0;
    for (const flt::AirlineInfo_t& airline : airlines)
    {
        if (!airline.mCode.IsKnown() || !airline.mName.IsKnown())
            continue;
        ++count;
        text += glo::Utf8(Without(airline.mCode.Value(), L"\r\n=")) + "=" +
                glo::Utf8(Without(airline.mName.Value(), L"\r\n")) + "\n";
    }
    try
    {
        win::EnsureValidPath(path);
        win::SafeReplaceBytes(path, text);
    }
    catch (const glo::Exception_t& error)
    {
        win::Log(L"WriteAirlineListToFile failed to write " + path + L": " + error.Reason());
    }
    DebugLine(L"WriteAirlineListToFile Finish wrote: " + std::to_wstring(count) + L" records. \n");
}

int LoadAirlineList(std::map<std::wstring, std::wstring>& airlines,
                    glo::Optional_t<std::wstring> path)
{
    const std::wstring file = path.IsKnown() ? path.Value() : AirlineListPath();
    DebugLine(L"LoadAirlineList from path: " + file + L"\n");
    std::string bytes;
    if (!ReadAirlineFile(file, bytes))
        return 0;
    int count = 0;
    std::size_t number = 0;
    for (std::size_t start = 0; start < bytes.size();)
    {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::wstring text = glo::FromUtf8(line);
        if (text.empty() && !line.empty())
        {
            DebugLine(L"LoadAirlineList cannot read line " + std::to_wstring(number) + L" of " +
                      file + L"\n");
            continue;
        }
        const std::size_t equals = text.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        airlines[text.substr(equals + 1)] = text.substr(0, equals);
        ++count;
    }
    DebugLine(L"LoadAirlineList Finish load: " + std::to_wstring(count) + L" records. \n");
    return count;
}
} // namespace ocs
