/*
 * Builds the document headers from fixed version numbers and the application's metadata, and turns
 * data versions into the numbers users see. The three header functions share DocInfoOf() and keep
 * their result in a static. The file check and the messages take their values from DocInfo(), so
 * its data version drives them too.
 */
#include "ODB/core/odb_DocInfo.h"

#include "BIN/bin_ifstream.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace odb
{
namespace
{
// Versions are held as major × 100 + minor, so 109 is 1.09. Raising this one needs a new case in
// ExternalOdbVersion(), or FutureVersionMessage() halts.
constexpr std::uint16_t gcDocDataVersion = 109;
constexpr std::uint16_t gcPreviousDataVersion = 108;
constexpr std::uint16_t gcVtlDataVersion = 105;
constexpr std::uint16_t gcVtlHeaderVersion = 100;

std::wstring LocalizedInfoText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"ODB"), __FILE__, __LINE__).Str();
}
} // namespace

doc::Info_t DocInfoOf(const win::AppMetaData_t& app, std::uint16_t dataVersion,
                      std::uint16_t headerVersion)
{
    // Version 2.5 gives 205, the same form as the data versions above.
    const auto version =
        static_cast<std::uint16_t>(app.Version().Major() * 100 + app.Version().Minor());
    return doc::Info_t(gcDocumentType, doc::ApplicationDataVersion_t(doc::Version_t(dataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(version), app.BuildUserId(),
                                           app.BuildDate(), app.BuildTime()),
                       doc::AppName_t(app.ProductName()), doc::Version_t(headerVersion));
}

const doc::Info_t& DocInfo()
{
    static const doc::Info_t info =
        DocInfoOf(win::AppMetaData(), gcDocDataVersion, doc::Info_t::gcHeaderVersion);
    return info;
}

const doc::Info_t& PreviousInfo()
{
    static const doc::Info_t info =
        DocInfoOf(win::AppMetaData(), gcPreviousDataVersion, doc::Info_t::gcHeaderVersion);
    return info;
}

const doc::Info_t& VtlInfo()
{
    static const doc::Info_t info =
        DocInfoOf(win::AppMetaData(), gcVtlDataVersion, gcVtlHeaderVersion);
    return info;
}

bool IsVtlOrOdbFile(const std::wstring& path)
{
    bin::ifstream in(path, fil::FileIntf_t::eShareRead);
    unsigned int type = 0;
    in >> type;
    // The type alone does not tell VTL from ODB, since both headers use gcDocumentType; that takes
    // the data version.
    return !in.fail() && type == DocInfo().DocumentType();
}

std::wstring ExternalOdbVersion(const doc::Info_t& info)
{
    glo::Assert(info.DocumentType() == DocInfo().DocumentType(), __FILE__, __LINE__);
    switch (info.DataVersion().Version().Value())
    {
    case 107:
        return L"1";
    case 108:
        return L"2";
    case 109:
        return L"3";
    // VtlInfo() also ends here: its type passes the check above, but 105 has no number for users.
    default:
        glo::Assert(false, __FILE__, __LINE__);
        return L"";
    }
}

const std::wstring& PreviousVersionMessage()
{
    static const std::wstring message = LocalizedInfoText(
        L"You are attempting to save to a previous file format. Some data may be lost.");
    return message;
}

std::wstring FutureVersionMessage()
{
    // Built anew on each call. The placeholder %1$@ takes the external version of DocInfo(), now
    // "3".
    return win::WResourceString_t(
               win::ResourceId_t(L"The file cannot be read because it uses a subsequent file "
                                 L"version.\nThis program can read VTL files as well as ODB "
                                 L"files version %1$@ and below.",
                                 L"ODB"),
               __FILE__, __LINE__)
        .Replace(ExternalOdbVersion(DocInfo()), __FILE__, __LINE__);
}
} // namespace odb
