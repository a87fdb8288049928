#include "MTP/mtp_CardMedia.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "MTP/mtp_CachedReadFile.h"
#include "MTP/mtp_Exception.h"
#include "WIN/win_WPath.h"

#include <algorithm>

namespace mtp
{
CardMedia_t::CardMedia_t(Controller_t& controller, const ObjectId_t& id, const std::wstring& name)
    : mController(controller), mSize(controller.ObjectSize(id)), mName(name), mId(id)
{
}

CardMedia_t::CardMedia_t(const std::wstring& path)
    : CardMedia_t(Controller(), LookUpObjectId(path), path)
{
}

void CardMedia_t::Write(const void*, std::uint64_t)
{
    glo::Assert(false, __FILE__, __LINE__);
}

std::uint64_t CardMedia_t::Read(void* data, std::uint64_t count)
{
    const auto unavailable = [this] {
        return fil::MediaUnavailable_t(__FILE__, __LINE__,
                                       L"Drive: " + win::WPath_t(mName).Folder());
    };
    // Only the end of the object answers short: the disk layer may ask a whole block there.
    const auto wanted =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(count, mSize - mPosition));
    auto* out = static_cast<std::uint8_t*>(data);
    for (std::uint32_t done = 0; done < wanted;)
    {
        const std::uint32_t piece = std::min(wanted - done, gcMaxPiece);
        std::uint32_t got = 0;
        try
        {
            got = mController.Read(mId, mPosition + done, piece, out + done);
        }
        catch (const Exception_t&)
        {
            throw unavailable();
        }
        if (got < piece)
            throw unavailable();
        done += piece;
    }
    mPosition += wanted;
    return wanted;
}

void CardMedia_t::Seek(std::uint64_t offset)
{
    if (offset > mSize)
        throw fil::BadPosition(__FILE__, __LINE__, mName, offset);
    mPosition = static_cast<std::uint32_t>(offset);
}
} // namespace mtp
