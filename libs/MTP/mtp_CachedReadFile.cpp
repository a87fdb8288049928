#include "MTP/mtp_CachedReadFile.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_PageCopy.h"
#include "GLO/glo_Assert.h"
#include "MTP/mtp_Exception.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mtp
{
namespace
{
ObjectIdLookup_t& Lookup()
{
    static ObjectIdLookup_t lookup;
    return lookup;
}
} // namespace

ObjectIdLookup_t SetObjectIdLookup(ObjectIdLookup_t lookup)
{
    std::swap(Lookup(), lookup);
    return lookup;
}

ObjectId_t LookUpObjectId(const std::wstring& path)
{
    if (!Lookup())
        throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    return Lookup()(path);
}

std::uint32_t Page_t::Read(Controller_t& controller, const std::wstring& name, const ObjectId_t& id,
                           std::uint32_t offset, std::uint32_t count)
{
    try
    {
        mValid = controller.Read(id, offset, std::min(count, gcSize), mData.data());
    }
    catch (const Exception_t&)
    {
        mValid = 0;
        throw fil::MediaUnavailable_t(__FILE__, __LINE__,
                                      L"Device Name: " + win::WPath_t(name).Folder());
    }
    return mValid;
}

CachedReadFile_t::CachedReadFile_t(Controller_t& controller, const ObjectId_t& id,
                                   const std::wstring& name, std::size_t pages)
    : mController(controller), mSize(controller.ObjectSize(id)), mName(name), mId(id), mCache(pages)
{
}

CachedReadFile_t::CachedReadFile_t(const std::wstring& path, std::size_t pages)
    : CachedReadFile_t(Controller(), LookUpObjectId(path), path, pages)
{
}

CachedReadFile_t::CachedReadFile_t(const CachedReadFile_t& other)
    : fil::FileIntf_t(), mController(other.mController), mSize(other.mSize), mName(other.mName),
      mId(other.mId), mCache(other.mCache.Capacity())
{
}

const Page_t& CachedReadFile_t::PageAt(std::uint64_t position)
{
    const auto offset = static_cast<std::uint32_t>(position - position % Page_t::gcSize);
    if (mLastPage != nullptr && offset == mLastOffset)
        return *mLastPage;
    const Page_t* page = mCache.FindImpl(offset);
    if (page == nullptr)
    {
        std::unique_ptr<Page_t> fresh = mCache.allocateValue();
        fresh->Read(
            mController, mName, mId, offset,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(Page_t::gcSize, mSize - offset)));
        page = mCache.InsertImpl(offset, std::move(fresh));
    }
    mLastOffset = offset;
    mLastPage = page;
    return *page;
}

std::uint64_t CachedReadFile_t::Read(void* buffer, std::uint64_t n)
{
    return fil::CopyFromPages(mPosition, mSize, buffer, n, Page_t::gcSize,
                              [this](std::uint64_t position) -> const Page_t&
                              { return PageAt(position); });
}

std::uint64_t CachedReadFile_t::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n)
{
    AbsoluteSeek(position);
    return Read(buffer, n);
}

void CachedReadFile_t::Write(const void*, std::uint64_t)
{
    glo::Assert(false, __FILE__, __LINE__);
}

std::uint64_t CachedReadFile_t::RelativeSeek(std::int64_t offset)
{
    const std::int64_t target = std::int64_t(mPosition) + offset;
    if (target < 0 || target > std::int64_t(mSize))
        throw fil::FileError_t(__FILE__, __LINE__, mName);
    mPosition = static_cast<std::uint64_t>(target);
    return mPosition;
}

std::uint64_t CachedReadFile_t::AbsoluteSeek(std::uint64_t position)
{
    if (position == mPosition)
        return mPosition;
    if (position > mSize)
        throw fil::BadPosition(__FILE__, __LINE__, mName, position);
    mPosition = position;
    return mPosition;
}

std::uint32_t CachedReadFile_t::GetBuffer(const unsigned char** data, std::uint32_t* before)
{
    *data = nullptr;
    if (mPosition >= mSize)
        return 0;
    const Page_t* page = nullptr;
    try
    {
        page = &PageAt(mPosition);
    }
    catch (const glo::Exception_t&)
    {
        return 0;
    }
    const auto at = static_cast<std::uint32_t>(mPosition % Page_t::gcSize);
    if (at >= page->ValidCount())
        return 0;
    *data = page->Data() + at;
    if (before != nullptr)
        *before = at + 1;
    return page->ValidCount() - at;
}

glo::SmartPtr_t<fil::FileIntf_t> CachedReadFile_t::CloneForRead() const
{
    return glo::SmartPtr_t<fil::FileIntf_t>(new CachedReadFile_t(*this));
}

void CachedReadFile_t::Close()
{
    mLastPage = nullptr;
    mCache.clear();
}
} // namespace mtp
