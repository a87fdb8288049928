/*
 * Plays the device's side of MTP transactions for the tests. What the library writes to the pipe
 * arrives in Take, which decodes a command, gathers its data phase if it has one, and passes it to
 * Answer. Answer looks for a refusal first, then reads or changes the stored objects and queues
 * the reply containers on the same pipe, where the library reads them. The command's code,
 * parameters and transaction id are kept in members until its answer is queued, so one transaction
 * runs at a time.
 */
#pragma once
// An MTP device in memory behind a FakeUsbPipe_t: storages, an object tree with contents,
// private objects that only the maker's vendor listing 0x9002 returns, and the operations
// the library sends. Operations can be refused with a response code; every command is
// recorded.

#include "MTP/mtp_DataStream.h"
#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_StorageInfo.h"
#include "MTP/mtp_Text.h"
#include "MTP/mtp_Transaction.h"
#include "MTP/tests/mtp_FakeUsbPipe.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mtp::test
{
class FakeMtpResponder_t
{
public:
    struct Object_t
    {
        std::uint32_t storage = 0;
        // 0: the storage's root.
        std::uint32_t parent = 0;
        std::wstring name;
        bool folder = false;
        // Listed only by the vendor operation.
        bool hidden = false;
        Bytes_t content;
        std::wstring modified;
    };

    // As recorded by Take, parameters has five entries, with 0 for those not sent; a test cannot
    // tell a missing parameter from a 0.
    struct Command_t
    {
        std::uint16_t code;
        std::vector<std::uint32_t> parameters;
    };

    // The pipe keeps a callback that holds this object's address, so the responder must stay where
    // it is and must not be destroyed while the pipe can still be written to.
    explicit FakeMtpResponder_t(FakeUsbPipe_t& pipe) : mPipe(pipe)
    {
        pipe.Device([this](const std::uint8_t* data, std::uint32_t size) { Take(data, size); });
    }

    void AddStorage(std::uint32_t id, std::uint16_t type, const std::wstring& description,
                    std::uint64_t capacity = 1 << 30, std::uint64_t free = 1 << 20)
    {
        StorageInfo_t info;
        info.storageType = type;
        info.maxCapacity = capacity;
        info.freeSpaceInBytes = free;
        info.storageDescription = description;
        mStorages[id] = info;
        // The map sorts by id, so the order of adding is kept separately and GetStorageIds answers
        // in that order. Adding an id twice replaces its data but lists the id twice.
        mStorageOrder.push_back(id);
    }
    std::uint32_t Add(std::uint32_t storage, std::uint32_t parent, const std::wstring& name,
                      bool folder, Bytes_t content = {}, bool hidden = false)
    {
        // Handles start at 1 and are not given out again after a deletion, which leaves 0 free to
        // mean a storage's root. The parent is not checked for existence.
        const std::uint32_t handle = mNextHandle++;
        mObjects[handle] = {storage, parent, name, folder, hidden, std::move(content), L""};
        // mObjects and mChildren have to change together: Children looks up each handle listed
        // here with at(), which throws when the object is missing.
        mChildren[parent].push_back(handle);
        return handle;
    }
    // The folder's listings (0: a storage's root) also give this handle, which need name no
    // object: a folder can list itself or one above it.
    void ListAlso(std::uint32_t folder, std::uint32_t handle)
    {
        mAlsoListed[folder].push_back(handle);
    }
    // Answers the operation with the code (after its data phase, if any).
    void Refuse(std::uint16_t operation, std::uint16_t response) { mRefused[operation] = response; }
    // Partial reads answer this many bytes more than asked.
    void Overfill(std::uint32_t extra) { mOverfill = extra; }
    // Keeps only the first bytes of the object's content: reads beyond them answer short.
    void Cut(std::uint32_t handle, std::size_t size) { mObjects.at(handle).content.resize(size); }
    // The object's whole transfer (GetObject) ends after this many bytes, in a data phase that
    // says so, while its info keeps the full size: a transfer cut short.
    void CutTransfer(std::uint32_t handle, std::size_t size) { mCutTransfers[handle] = size; }
    // Answers SendObjectInfo OK but without parameters.
    void OmitNewHandle() { mOmitHandle = true; }
    // Answers OpenSession with SessionAlreadyOpen and this session id.
    void SessionAlreadyOpen(std::uint32_t id) { mOpenSessionId = id; }

    const std::map<std::uint32_t, Object_t>& Objects() const { return mObjects; }
    // Gives the match with the lowest handle, or null. Storages are not compared, so equal names
    // in the roots of two storages, both with parent 0, are not told apart. The pointer holds
    // until the object is deleted.
    const Object_t* Find(std::uint32_t parent, const std::wstring& name) const
    {
        for (const auto& [handle, object] : mObjects)
            if (object.parent == parent && object.name == name)
                return &object;
        return nullptr;
    }
    // Returns 0 when nothing matches, which can be no object's handle as Add starts at 1.
    std::uint32_t HandleOf(std::uint32_t parent, const std::wstring& name) const
    {
        for (const auto& [handle, object] : mObjects)
            if (object.parent == parent && object.name == name)
                return handle;
        return 0;
    }
    // Refused and unsupported commands are in here as well, since Take records a command before it
    // is answered.
    const std::vector<Command_t>& Commands() const { return mCommands; }
    std::size_t Count(std::uint16_t code) const
    {
        return static_cast<std::size_t>(std::count_if(mCommands.begin(), mCommands.end(),
                                                      [&](const Command_t& c)
                                                      { return c.code == code; }));
    }
    // Stays 0 when the device claims a session that was already open, because OpenSession then
    // returns before storing the id.
    std::uint32_t SessionId() const { return mSessionId; }
    // The transaction ids of the commands, in order.
    const std::vector<std::uint32_t>& TransactionIds() const { return mIds; }
    std::size_t ZeroLengthPackets() const { return mZeroLengthPackets; }

private:
    // Receives one transfer from the host. Depending on mAwaitingData it is the next part of a
    // data phase or a new command; a command has to hold at least the container header.
    void Take(const std::uint8_t* data, std::uint32_t size)
    {
        // A zero-length packet may end a data phase but carries nothing, so it is counted and left
        // out of both the data and the commands.
        if (size == 0)
        {
            ++mZeroLengthPackets;
            return;
        }
        if (mAwaitingData)
        {
            // The first four bytes of a data container give its total length, header included.
            // They are read once, from the first transfer, which must hold at least these four.
            if (mData.empty())
                std::memcpy(&mDataLength, data, 4);
            mData.insert(mData.end(), data, data + size);
            // A data phase may come in several transfers, so the answer waits until the announced
            // length is reached. With a 12-byte header, a payload of 10 bytes is complete at 22.
            if (mData.size() >= mDataLength)
            {
                mAwaitingData = false;
                // The header is cut off here, so Answer gets the bare payload.
                Answer(Bytes_t(mData.begin() + gcBulkDataHeaderSize, mData.end()));
                mData.clear();
            }
            return;
        }
        const Header_t header = Header_t::Read(data);
        mCurrent.code = header.code;
        // Filled with zeros up to five entries, so that Answer can use p[0] to p[2] without
        // looking at how many were sent.
        mCurrent.parameters.assign(5, 0);
        // A command of 24 bytes with a 12-byte header carries (24 - 12) / 4 = 3 parameters; beyond
        // five they are ignored.
        const std::uint32_t count = std::min<std::uint32_t>((size - gcBulkDataHeaderSize) / 4, 5);
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(&mCurrent.parameters[i], data + gcBulkDataHeaderSize + 4 * i, 4);
        mId = header.transactionId;
        mIds.push_back(mId);
        mCommands.push_back(mCurrent);
        // For these three operations the host sends data after the command, so nothing may be
        // answered yet. The other commands are answered at once with an empty payload.
        mAwaitingData = header.code == gcMtpOpSendObjectInfo || header.code == gcMtpOpSendObject ||
                        header.code == gcMtpOpSetObjectPropValue;
        if (!mAwaitingData)
            Answer({});
    }

    // Queues the response container that ends a transaction, under the id of the command it
    // answers.
    void Respond(std::uint16_t code, std::initializer_list<std::uint32_t> parameters = {})
    {
        mPipe.QueueContainer(Response(code, mId, parameters));
    }
    // Queues the data container first and the OK response behind it, the order in which the host
    // expects to read them.
    void Send(const Bytes_t& payload)
    {
        mPipe.QueueContainer(Container(gcUsbOpTypeData, mCurrent.code, mId, payload));
        Respond(gcMtpRespOk);
    }
    // An MTP array is a 32-bit count followed by its elements, so two handles take 12 bytes and an
    // empty array takes 4.
    static Bytes_t Array(const std::vector<std::uint32_t>& elements)
    {
        DataStream_t stream;
        stream << static_cast<std::uint32_t>(elements.size());
        for (const std::uint32_t element : elements)
            stream << element;
        return stream.Bytes();
    }
    // Lists what lies directly in a folder of one storage; 0 and 0xFFFFFFFF both mean the root.
    // Hidden objects are included if all is set. The handles given to ListAlso are appended
    // without the storage and hidden filters.
    std::vector<std::uint32_t> Children(std::uint32_t storage, std::uint32_t parent, bool all) const
    {
        std::vector<std::uint32_t> handles;
        const auto children = mChildren.find(parent == 0xFFFFFFFF ? 0 : parent);
        if (children == mChildren.end())
            return handles;
        for (const std::uint32_t handle : children->second)
        {
            const Object_t& object = mObjects.at(handle);
            if (object.storage == storage && (all || !object.hidden))
                handles.push_back(handle);
        }
        if (const auto also = mAlsoListed.find(parent == 0xFFFFFFFF ? 0 : parent);
            also != mAlsoListed.end())
            handles.insert(handles.end(), also->second.begin(), also->second.end());
        return handles;
    }
    void Erase(std::uint32_t handle)
    {
        // Children returns a new vector, so the recursive calls can shorten mChildren while this
        // loop runs. It is asked for hidden objects too, or they would be left behind without a
        // parent.
        for (const std::uint32_t child : Children(mObjects[handle].storage, handle, true))
            Erase(child);
        // Has to come before the object is erased, since the parent is read from its entry;
        // afterwards operator[] would create an empty one with parent 0.
        std::erase(mChildren[mObjects[handle].parent], handle);
        mObjects.erase(handle);
    }

    void Answer(const Bytes_t& data)
    {
        const std::vector<std::uint32_t>& p = mCurrent.parameters;
        // Checked before anything is changed: a refused deletion deletes nothing and a refused
        // SendObjectInfo adds no object. A refusal stays in force for later commands with the same
        // code.
        if (const auto refused = mRefused.find(mCurrent.code); refused != mRefused.end())
            return Respond(refused->second);
        switch (mCurrent.code)
        {
        case gcMtpOpOpenSession:
            // Tests whether an id was set, not its value, so a session id of 0 is reported as
            // well.
            if (mOpenSessionId)
                return Respond(gcMtpRespSessionAlreadyOpen, {*mOpenSessionId});
            mSessionId = p[0];
            return Respond(gcMtpRespOk);
        case gcMtpOpGetStorageIds:
            return Send(Array(mStorageOrder));
        case gcMtpOpGetStorageInfo:
        {
            const auto storage = mStorages.find(p[0]);
            if (storage == mStorages.end())
                return Respond(gcMtpRespInvalidStorageId);
            DataStream_t stream;
            const StorageInfo_t& info = storage->second;
            // The order and widths are those StorageInfo_t parses: three 16-bit fields, two raw
            // 64-bit numbers, a 32-bit number and two strings.
            stream << info.storageType << info.fileSystemType << info.accessCapability;
            stream.BinOutput(&info.maxCapacity, 8);
            stream.BinOutput(&info.freeSpaceInBytes, 8);
            stream << info.freeSpaceInObjects << info.storageDescription << info.volumeIdentifier;
            return Send(stream.Bytes());
        }
        case gcMtpOpGetObjectHandles:
            // The standard operation has the parent in its third parameter; the format filter in
            // the second is ignored, and hidden objects are left out.
            return Send(Array(Children(p[0], p[2], false)));
        case gcMtpOpOrveltGetObjectHandles:
            // Here the parent is the second parameter, and hidden objects are listed too.
            return Send(Array(Children(p[0], p[1], true)));
        case gcMtpOpGetObjectInfo:
        {
            const auto found = mObjects.find(p[0]);
            if (found == mObjects.end())
                return Respond(gcMtpRespInvalidObjectHandle);
            const Object_t& object = found->second;
            ObjectInfo_t info;
            info.storageId = object.storage;
            info.objectFormat = object.folder ? gcMtpObjFmtAssociation : gcMtpObjFmtUnknown;
            info.associationType = object.folder ? gcMtpAssocTypeGenericFolder : 0;
            // Taken from the content as it is now, so Cut lowers the reported size while
            // CutTransfer does not affect it.
            info.compressedSize = static_cast<std::uint32_t>(object.content.size());
            info.parentObject = object.parent;
            info.fileName = object.name;
            info.modificationDate = object.modified;
            Bytes_t bytes;
            info.GetData(bytes);
            return Send(bytes);
        }
        case gcMtpOpGetObject:
        {
            const auto found = mObjects.find(p[0]);
            if (found == mObjects.end())
                return Respond(gcMtpRespInvalidObjectHandle);
            const Bytes_t& content = found->second.content;
            const auto cut = mCutTransfers.find(p[0]);
            if (cut == mCutTransfers.end())
                return Send(content);
            // The container's length matches the shortened data and the response is OK, so the
            // host can notice the loss just by comparing with the size in the object's info.
            return Send(Bytes_t(content.begin(),
                                content.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(cut->second, content.size()))));
        }
        case gcMtpOpGetPartialObject:
        {
            const auto found = mObjects.find(p[0]);
            if (found == mObjects.end())
                return Respond(gcMtpRespInvalidObjectHandle);
            const Bytes_t& content = found->second.content;
            // Both ends are limited to the content. With 4000 bytes left, a request for 100 bytes
            // from 3950 gets 50, and one from 4000 on gets an empty data phase with OK. Overfill
            // cannot reach past the end either.
            const std::size_t from = std::min<std::size_t>(p[1], content.size());
            const std::size_t to = std::min<std::size_t>(from + p[2] + mOverfill, content.size());
            return Send(Bytes_t(content.begin() + static_cast<std::ptrdiff_t>(from),
                                content.begin() + static_cast<std::ptrdiff_t>(to)));
        }
        case gcMtpOpDeleteObject:
            if (!mObjects.contains(p[0]))
                return Respond(gcMtpRespInvalidObjectHandle);
            Erase(p[0]);
            return Respond(gcMtpRespOk);
        case gcMtpOpSendObjectInfo:
        {
            const ObjectInfo_t info(data);
            // Storage and parent come from the command's parameters, not from the dataset, of
            // which the name and the format are used.
            const std::uint32_t parent = p[1] == 0xFFFFFFFF ? 0 : p[1];
            // The object exists from here on with empty content; its handle is remembered because
            // SendObject does not name one.
            mPending =
                Add(p[0], parent, info.fileName, info.objectFormat == gcMtpObjFmtAssociation);
            if (mOmitHandle)
                return Respond(gcMtpRespOk);
            // The third parameter is the new handle, the one value the host could not know
            // beforehand.
            return Respond(gcMtpRespOk, {p[0], parent, mPending});
        }
        case gcMtpOpSendObject:
            // Fills the object that the latest SendObjectInfo created, so that operation has to
            // come first.
            mObjects[mPending].content = data;
            return Respond(gcMtpRespOk);
        // The property code in the second parameter is not looked at: whatever is set is read as a
        // string and stored as the modification date.
        case gcMtpOpSetObjectPropValue:
        {
            if (!mObjects.contains(p[0]))
                return Respond(gcMtpRespInvalidObjectHandle);
            std::wstring date;
            DataStream_t stream(data);
            stream >> date;
            mObjects[p[0]].modified = date;
            return Respond(gcMtpRespOk);
        }
        default:
            return Respond(gcMtpRespOperationNotSupported);
        }
    }

    FakeUsbPipe_t& mPipe;
    std::map<std::uint32_t, StorageInfo_t> mStorages;
    std::vector<std::uint32_t> mStorageOrder;
    std::map<std::uint32_t, Object_t> mObjects;
    // The handles in each folder (0: a storage's root), in the order they were added.
    std::map<std::uint32_t, std::vector<std::uint32_t>> mChildren;
    std::map<std::uint32_t, std::vector<std::uint32_t>> mAlsoListed;
    std::map<std::uint16_t, std::uint16_t> mRefused;
    std::map<std::uint32_t, std::size_t> mCutTransfers;
    // Without a value OpenSession accepts the id the host proposes.
    std::optional<std::uint32_t> mOpenSessionId;
    std::vector<Command_t> mCommands;
    std::vector<std::uint32_t> mIds;
    std::size_t mZeroLengthPackets = 0;
    // Set by the command and still needed after its data phase, when Answer runs.
    Command_t mCurrent{};
    std::uint32_t mNextHandle = 1;
    std::uint32_t mPending = 0;
    std::uint32_t mId = 0;
    std::uint32_t mSessionId = 0;
    std::uint32_t mOverfill = 0;
    bool mOmitHandle = false;
    bool mAwaitingData = false;
    std::uint32_t mDataLength = 0;
    // The data container received so far, header included; empty between data phases, which is how
    // Take recognizes the first transfer.
    Bytes_t mData;
};
} // namespace mtp::test
