#pragma once
// A read-only view of one object on an MTP device as a file: 4,096-byte pages read with
// GetPartialObject through the controller and kept in a most-recently-used cache; the page
// used last is found without a look-up. The size is read once, at construction. One thread
// at a time; the reads of one device pass its device lock.

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_MRUCache.h"
#include "MTP/mtp_Controller.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace mtp
{
class Page_t
{
public:
    static constexpr std::uint32_t gcSize = 4096;

    // Fills the page with up to count bytes of the object from the offset; returns the
    // valid count. Throws fil::MediaUnavailable_t ("Device Name: " and the name's drive
    // part) when the controller throws.
    std::uint32_t Read(Controller_t& controller, const std::wstring& name, const ObjectId_t& id,
                       std::uint32_t offset, std::uint32_t count);

    std::uint32_t ValidCount() const { return mValid; }
    const std::uint8_t* Data() const { return mData.data(); }

private:
    std::uint32_t mValid = 0;
    std::array<std::uint8_t, gcSize> mData;
};

// The object behind a path of a storage's mirror folder. The device layer, which keeps the
// storages, installs it; it throws glo::CommunicationsError_t for a path no storage knows.
using ObjectIdLookup_t = std::function<ObjectId_t(const std::wstring& path)>;
// Returns the look-up installed before.
ObjectIdLookup_t SetObjectIdLookup(ObjectIdLookup_t lookup);
// The object behind the mirror path through the installed look-up; glo::CommunicationsError_t
// when none is installed or the path is unknown.
ObjectId_t LookUpObjectId(const std::wstring& path);

class CachedReadFile_t : public fil::FileIntf_t
{
public:
    static constexpr std::size_t gcDefaultPages = 12;

    // The object behind the mirror path, through the installed look-up, on Controller().
    // Throws glo::CommunicationsError_t when no look-up is installed or the path is unknown,
    // mtp::Exception_t when the drive's device is not open.
    explicit CachedReadFile_t(const std::wstring& path, std::size_t pages = gcDefaultPages);

    // The object's size comes from the controller, which throws mtp::Exception_t when the
    // drive's device is not open. The name is the path the object was opened by.
    CachedReadFile_t(Controller_t& controller, const ObjectId_t& id, const std::wstring& name,
                     std::size_t pages = gcDefaultPages);
    // The same object with the same size and capacity, an empty cache, at position 0.
    CachedReadFile_t(const CachedReadFile_t& other);

    const std::wstring& Name() const { return mName; }
    const ObjectId_t& Id() const { return mId; }

    std::uint64_t Size() const override { return mSize; }
    // Fewer bytes than asked at the end of the object, or when the device answers short.
    std::uint64_t Read(void* buffer, std::uint64_t n) override;
    // An offset beyond the size throws fil::BadFilePosition_t.
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override;
    // A programming error: halts the program.
    void Write(const void* data, std::uint64_t n) override;
    std::uint64_t CurrentPosition() const override { return mPosition; }
    // A target outside 0 to the size throws fil::FileError_t.
    std::uint64_t RelativeSeek(std::int64_t offset) override;
    // A position beyond the size throws fil::BadFilePosition_t.
    std::uint64_t AbsoluteSeek(std::uint64_t position) override;
    // The page of the current position; 0 (and null) when it cannot be read.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override;
    glo::SmartPtr_t<fil::FileIntf_t> CloneForRead() const override;
    bool IsOpen() const override { return true; }
    // Drops the cached pages.
    void Close() override;

private:
    const Page_t& PageAt(std::uint64_t position);

    Controller_t& mController;
    std::uint64_t mSize;
    std::uint64_t mPosition = 0;
    std::wstring mName;
    ObjectId_t mId;
    glo::PointerMRUCache_t<std::uint32_t, Page_t> mCache;
    std::uint32_t mLastOffset = 0xFFFFFFFF;
    const Page_t* mLastPage = nullptr;
};
} // namespace mtp
