#include "DOC/doc_Input.h"

namespace doc
{
namespace
{
Info_t InitialInfo()
{
    return Info_t(0, ApplicationDataVersion_t(), AppBuildInfo_t(), glo::Optional_t<AppName_t>(), Version_t(Info_t::gcHeaderVersion));
}
} // namespace

Input_t::Input_t(bin::istream& stream) : mInfo(InitialInfo()), mStream(&stream)
{
    stream >> mInfo;
}

Input_t::Input_t(bin::istream& stream, const Info_t& info, const std::wstring& folder)
    : mInfo(info), mFolder(folder), mStream(&stream)
{
}
} // namespace doc
