#pragma once
// Query strings, URI parameters in percent form and the social-sharing button bar.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net
{
// Name to value as written (no decoding); the first of equal names wins; a trailing line
// feed is left out. Throws net::Exception_t for a segment that begins with "=".
std::map<std::wstring, std::wstring> ParseQuery(const std::wstring& query);

// Every byte but the unreserved characters of RFC 3986 becomes "%" and two upper-case
// hexadecimal digits; the wide form encodes the text's UTF-8 bytes (a NUL as "%00").
std::string UriEncodeParam(const std::string& text);
std::wstring UriEncodeParam(const std::wstring& text);
// "+" is a space, "%XY" the byte of the two hexadecimal digits. Empty, so that nothing is cut
// or taken as another text, when a "%" is not followed by two hexadecimal digits or when the
// result would hold a byte 0.
std::string UriDecodeParam(const std::string& text);
// Which control characters (C0, DEL, C1) the wide form lets through: none, as in a name, or
// line breaks and tabs, as in a text of several lines.
enum class Controls_t
{
    eRefused,
    eLineBreaksKept
};
// The same, the bytes read as UTF-8: empty as well when they are not UTF-8 or when the text
// holds a control character that is not kept (a NUL of the text itself among them).
std::wstring UriDecodeParam(const std::wstring& text, Controls_t controls);
// As net::UrlDecodeString into bytes: white space skipped, "+" kept.
void UriDecodeData(const std::string& text, std::vector<std::uint8_t>& bytes);

// Where the sharing bar points: settings under "NET" of the settings key, with neutral
// defaults.
struct SharingSettings_t
{
    std::wstring mEndpoint;
    std::wstring mIconSource;
    std::wstring mSecondIconSource;
    std::wstring mPco;
    std::wstring mPubId;
};
SharingSettings_t SharingSettings();

// The HTML fragment of four share links for the link, with icons of 32 or 16 pixels.
std::wstring SocialSharingWidgetHtmlString(const std::wstring& link, bool largeIcons);
std::wstring SocialSharingWidgetHtmlString(const std::wstring& link, bool largeIcons,
                                           const SharingSettings_t& settings);
} // namespace net
