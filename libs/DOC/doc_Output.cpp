#include "DOC/doc_Output.h"

#include "BIN/bin_ofstream.h"
#include "WIN/win_WPath.h"

namespace doc
{
Output_t::Output_t(const Info_t& info, const std::wstring& path)
    : mInfo(info), mFolder(win::WPath_t(path).Folder()),
      mOwnedStream(std::make_unique<bin::ofstream>(path, fil::FileIntf_t::eShareNone)),
      mStream(mOwnedStream.get())
{
    *mStream << mInfo;
}

Output_t::Output_t(const Info_t& info, bin::ostream& stream) : mInfo(info), mStream(&stream)
{
    stream << mInfo;
}

Output_t::Output_t(bin::ostream& stream, const Info_t& info, const std::wstring& folder)
    : mInfo(info), mFolder(folder), mStream(&stream)
{
}
} // namespace doc
