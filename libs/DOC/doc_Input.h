#pragma once
// The reading context of a document: the stream, the document's header and its folder.

#include "BIN/bin_istream.h"
#include "DOC/doc_Info.h"

#include <memory>
#include <string>

namespace doc
{
class Input_t
{
public:
    // Opens the file and reads its header. A missing file does not throw: the stream is bad
    // and the header stays initial. The folder is the path's folder part.
    explicit Input_t(const std::wstring& path);
    // Reads the header from the stream, which stays the caller's. The header starts as type
    // 0, versions 0, no name and the current header version, and is replaced only when the
    // whole header was read: test the stream and the type.
    explicit Input_t(bin::istream& stream);
    // A stream already positioned inside a document; reads nothing.
    Input_t(bin::istream& stream, const Info_t& info, const std::wstring& folder);
    Input_t(const Input_t&) = delete;
    Input_t& operator=(const Input_t&) = delete;

    bin::istream& Stream() const { return *mStream; }
    const Info_t& Info() const { return mInfo; }
    // Empty when unknown.
    const std::wstring& Folder() const { return mFolder; }

private:
    Info_t mInfo;
    std::wstring mFolder;
    std::unique_ptr<bin::istream> mOwnedStream;
    bin::istream* mStream;
};
} // namespace doc
