#include "DOC/doc_Output.h"

namespace doc
{
Output_t::Output_t(const Info_t& info, bin::ostream& stream) : mInfo(info), mStream(&stream)
{
    stream << mInfo;
}

Output_t::Output_t(bin::ostream& stream, const Info_t& info, const std::wstring& folder)
    : mInfo(info), mFolder(folder), mStream(&stream)
{
}
} // namespace doc
