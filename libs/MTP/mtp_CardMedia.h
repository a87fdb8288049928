#pragma once
// A read-only view of one object on an MTP device as a disk-image medium: every read goes
// straight to the device with GetPartialObject (in pieces of at most gcMaxPiece bytes, each
// one transaction) into the caller's buffer, nothing cached. The size is read once, at
// construction. One thread at a time; the reads of one device pass its device lock.

#include "DSK/dsk_Media.h"
#include "MTP/mtp_Controller.h"

#include <cstdint>
#include <string>

namespace mtp
{
class CardMedia_t : public dsk::Media_t
{
public:
    // The most bytes one GetPartialObject asks for: well below the cap of a data phase kept
    // in memory (gcMaxDataPhaseSize).
    static constexpr std::uint32_t gcMaxPiece = 1024 * 1024;

    // The object behind the mirror path (LookUpObjectId), on Controller(). Throws
    // glo::CommunicationsError_t for a path no storage knows, mtp::Exception_t when the
    // drive's device is not open.
    explicit CardMedia_t(const std::wstring& path);
    // The object's size comes from the controller (mtp::Exception_t when the drive's device
    // is not open); the name is the path the object was opened by.
    CardMedia_t(Controller_t& controller, const ObjectId_t& id, const std::wstring& name);

    std::uint64_t Size() const override { return mSize; }
    // A programming error: halts the program.
    void Write(const void* data, std::uint64_t count) override;
    // Up to count bytes, fewer only at the end of the object. A device that answers fewer
    // bytes than the object holds there (a cut-off transfer, a device gone) throws
    // fil::MediaUnavailable_t ("Drive: " and the name's drive part) and leaves the position.
    std::uint64_t Read(void* data, std::uint64_t count) override;
    // A position beyond the size throws fil::BadFilePosition_t.
    void Seek(std::uint64_t offset) override;
    std::wstring Name() const override { return mName; }
    bool IsReadOnly() const override { return true; }
    bool IsBandwidthLimited() const override { return false; }

    const ObjectId_t& Id() const { return mId; }

private:
    Controller_t& mController;
    std::uint32_t mSize;
    std::uint32_t mPosition = 0;
    std::wstring mName;
    ObjectId_t mId;
};
} // namespace mtp
