#include "DSK/dsk_Directory.h"

#include "DSK/dsk_Cache.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>

namespace dsk
{
namespace
{
std::wstring DirectoryWide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

std::string DirectoryNarrow(const std::wstring& name)
{
    // Names were checked by File_t::Make8Dot3: ASCII only.
    return std::string(name.begin(), name.end());
}

// The name as the directory keys it, or empty when it breaks the 8.3 rule.
std::wstring DirectoryKeyOf(const std::string& recordName)
{
    const std::wstring name = DirectoryWide(recordName);
    try
    {
        return File_t::Make8Dot3(name) == name ? name : std::wstring();
    }
    catch (const fil::BadFileName_t&)
    {
        return std::wstring();
    }
}

// Closes a buffer opened for writing when the rewrite fails; the failure that counts is the
// first one.
class DirectoryOpenedForWrite_t
{
public:
    explicit DirectoryOpenedForWrite_t(FileBuffer_t& buffer) : mBuffer(buffer)
    {
        mBuffer.Open(FileBuffer_t::eWrite);
    }
    ~DirectoryOpenedForWrite_t()
    {
        if (!mClosed)
        {
            try
            {
                mBuffer.Close();
            }
            catch (...)
            {
            }
        }
    }
    void Close()
    {
        mClosed = true;
        mBuffer.Close();
    }

private:
    FileBuffer_t& mBuffer;
    bool mClosed = false;
};
} // namespace

DirectoryImpl_t::DirectoryImpl_t(FileBuffer_t& own, DirectoryReading_t* reading) : mOwn(own)
{
    if (!own.IsDirectory() || own.Size() % DirectoryRecord_t::mcSize != 0)
        throw fil::BadFile_t(__FILE__, __LINE__, own.Name());
    if (reading != nullptr)
        Read(*reading);
    else
        glo::Assert(own.Size() == 0, __FILE__, __LINE__);
    // A root always lists itself: its records are how the partition finds it again.
    if (own.IsRoot() && Find(std::wstring()) == nullptr)
        mEntries.emplace(std::wstring(), std::make_unique<FileBuffer_t>(
                                             own.Partition(), this, std::wstring(), true,
                                             own.IsReadOnly(), 0, std::vector<std::uint16_t>()));
}

void DirectoryImpl_t::Read(DirectoryReading_t& reading)
{
    if (mOwn.Size() == 0)
        return;
    if (reading.mDepth > gcMaxDirectoryDepth)
        throw BadImageHeader_t(__FILE__, __LINE__);
    for (std::uint16_t number : mOwn.Blocks())
    {
        if (reading.mClaimed[number])
            throw BadImageHeader_t(__FILE__, __LINE__);
        reading.mClaimed[number] = true;
    }
    PrivPartition_t& partition = mOwn.Partition();
    const bool root = mOwn.IsRoot();
    std::uint32_t at =
        root ? std::uint32_t{partition.BootRecord().mBootSectorCount} * gcSectorSize : 0;
    if (at >= mOwn.Size())
        return;
    // Its blocks must hold its size before anything is allocated for it; a block past the end
    // of the medium holds nothing, so what is read is bounded by the medium.
    std::uint64_t held = 0;
    for (std::uint16_t number : mOwn.Blocks())
        if (partition.Cache().HoldsData(number))
            held += mOwn.BlockSize();
    if (mOwn.Size() > held)
        throw fil::BadFile_t(__FILE__, __LINE__, mOwn.Name());
    std::vector<std::uint8_t> bytes(mOwn.Size() - at);
    mOwn.Open(FileBuffer_t::eRead);
    try
    {
        mOwn.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), at);
    }
    catch (...)
    {
        mOwn.Close();
        throw;
    }
    mOwn.Close();

    struct Parsed_t
    {
        DirectoryRecord_t record;
        std::wstring key;
        std::size_t index;
    };
    std::vector<Parsed_t> parsed;
    const std::size_t count = bytes.size() / DirectoryRecord_t::mcSize;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* raw = bytes.data() + i * DirectoryRecord_t::mcSize;
        DirectoryRecord_t record = DirectoryRecord_t::Parse(raw);
        if (!record.InUse())
            continue;
        std::wstring key = DirectoryKeyOf(record.mName);
        if (key.empty() && !(root && record.mName.empty()))
        {
            RawRecord_t copy;
            std::copy(raw, raw + copy.size(), copy.begin());
            SetAside(record, copy);
            continue;
        }
        parsed.push_back({std::move(record), std::move(key), i});
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Parsed_t& a, const Parsed_t& b)
                     { return a.key != b.key ? a.key < b.key : a.record.mPart < b.record.mPart; });
    // Entries are made once all their records are known: a buffer marks its blocks in use.
    struct Pending_t
    {
        std::wstring key;
        DirectoryRecord_t first;
        std::vector<std::uint16_t> blocks;
    };
    std::vector<Pending_t> pending;
    for (std::size_t i = 0; i < parsed.size(); ++i)
    {
        const Parsed_t& item = parsed[i];
        if (i > 0 && parsed[i - 1].key == item.key &&
            parsed[i - 1].record.mPart == item.record.mPart)
            continue;
        if (item.record.mPart == 0)
        {
            pending.push_back({item.key, item.record, item.record.mBlocks});
            continue;
        }
        if (pending.empty() || pending.back().key != item.key)
        {
            RawRecord_t copy;
            const std::uint8_t* raw = bytes.data() + item.index * DirectoryRecord_t::mcSize;
            std::copy(raw, raw + copy.size(), copy.begin());
            SetAside(item.record, copy);
            continue;
        }
        std::vector<std::uint16_t>& list = pending.back().blocks;
        list.insert(list.end(), item.record.mBlocks.begin(), item.record.mBlocks.end());
    }
    // The records are parsed: their bytes go before the subdirectories are read.
    bytes = std::vector<std::uint8_t>();
    // One line per directory, however many records a damaged one holds.
    if (!mSetAside.empty())
        win::Log(L"IMG directory \"" + mOwn.Name() + L"\": " + std::to_wstring(mSetAside.size()) +
                 L" records kept out of the listing (a name the format cannot hold, or a "
                 L"continuation without its first record)");
    for (Pending_t& entry : pending)
    {
        const bool directory = (entry.first.mFlags & DirectoryRecord_t::mcDirectory) != 0;
        const bool readOnly = (entry.first.mFlags & DirectoryRecord_t::mcReadOnly) != 0;
        auto buffer =
            std::make_unique<FileBuffer_t>(partition, this, entry.key, directory, readOnly,
                                           entry.first.mSize, std::move(entry.blocks));
        FileBuffer_t& made = *buffer;
        mEntries.emplace(entry.key, std::move(buffer));
        if (directory && !entry.key.empty())
        {
            ++reading.mDepth;
            mSubDirs.emplace(entry.key, std::make_unique<DirectoryImpl_t>(made, &reading));
            --reading.mDepth;
        }
    }
}

