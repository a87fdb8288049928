#pragma once
// The header that opens every binary document file:
//
//   document type (u32) | header version (u16) | data-version record | build record
//   | application name (NUL-terminated ASCII, from header version 1.01 on)
//
// The header checks nothing but its record types: each document owner compares the type
// and the versions with what it expects.

#include "DOC/doc_AppBuildInfo.h"
#include "DOC/doc_Version.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

namespace doc
{
// The name of the application that wrote a document.
class AppName_t
{
public:
    AppName_t() = default;
    explicit AppName_t(std::wstring name) : mName(std::move(name)) {}

    const std::wstring& Name() const { return mName; }

    bool operator==(const AppName_t&) const = default;

private:
    std::wstring mName;
};

class Info_t
{
public:
    // The header version written by this build; 1.00 (without the name) and 1.01 are read.
    static constexpr std::uint16_t gcHeaderVersion = 102;
    // The first header version that carries the application name.
    static constexpr std::uint16_t gcNamedHeaderVersion = 101;

    Info_t(std::uint32_t documentType, const ApplicationDataVersion_t& dataVersion,
           const AppBuildInfo_t& build, const glo::Optional_t<AppName_t>& appName,
           const Version_t& headerVersion)
        : mDocumentType(documentType), mDataVersion(dataVersion), mBuild(build), mAppName(appName),
          mHeaderVersion(headerVersion)
    {
    }

    std::uint32_t DocumentType() const { return mDocumentType; }
    const ApplicationDataVersion_t& DataVersion() const { return mDataVersion; }
    const AppBuildInfo_t& Build() const { return mBuild; }
    const glo::Optional_t<AppName_t>& AppName() const { return mAppName; }
    const Version_t& HeaderVersion() const { return mHeaderVersion; }

private:
    std::uint32_t mDocumentType;
    ApplicationDataVersion_t mDataVersion;
    AppBuildInfo_t mBuild;
    glo::Optional_t<AppName_t> mAppName;
    Version_t mHeaderVersion;
};

// The document type whose little-endian bytes are the four letters.
constexpr std::uint32_t DocumentType(const char (&letters)[5])
{
    return static_cast<std::uint8_t>(letters[0]) | static_cast<std::uint8_t>(letters[1]) << 8 |
           static_cast<std::uint8_t>(letters[2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[3])) << 24;
}

// A header of version 1.01 or more must carry a name (an assertion). Writing the name sets
// the stream's output encoding to ASCII, and it stays so.
bin::ostream& operator<<(bin::ostream& out, const Info_t& info);
// Assigns the target only when the whole header was read; a truncated header leaves the
// stream failed or bad. A wrong record type throws InvalidRecordTypeException_t. Reading
// the name sets the stream's input encoding to ASCII, and it stays so.
bin::istream& operator>>(bin::istream& in, Info_t& info);
} // namespace doc
