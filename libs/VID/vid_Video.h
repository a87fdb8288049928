#pragma once
// Links to the online video site: the video id of a link, the site's embed and thumbnail
// addresses, a thumbnail downloaded into a file, and the site's locale id for the interface
// language. The site's hosts are settings (key "VID" of the settings): "EmbedHost",
// "ImageHost" (each a host name, optionally with ":port"), "ShortLinkDomain" and
// "MainDomain", and "CertificateAuthorities", a PEM file trusted instead of the system's
// authorities when set. Addresses are always https.

#include <chrono>
#include <string>

namespace vid
{
// The longest a thumbnail download takes unless its caller gives less.
inline constexpr std::chrono::milliseconds gcThumbnailTime{15000};

// "https://<embed host>/embed/<id>".
std::wstring YouTubeEmbedUrl(const std::wstring& videoId);
// The id of a link whose host is one of the two domains or lies under one of them: the
// decoded "v" parameter of its query, or without a query the last path segment. Only ids of
// 1 to 64 letters, digits, "_" and "-" are taken; anything else gives the empty id.
std::wstring YouTubeVideoId(const std::wstring& link);
// "https://<image host>/vi/<id>/default.jpg"; empty when the link gives no id.
std::wstring YouTubeThumbnailUrl(const std::wstring& link);
// Fetches the thumbnail of the link into the file (certificate and host checked, at most
// 1 MiB within the time: half of it for the answer to begin, half for the rest) and keeps it
// only when the bytes are a JPEG or PNG picture; the file is replaced whole on success. A
// link without an id touches nothing; on any failure no file is left at the path, and
// nothing is reported.
void DownloadYouTubeVideoThumbnail(const std::wstring& path, const std::wstring& link,
                                   std::chrono::milliseconds time = gcThumbnailTime);
// The site's locale id for the application's language ("de" gives "de-DE"); "en-US" for a
// language not in the table.
std::wstring YouTubeVideoCategoryLangId();
// The same for a two-letter language code.
std::wstring YouTubeVideoCategoryLangId(const std::wstring& language);
} // namespace vid