void DirectoryImpl_t::SetAside(const DirectoryRecord_t& record, const RawRecord_t& raw)
{
    for (std::uint16_t number : record.mBlocks)
        mOwn.Partition().AllocateBlock(number);
    mSetAside.push_back(raw);
}

FileBuffer_t* DirectoryImpl_t::Find(const std::wstring& name) const
{
    const auto found = mEntries.find(name);
    return found == mEntries.end() ? nullptr : found->second.get();
}

DirectoryImpl_t* DirectoryImpl_t::SubDirectory(const std::wstring& name) const
{
    const auto found = mSubDirs.find(name);
    return found == mSubDirs.end() ? nullptr : found->second.get();
}

FileBuffer_t& DirectoryImpl_t::CreateFileBuffer(const std::wstring& name, bool directory)
{
    if (mOwn.IsReadOnly() && !mOwn.IsRoot())
        throw fil::BadFile_t(__FILE__, __LINE__, mOwn.Name());
    if (Find(name) != nullptr)
        throw fil::BadFile_t(__FILE__, __LINE__, name);
    auto buffer = std::make_unique<FileBuffer_t>(mOwn.Partition(), this, name, directory, false, 0,
                                                 std::vector<std::uint16_t>());
    FileBuffer_t& made = *buffer;
    mEntries.emplace(name, std::move(buffer));
    Flush();
    return made;
}

