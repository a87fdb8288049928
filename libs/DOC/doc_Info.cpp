/*
 * Writes and reads the document header in one fixed order, with the application name last. The
 * header version decides in both directions whether that name is present, so it has to be known
 * before the name is reached.
 */
#include "DOC/doc_Info.h"

#include "GLO/glo_Assert.h"

namespace doc
{
namespace
{
bool HasName(const Version_t& headerVersion)
{
    return headerVersion.Value() >= Info_t::gcNamedHeaderVersion;
}
} // namespace

bin::ostream& operator<<(bin::ostream& out, const Info_t& info)
{
    out << info.DocumentType() << info.HeaderVersion() << info.DataVersion() << info.Build();
    if (HasName(info.HeaderVersion()))
    {
        // A version that calls for a name must come with one, since a reader would otherwise take
        // the bytes that follow for it.
        glo::Assert(info.AppName().IsKnown(), __FILE__, __LINE__);
        out.encodingp(win::gcEncodingAscii);
        out << info.AppName().Value().Name();
    }
    return out;
}

bin::istream& operator>>(bin::istream& in, Info_t& info)
{
    if (in.fail())
        return in;
    std::uint32_t documentType = 0;
    Version_t headerVersion;
    ApplicationDataVersion_t dataVersion;
    AppBuildInfo_t build;
    in >> documentType >> headerVersion >> dataVersion >> build;
    if (in.fail())
        return in;
    glo::Optional_t<AppName_t> appName;
    if (HasName(headerVersion))
    {
        in.encodingg(win::gcEncodingAscii);
        std::wstring name;
        in >> name;
        if (in.fail())
            return in;
        appName = AppName_t(std::move(name));
    }
    // Assigned only once each field has been read, so a failure on the way leaves the caller's
    // object as it was.
    info = Info_t(documentType, dataVersion, build, appName, headerVersion);
    return in;
}
} // namespace doc
