#pragma once
// The writing context of a document: the stream, the document's header and its folder.

#include "BIN/bin_ostream.h"
#include "DOC/doc_Info.h"

#include <memory>
#include <string>

namespace doc
{
class Output_t
{
public:
    // Creates the file and writes the header; file errors show in the stream's state. The
    // folder is the path's folder part.
    Output_t(const Info_t& info, const std::wstring& path);
    // Writes the header to the stream, which stays the caller's.
    Output_t(const Info_t& info, bin::ostream& stream);
    // A stream already positioned inside a document; writes nothing.
    Output_t(bin::ostream& stream, const Info_t& info, const std::wstring& folder);
    Output_t(const Output_t&) = delete;
    Output_t& operator=(const Output_t&) = delete;

    bin::ostream& Stream() const { return *mStream; }
    const Info_t& Info() const { return mInfo; }
    // Empty when unknown.
    const std::wstring& Folder() const { return mFolder; }

private:
    Info_t mInfo;
    std::wstring mFolder;
    std::unique_ptr<bin::ostream> mOwnedStream;
    bin::ostream* mStream;
};
} // namespace doc