DirectoryImpl_t& DirectoryImpl_t::CreateDirectory(const std::wstring& name)
{
    FileBuffer_t& buffer = CreateFileBuffer(name, true);
    auto made = std::make_unique<DirectoryImpl_t>(buffer, nullptr);
    DirectoryImpl_t& directory = *made;
    mSubDirs.emplace(name, std::move(made));
    return directory;
}

void DirectoryImpl_t::RemoveFile(const std::wstring& name)
{
    FileBuffer_t* buffer = Find(name);
    if (buffer == nullptr)
        return;
    if (buffer->IsDirectory())
        throw fil::BadFile_t(__FILE__, __LINE__, name);
    if (buffer->IsOpen())
        throw fil::FileIsOpen_t(__FILE__, __LINE__, name);
    buffer->ReadOnlyFlag(false);
    // The entry goes with its blocks; one rewrite at the end says so.
    const bool suspended = mSuspended;
    mSuspended = true;
    try
    {
        buffer->Open(FileBuffer_t::eWrite);
        buffer->Truncate(0);
        buffer->Close();
    }
    catch (...)
    {
        mSuspended = suspended;
        throw;
    }
    mSuspended = suspended;
    mEntries.erase(name);
    Flush();
}

void DirectoryImpl_t::RemoveDirectory(const std::wstring& name)
{
    DirectoryImpl_t* directory = SubDirectory(name);
    if (directory == nullptr)
        return;
    if (directory->mOwn.Size() != 0)
        throw fil::BadFile_t(__FILE__, __LINE__, name);
    if (directory->mOwn.IsOpen())
        throw fil::FileIsOpen_t(__FILE__, __LINE__, name);
    mSubDirs.erase(name);
    mEntries.erase(name);
    Flush();
}

void DirectoryImpl_t::CopyFrom(DirectoryImpl_t& source)
{
    // One rewrite at the end, not one per copied entry.
    const bool suspended = mSuspended;
    mSuspended = true;
    try
    {
        CopyEntriesFrom(source);
    }
    catch (...)
    {
        mSuspended = suspended;
        try
        {
            Flush();
        }
        catch (...)
        {
            glo::ReportCaughtException(__FILE__, __LINE__);
        }
        throw;
    }
    mSuspended = suspended;
    Flush();
}

void DirectoryImpl_t::CopyEntriesFrom(DirectoryImpl_t& source)
{
    for (const auto& [name, buffer] : source.mEntries)
    {
        // A root's own entry is not copied.
        if (name.empty())
            continue;
        if (buffer->IsDirectory())
        {
            DirectoryImpl_t* from = source.SubDirectory(name);
            if (from != nullptr && SubDirectory(name) == nullptr)
                CreateDirectory(name).CopyFrom(*from);
            continue;
        }
        File_t target(name, Directory_t(this), File_t::eWrite, glo::SmartPtr_t<Disk_t>());
        File_t from(*buffer, glo::SmartPtr_t<Disk_t>());
        target.CopyFrom(from);
        target.Close();
    }
}

