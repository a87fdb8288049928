/*
 * Builds one error record from a source place, a text, files and environment facts, then hands it
 * out as single values, as display text or as XML. The constructors that take a source place or
 * name, and Set, go through MakeError, which reads the attached files at that moment, so the
 * record no longer depends on them afterwards. The record lives in mError, which may be null; the
 * accessors reach it through Held(), while UserDisplayText and Xml test for null themselves and
 * return an empty string.
 */
#include "ERR/err_ClientError.h"

#include "ERR/err_ReportEnvironment.h"

#include "XML/xml_OutputStream.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_WPath.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace err
{
namespace
{
// False for a missing file or one that cannot be opened. An empty file counts as read and gives no
// bytes, so it is still attached.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes)
{
    if (!win::FileExists(path))
        return false;
    std::ifstream file(glo::string(path, win::Utf8Encoding()), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// With neither text nor files the result is unknown, so that the record carries no "Extra". The
// text becomes a single piece; the files share one BinaryFile_t among the wildcards.
xml::Optional_t<ae1::Extra_t> MakeExtra(const std::wstring& extra, const Files_t& files)
{
    if (extra.empty() && files.empty())
        return {};
    ae1::Extra_t result;
    if (!extra.empty())
        result.Text.push_back(extra);
    if (!files.empty())
    {
        xml::Vector_t<bf1::File_t> read;
        for (const auto& [description, path] : files)
        {
            std::vector<std::uint8_t> bytes;
            // An unreadable file is skipped rather than thrown on, so that a lost attachment does
            // not cost the whole report.
            if (!ReadWholeFile(path, bytes))
                continue;
            bf1::File_t file(bytes);
            file.FileName = ae1::String_t(win::WPath_t(path).BaseExtension());
            file.Description = ae1::String_t(description);
            read.push_back(file);
        }
        result.Wildcards.Elements({xml::WildcardPtr_t(new bf1::BinaryFile_t(read))});
    }
    return result;
}

// The application part is built first: a build type or part number that is refused throws here,
// before any attached file is read.
std::unique_ptr<ae1::Error_t> MakeError(const std::wstring& sourceName, std::uint16_t line,
                                        const std::wstring& extra, const std::string& subId,
                                        const Files_t& files, const ApplicationFacts_t& app)
{
    const ReportEnvironment_t& environment = ReportEnvironment();
    const win::Version_t& v = app.mVersion;
    const ae1::Application_t application(
        ae1::Token_t(app.mProductName),
        ae1::Build_t(ae1::Version_t(v.Major(), v.Minor(), v.Build(), v.Revision()),
                     ae1::BuildType_t(RecordBuildType(app.mBuildType)),
                     ae1::Token_t(app.mBuildDate + L", " + app.mBuildTime),
                     ae1::Token_t(app.mBuilder)),
        environment.mLanguageId(), ae1::PartNumber_t(app.mPartNumber));
    ae1::Exception_t exception(ae1::SourceCodeLocation_t(ae1::Token_t(sourceName), line));
    // An empty sub-id leaves the optional element unknown instead of storing an empty one.
    if (!subId.empty())
        exception.SubId = ae1::Token_t(glo::wstring(subId, glo::gcErrStdEncoding()));
    exception.Extra = MakeExtra(extra, files);
    const ae1::Computer_t computer(ae1::Token_t(environment.mOsStr()),
                                   ae1::Token_t(environment.mProcessorStr()),
                                   environment.mRamSizeKilobytes());
    return std::make_unique<ae1::Error_t>(exception, application, computer, environment.mNow());
}

glo::Optional_t<std::wstring> OptionalText(const xml::Optional_t<ae1::Token_t>& value)
{
    glo::Optional_t<std::wstring> text;
    if (value.IsKnown())
        text.Value(value.Value().Value());
    return text;
}
} // namespace

// No dot is added between the two halves, so it has to come with Extension().
std::wstring Filename(const std::string& sourceFile)
{
    const win::WPath_t path(glo::wstring(sourceFile, win::SystemEncoding()));
    return glo::toupperstr(path.Base(), win::SystemEncoding()) +
           glo::toupperstr(path.Extension(), win::SystemEncoding());
}

// The comparison is exact: "SQA" is mapped, but "sqa" passes unchanged and is then refused by
// BuildType_t.
std::wstring RecordBuildType(const std::wstring& buildType)
{
    return buildType == L"SQA" ? L"Internal" : buildType;
}

ClientError_t::ClientError_t() = default;

// The qualified name is needed because the member Filename() hides the free function inside the
// class. The file pointer is turned into a std::string and so must not be null.
ClientError_t::ClientError_t(const char* file, std::uint16_t line, const std::wstring& extra,
                             const std::string& subId, const Files_t& files)
    : mError(MakeError(err::Filename(file), line, extra, subId, files,
                       ReportEnvironment().mApplication()))
{
}

// The braces fill the facts by position. Six of the values are plain wide strings, so a swapped
// pair would still compile and only show up in the report.
ClientError_t::ClientError_t(const char* file, std::uint16_t line, const std::wstring& extra,
                             const win::Version_t& version, const std::wstring& buildDate,
                             const std::wstring& buildTime, const std::wstring& buildType,
                             const std::wstring& builder, const std::wstring& productName,
                             const std::wstring& partNumber, const std::string& subId,
                             const Files_t& files)
    : mError(
          MakeError(err::Filename(file), line, extra, subId, files,
                    {version, buildDate, buildTime, buildType, builder, productName, partNumber}))
{
}

ClientError_t::ClientError_t(const std::wstring& sourceName, const std::wstring& extra,
                             const Files_t& files)
    : mError(
          MakeError(sourceName, 0, extra, std::string(), files, ReportEnvironment().mApplication()))
{
}

ClientError_t::ClientError_t(const ae1::Error_t& error)
    : mError(std::make_unique<ae1::Error_t>(error))
{
}

// Copies the record itself, not the pointer, so that changing the user's e-mail address in one
// object leaves the other alone. An empty source gives an empty copy.
ClientError_t::ClientError_t(const ClientError_t& other)
    : mError(other.mError ? std::make_unique<ae1::Error_t>(*other.mError) : nullptr)
{
}

ClientError_t& ClientError_t::operator=(const ClientError_t& other)
{
    // The new copy is complete before the old record is released, so a copy that throws leaves
    // this object as it was.
    if (this != &other)
        mError = other.mError ? std::make_unique<ae1::Error_t>(*other.mError) : nullptr;
    return *this;
}

ClientError_t::~ClientError_t() = default;

const ae1::Error_t& ClientError_t::Set(const char* file, std::uint16_t line,
                                       const std::wstring& extra, const std::string& subId,
                                       const Files_t& files)
{
    // References obtained earlier from Get() or Set() end here. If MakeError then throws, the
    // object stays empty and the accessors halt until a later Set succeeds.
    mError.reset();
    mError = MakeError(err::Filename(file), line, extra, subId, files,
                       ReportEnvironment().mApplication());
    return *mError;
}

// Const, yet it gives a changeable record, because a const unique_ptr does not make its target
// const. This lets the getters and the setters share one null check.
ae1::Error_t& ClientError_t::Held() const
{
    glo::Assert(mError != nullptr, __FILE__, __LINE__);
    return *mError;
}

const ae1::Error_t& ClientError_t::Get() const
{
    return Held();
}

glo::Optional_t<std::wstring> ClientError_t::UserEmail() const
{
    return OptionalText(Held().UserEmail);
}

void ClientError_t::UserEmail(const glo::Optional_t<std::wstring>& email)
{
    Held().UserEmail = email.IsKnown() ? xml::Optional_t<ae1::Token_t>(email.Value())
                                       : xml::Optional_t<ae1::Token_t>();
}

glo::Optional_t<std::wstring> ClientError_t::UserDescription() const
{
    glo::Optional_t<std::wstring> text;
    if (Held().UserDescription.IsKnown())
        text.Value(Held().UserDescription.Value().Value());
    return text;
}

void ClientError_t::UserDescription(const glo::Optional_t<std::wstring>& description)
{
    Held().UserDescription = description.IsKnown()
                                 ? xml::Optional_t<ae1::String_t>(description.Value())
                                 : xml::Optional_t<ae1::String_t>();
}

// The name is a required part of the record, so the result is known whenever this returns.
glo::Optional_t<std::wstring> ClientError_t::Application() const
{
    glo::Optional_t<std::wstring> name;
    name.Value(Held().Application.Name.Value());
    return name;
}

std::wstring ClientError_t::PartNumber() const
{
    return Held().Application.PartNumber.Value();
}

win::Version_t ClientError_t::AppVersion() const
{
    const ae1::Version_t& v = Held().Application.Build.Version;
    return win::Version_t(std::to_wstring(v.VersionMajor.Value()) + L"." +
                          std::to_wstring(v.VersionMinor.Value()) + L"." +
                          std::to_wstring(v.BuildMajor.Value()) + L"." +
                          std::to_wstring(v.BuildMinor.Value()));
}

std::wstring ClientError_t::BuildType() const
{
    return Held().Application.Build.Type.Value();
}

std::uint16_t ClientError_t::LanguageID() const
{
    return Held().Application.LanguageID.Value();
}

std::wstring ClientError_t::Filename() const
{
    return Held().Exception.SourceCodeLocation.SourceFileName.Value();
}

std::uint16_t ClientError_t::Linenumber() const
{
    return Held().Exception.SourceCodeLocation.SourceFileLine.Value();
}

std::wstring ClientError_t::FormattedVersion() const
{
    const win::Version_t v = AppVersion();
    std::wstring text = std::to_wstring(v.Major()) + L"." + std::to_wstring(v.Minor()) + L"." +
                        std::to_wstring(v.Build());
    if (BuildType() != L"Release")
        text += L"." + std::to_wstring(v.Revision()) + L" " + BuildType();
    return text;
}

std::wstring ClientError_t::UserDisplayText() const
{
    if (!mError)
        return {};
    const ae1::Error_t& error = *mError;
    const ae1::Application_t& app = error.Application;
    const ae1::Version_t& v = app.Build.Version;
    const std::wstring& type = app.Build.Type.Value();
    const glo::Time_t& time = error.Time.Value();

    std::wostringstream text;
    text << L"\nApp: " << app.Name.Value();
    // Reads the UTC calendar fields as if they were local time; the difference from the true time
    // is the zone's offset. Two hours ahead of UTC, 12:00 UTC read as local is 10:00 UTC, which
    // leaves 7200 seconds, shown as 2. The division is done in double so that 19800 seconds gives
    // 5.5.
    const double offsetSeconds = static_cast<double>(static_cast<std::int64_t>(time.Get()) -
                                                     glo::Time_t::MakeLocalTime(time.Utc()).Get());
    text << L"\nAt: " << time.ToStringLocal(1, 2) << L" (UTC" << offsetSeconds / 60 / 60 << L")";
    text << L"\nOS: " << error.Computer.OperatingSystem.Value();
    text << L"\nProcessor: " << error.Computer.Processor.Value() << L", RAM: "
         << error.Computer.RamSize.Value();
    text << L"\n"
         << error.Exception.SourceCodeLocation.SourceFileName.Value() << L"-"
         << error.Exception.SourceCodeLocation.SourceFileLine.Value() << L"-"
         << v.VersionMajor.Value() << L"." << v.VersionMinor.Value() << L"."
         << v.BuildMajor.Value();
    if (type == L"Release")
        text << L"." << v.BuildMinor.Value();
    // The type tested is the recorded one, so an "SQA" build shows its build time and builder just
    // as "Internal" does. "Alpha" shows the time alone.
    if (type == L"Internal" || type == L"Alpha")
    {
        text << L"\n" << app.Build.Time.Value();
        if (type == L"Internal")
            text << L"(" << app.Build.Builder.Value() << L")";
    }
    if (error.Exception.Extra.IsKnown())
    {
        const ae1::Extra_t& extra = error.Exception.Extra.Value();
        text << L"\n";
        // The pieces are joined without a separator; line breaks between them have to be part of
        // the text.
        for (const std::wstring& piece : extra.Text)
            text << piece;
        for (const xml::WildcardPtr_t& element : extra.Wildcards.Elements())
        {
            // Wildcards may hold any kind of extension element; only embedded files have something
            // to show here, so the cast passes over the others.
            const auto* binary = dynamic_cast<const bf1::BinaryFile_t*>(element.Get());
            if (binary == nullptr)
                continue;
            for (const bf1::File_t& file : binary->File)
                if (file.FileName.IsKnown())
                    text << L"\nAttached File: " << file.FileName.Value().Value();
        }
    }
    return text.str();
}

std::string ClientError_t::Xml() const
{
    if (!mError)
        return {};
    xml::OStringStream_t stream;
    // The report is built around a copy of the held error, so writing leaves the record itself
    // untouched. Prefix and schema location stay unknown by default.
    ae1::ErrorReport_t(xml::Vector_t<ae1::Error_t>{*mError}).Write(stream);
    return stream.Str();
}
} // namespace err
