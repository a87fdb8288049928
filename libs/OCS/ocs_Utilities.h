#pragma once
// Free functions of the connected services: the decoding of every answer's body, the check of
// the addresses opened in the user's browser, the upload of a file to a file share as an
// entry of a download list, and the airline list file of the flight-status service. Where
// credentials and files may go is net::MayCarryCredentials (NET/net_Utilities.h).
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net
{
class Download_t;
}

namespace ocs
{
// The most bytes of an answer's body that are read, and the most its gzip form may expand to.
inline constexpr std::size_t gcMaxResponseBody = 8u << 20;
inline constexpr std::uint64_t gcMaxDecodedBody = 32u << 20;

// Fills the body from the received bytes: gunzipped when the header "CONTENT-ENCODING" (as
// the HTTP client gives header names, upper-cased) is exactly "gzip", else as they are. False,
// with the body as it was, when the bytes pass gcMaxResponseBody or do not gunzip within
// gcMaxDecodedBody.
bool UnencodeResponse(const std::map<std::wstring, std::wstring>& headers,
                      const std::vector<unsigned char>& bytes, std::string& body);

// An address that may be opened in the user's browser: https with a host, no user name or
// password in it.
bool IsWebPageAddress(const std::wstring& url);

// Adds the upload of the local file to the server path as a form post to the URL: the fields
// "output" = "html", "file1" (the file, named after the server path's name), "path_to_filename1"
// (the server path's folder without its final "/", "/" for the root) and "SUBMIT" =
// "UploadFiles"; one attempt, 30 s to connect, 300 s to send and receive. An upload of the same
// local file to the same URL is not added twice, nor one whose credentials the URL may not
// carry (net::MayCarryCredentials; the debug log says so).
void AddUpload(const std::wstring& localPath, const std::wstring& serverPath,
               const std::wstring& uploadUrl, std::vector<net::Download_t>& downloads,
               const glo::Optional_t<std::wstring>& user,
               const glo::Optional_t<std::wstring>& password);

namespace flt
{
// An airline of the flight-status service.
struct AirlineInfo_t
{
    glo::Optional_t<std::wstring> mCode;
    glo::Optional_t<std::wstring> mName;
    glo::Optional_t<unsigned int> mNumOfFlights;
};
} // namespace flt

// The airline list file in the application's data folder: one line "<code>=<name>" per airline,
// UTF-8, each ended by a line feed.
inline constexpr wchar_t gcAirlineListFileName[] = L"AirlineList.txt";
// <data folder of the product>/AirlineList.txt.
std::wstring AirlineListPath();

// Replaces the file with the airlines whose code and name are both known, in order; line ends
// are dropped from codes and names, and "=" from codes. A failed write leaves the old file and
// is logged.
void WriteAirlineListToFile(const std::vector<flt::AirlineInfo_t>& airlines);
// Adds each line of the file (the default one when no path is given) that holds "=" to the map
// of airline names to codes: the code before the first "=", the name after it; a later line of
// the same name replaces the code. Returns the number of such lines; 0 when the file is
// missing, not a regular file, a link or larger than gcMaxAirlineListFile (each logged).
inline constexpr std::uint64_t gcMaxAirlineListFile = 4u << 20;
int LoadAirlineList(std::map<std::wstring, std::wstring>& airlines,
                    glo::Optional_t<std::wstring> path);
} // namespace ocs
