#include "DOC/doc_Input.h"

#include "BIN/bin_ifstream.h"
#include "WIN/win_WPath.h"

namespace doc
{
namespace
{
Info_t InitialInfo()
{
    return Info_t(0, ApplicationDataVersion_t(), AppBuildInfo_t(), glo::Optional_t<AppName_t>(),
                  Version_t(Info_t::gcHeaderVersion));
}
} // namespace

Input_t::Input_t(const std::wstring& path)
    : mInfo(InitialInfo()), mFolder(win::WPath_t(path).Folder()),
      mOwnedStream(std::make_unique<bin::ifstream>(path, fil::FileIntf_t::eShareNone)),
      mStream(mOwnedStream.get())
{
    *mStream >> mInfo;
}

Input_t::Input_t(bin::istream& stream) : mInfo(InitialInfo()), mStream(&stream)
{
    stream >> mInfo;
}

Input_t::Input_t(bin::istream& stream, const Info_t& info, const std::wstring& folder)
    : mInfo(info), mFolder(folder), mStream(&stream)
{
}
} // namespace doc