std::vector<std::uint8_t> DirectoryImpl_t::Records(bool rootReadOnly) const
{
    std::vector<std::uint8_t> bytes;
    for (const auto& [name, buffer] : mEntries)
    {
        // A root's own entry describes the root file as it is now, also after it has grown.
        const bool self = mOwn.IsRoot() && name.empty();
        const FileBuffer_t& entry = self ? mOwn : *buffer;
        const bool readOnly = self ? rootReadOnly : entry.IsReadOnly();
        const std::vector<std::uint16_t>& blocks = entry.Blocks();
        const std::size_t records = DirRecordsNeeded(blocks.size());
        DirectoryRecord_t record;
        record.mInUse = true;
        record.mName = DirectoryNarrow(name);
        for (std::size_t k = 0; k < records; ++k)
        {
            const std::size_t from = k * DirectoryRecord_t::mcBlocksPerRecord;
            const std::size_t to =
                std::min(blocks.size(), from + DirectoryRecord_t::mcBlocksPerRecord);
            record.mPart = static_cast<std::uint8_t>(k);
            record.mSize = k == 0 ? entry.Size() : 0;
            record.mFlags = k == 0
                                ? static_cast<std::uint8_t>(
                                      (entry.IsDirectory() ? DirectoryRecord_t::mcDirectory : 0) |
                                      (readOnly ? DirectoryRecord_t::mcReadOnly : 0))
                                : 0;
            record.mBlocks.assign(blocks.begin() + from, blocks.begin() + to);
            bytes.resize(bytes.size() + DirectoryRecord_t::mcSize);
            record.Write(bytes.data() + bytes.size() - DirectoryRecord_t::mcSize);
        }
    }
    for (const RawRecord_t& raw : mSetAside)
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    return bytes;
}

void DirectoryImpl_t::WriteChanged(const std::vector<std::uint8_t>& records, std::uint32_t start)
{
    // Block by block: a rewrite after one entry changed writes the blocks of that entry, not
    // the whole directory again.
    const std::uint32_t blockSize = mOwn.BlockSize();
    const auto end = static_cast<std::uint32_t>(start + records.size());
    std::vector<std::uint8_t> stored(blockSize);
    for (std::uint32_t at = start; at < end;)
    {
        const std::uint32_t next = std::min(end, (at / blockSize + 1) * blockSize);
        const std::uint32_t n = next - at;
        const std::uint8_t* wanted = records.data() + (at - start);
        if (next <= mOwn.Size())
        {
            std::uint32_t from = at;
            mOwn.Read(stored.data(), n, from);
            if (std::equal(wanted, wanted + n, stored.begin()))
            {
                at = next;
                continue;
            }
        }
        mOwn.Write(wanted, n, at);
    }
}

void DirectoryImpl_t::Flush()
{
    if (mSuspended)
        return;
    const bool root = mOwn.IsRoot();
    const bool readOnly = mOwn.IsReadOnly();
    const std::uint32_t start =
        root ? std::uint32_t{mOwn.Partition().BootRecord().mBootSectorCount} * gcSectorSize : 0;
    if (root)
        mOwn.ReadOnlyFlag(false);
    try
    {
        DirectoryOpenedForWrite_t opened(mOwn);
        std::vector<std::uint8_t> records = Records(readOnly);
        if (root)
        {
            // The root keeps its size unless its records need more; it grows by whole blocks,
            // and its own records then list the new blocks too.
            while (start + records.size() > mOwn.Size())
            {
                const std::uint64_t blockSize = mOwn.BlockSize();
                const std::uint64_t need =
                    (start + records.size() + blockSize - 1) / blockSize * blockSize;
                const std::vector<std::uint8_t> filler(need - mOwn.Size(), gcNoData);
                std::uint32_t at = mOwn.Size();
                mOwn.Write(filler.data(), static_cast<std::uint32_t>(filler.size()), at);
                records = Records(readOnly);
            }
            std::vector<std::uint8_t> empty(DirectoryRecord_t::mcSize, gcNoData);
            empty[0] = 0;
            while (start + records.size() < mOwn.Size())
                records.insert(records.end(), empty.begin(), empty.end());
        }
        WriteChanged(records, start);
        if (!root)
            mOwn.Truncate(start + static_cast<std::uint32_t>(records.size()));
        opened.Close();
    }
    catch (...)
    {
        mOwn.ReadOnlyFlag(readOnly);
        throw;
    }
    mOwn.ReadOnlyFlag(readOnly);
}

