/*
 * Streams a link list in the form that the document's data version calls for. Read() and Write()
 * must branch on the same versions, or whatever follows the links is read from the wrong place.
 */
#include "ODB/core/odb_Links.h"

#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcFirstLinkDataVersion = 106;
// A link is at least its zero byte.
constexpr std::uint32_t gcMinLinkBytes = 1;
} // namespace

void Links_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    bin::istream& stream = in.Stream();
    std::vector<std::wstring> links;
    if (version >= gcUtf8DataVersion)
    {
        std::uint32_t count = 0;
        if (!ReadCount(stream, count, gcMinLinkBytes))
            return;
        // On a stream of unknown size the count is unchecked: grow as links really come.
        if (stream.RemainingSize() != bin::ios::gcNoPosition)
            links.reserve(count);
        // Stops at the first failed link, so a false count cannot keep the loop running.
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            String_t link;
            link.Read(in);
            links.push_back(link.Str());
        }
    }
    else if (version >= gcFirstLinkDataVersion)
    {
        String_t link;
        link.Read(in);
        if (!link.Str().empty())
            links.push_back(link.Str());
    }
    // Below 1.06 nothing is read and the list becomes empty.
    if (!stream.fail())
        mLinks = std::move(links);
}

void Links_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    if (version >= gcUtf8DataVersion)
    {
        out.Stream() << static_cast<std::uint32_t>(mLinks.size());
        for (const std::wstring& link : mLinks)
            String_t(link).Write(out);
    }
    else if (version >= gcFirstLinkDataVersion)
    {
        // With no links an empty text is still written, because the reader expects one here; it
        // turns that back into no link.
        String_t(mLinks.empty() ? std::wstring() : mLinks.front()).Write(out);
    }
}
} // namespace odb
