#pragma once
// One error report in memory: the "Error" of the application-errors document, built from the
// place where an error was raised, an extra text, files to attach, the application's
// metadata, the computer and the current time (err::ReportEnvironment()).
//
// Build types: the schema knows "Internal", "Alpha", "Beta" and "Release"; an "SQA" build is
// recorded as "Internal". Any other build type, or a part number outside its pattern, throws
// glo::OutOfRange_t and builds no record.

#include "ERR/err_ApplicationErrors.h"

#include "WIN/win_Version.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace err
{
// Pairs of a description and the file's path. Files that cannot be read are left out.
using Files_t = std::vector<std::pair<std::wstring, std::wstring>>;

class ClientError_t
{
public:
    // Empty: only Set, UserDisplayText and Xml may be called.
    ClientError_t();
    ClientError_t(const char* file, std::uint16_t line, const std::wstring& extra,
                  const std::string& subId, const Files_t& files);
    // The application values are the arguments instead of the metadata (the language id
    // stays the environment's).
    ClientError_t(const char* file, std::uint16_t line, const std::wstring& extra,
                  const win::Version_t& version, const std::wstring& buildDate,
                  const std::wstring& buildTime, const std::wstring& buildType,
                  const std::wstring& builder, const std::wstring& productName,
                  const std::wstring& partNumber, const std::string& subId, const Files_t& files);
    // The source name as it stands (not in capitals), line 0, no sub-id.
    ClientError_t(const std::wstring& sourceName, const std::wstring& extra, const Files_t& files);
    explicit ClientError_t(const ae1::Error_t& error);
    ClientError_t(const ClientError_t& other);
    ClientError_t& operator=(const ClientError_t& other);
    virtual ~ClientError_t();

    // Replaces the held error; the old one is gone even when building the new one throws.
    const ae1::Error_t& Set(const char* file, std::uint16_t line, const std::wstring& extra,
                            const std::string& subId, const Files_t& files);

    bool IsEmpty() const { return mError == nullptr; }

    // The operations below halt (glo::Assert) on an empty record.
    const ae1::Error_t& Get() const;
    glo::Optional_t<std::wstring> UserEmail() const;
    // A known value sets the element, an unknown one removes it.
    void UserEmail(const glo::Optional_t<std::wstring>& email);
    glo::Optional_t<std::wstring> UserDescription() const;
    void UserDescription(const glo::Optional_t<std::wstring>& description);
    glo::Optional_t<std::wstring> Application() const;
    std::wstring PartNumber() const;
    win::Version_t AppVersion() const;
    std::wstring BuildType() const;
    std::uint16_t LanguageID() const;
    std::wstring Filename() const;
    std::uint16_t Linenumber() const;
    // «1.2.3» for a release, «1.2.3.4 Beta» for any other build.
    std::wstring FormattedVersion() const;

    // One item per line, each line begun by a line feed; empty for an empty record.
    std::wstring UserDisplayText() const;
    // The document with this one error, UTF-8; empty for an empty record.
    std::string Xml() const;

private:
    ae1::Error_t& Held() const;

    std::unique_ptr<ae1::Error_t> mError;
};

// The file-name part of the narrow path (system encoding), base name and extension in
// capitals: «/a/b/AppController.mm» gives «APPCONTROLLER.MM».
std::wstring Filename(const std::string& sourceFile);

// The build type a record carries for the metadata's type: "SQA" becomes "Internal".
std::wstring RecordBuildType(const std::wstring& buildType);
} // namespace err