DirectoryImpl_t& Directory_t::Impl() const
{
    glo::Assert(mImpl != nullptr, __FILE__, __LINE__);
    return *mImpl;
}

File_t Directory_t::const_iterator::operator*() const
{
    return File_t(*mAt->second, glo::SmartPtr_t<Disk_t>());
}

std::wstring Directory_t::Name() const
{
    return Impl().Own().Name();
}

Directory_t Directory_t::ParentDirectory() const
{
    return Directory_t(Impl().Own().Directory());
}

bool Directory_t::FileExists(const std::wstring& name) const
{
    const FileBuffer_t* buffer = Impl().Find(File_t::Make8Dot3(name));
    return buffer != nullptr && !buffer->IsDirectory();
}

bool Directory_t::SubDirectoryExists(const std::wstring& name) const
{
    const FileBuffer_t* buffer = Impl().Find(File_t::Make8Dot3(name));
    return buffer != nullptr && buffer->IsDirectory();
}

void Directory_t::RemoveFile(const std::wstring& name)
{
    Impl().RemoveFile(File_t::Make8Dot3(name));
}

void Directory_t::SetReadOnly(const std::wstring& name)
{
    const std::wstring key = File_t::Make8Dot3(name);
    FileBuffer_t* buffer = Impl().Find(key);
    if (buffer == nullptr)
        throw fil::FileNotFound_t(__FILE__, __LINE__, key);
    buffer->SetReadOnly();
}

void Directory_t::ClearReadOnly(const std::wstring& name)
{
    const std::wstring key = File_t::Make8Dot3(name);
    FileBuffer_t* buffer = Impl().Find(key);
    if (buffer == nullptr)
        throw fil::FileNotFound_t(__FILE__, __LINE__, key);
    buffer->ClearReadOnly();
}

Directory_t Directory_t::CreateDirectory(const std::wstring& name)
{
    return Directory_t(&Impl().CreateDirectory(File_t::Make8Dot3(name)));
}

Directory_t Directory_t::SubDirectory(const std::wstring& name) const
{
    const std::wstring key = File_t::Make8Dot3(name);
    DirectoryImpl_t* directory = Impl().SubDirectory(key);
    if (directory == nullptr)
        throw fil::FileNotFound_t(__FILE__, __LINE__, key);
    return Directory_t(directory);
}

void Directory_t::RemoveDirectory(const std::wstring& name)
{
    Impl().RemoveDirectory(File_t::Make8Dot3(name));
}

void Directory_t::CopyFrom(Directory_t& source)
{
    Impl().CopyFrom(source.Impl());
}

void Directory_t::Flush()
{
    Impl().Flush();
}

void Directory_t::SuspendFlush()
{
    Impl().SuspendFlush();
}

void Directory_t::ResumeFlush()
{
    Impl().ResumeFlush();
}

Directory_t::const_iterator Directory_t::begin() const
{
    return const_iterator(Impl().Entries().begin());
}

Directory_t::const_iterator Directory_t::end() const
{
    return const_iterator(Impl().Entries().end());
}

bool Directory_t::empty() const
{
    return Impl().Own().Size() == 0;
}

std::size_t Directory_t::NumFiles() const
{
    return Impl().Entries().size();
}

SuspendedFlush_t::SuspendedFlush_t(Directory_t& directory) : mDirectory(directory)
{
    mDirectory.SuspendFlush();
}

SuspendedFlush_t::~SuspendedFlush_t()
{
    mDirectory.ResumeFlush();
    try
    {
        mDirectory.Flush();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}
} // namespace dsk
