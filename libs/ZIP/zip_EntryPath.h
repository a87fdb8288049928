#pragma once
// Where an archive entry lands below the output folder. Entry names are outside input: a
// name that would lead out of the folder is refused before anything of it is written.
#include <string>
#include <vector>

namespace zip
{
struct EntryPath_t
{
    // The folders below the output folder, outermost first.
    std::vector<std::wstring> mFolders;
    // The file name; empty for a folder entry (a name ending in "/").
    std::wstring mName;
};

// "\" separates folders like "/". A name that begins with the output folder's own text and
// continues below it is taken relative to the folder. When decoding, the file name (never a
// folder part) is percent-decoded first. Throws zip::InvalidZipFileFormatException_t for an
// absolute name, a "." or ".." component, an empty folder component, a control character
// (C0, DEL, C1, NUL among them) in any folder part or in the file name, decoded or not, a file
// name that does not decode (net::UriDecodeParam: a malformed escape, a NUL or another control
// character, bytes that are not UTF-8) and a decoded file name that is empty or holds "/" or
// "\".
EntryPath_t ResolveEntryName(const std::wstring& name, const std::wstring& outputFolder,
                             bool decode);

// The output folder without its trailing separator, the folders and the name, joined by "/".
std::wstring JoinEntryPath(const std::wstring& outputFolder, const EntryPath_t& path);
} // namespace zip
