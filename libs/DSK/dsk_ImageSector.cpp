#include "DSK/dsk_ImageSector.h"

#include "BIN/bin_memstream.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_PartNumber.h"
#include "DSK/dsk_Signature.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstring>

namespace dsk
{
namespace
{
constexpr std::uint32_t gcPositionSectorLimit = 1u << 23;
constexpr std::uint16_t gcSectorSizeExponent = 9;
constexpr std::size_t gcLabelFirstBytes = 20;
constexpr std::size_t gcLabelLastBytes = 30;
constexpr std::size_t gcSignatureAt = 0x10;
constexpr std::size_t gcBootRecordAt = 0x40;
constexpr std::size_t gcPartitionSectorTail = 381;

// A field of the image that must hold.
void ImageRequire(bool condition, const char* file, std::uint16_t line)
{
    if (!condition)
        throw BadStream_t(file, line);
}

// The bytes read so far must all have been there: the streams read a 512-byte buffer.
void ImageRequireGood(bin::istream& in, const char* file, std::uint16_t line)
{
    ImageRequire(!in.fail(), file, line);
}

// The label in the system encoding (UTF-8), cut to 50 bytes at the end of a whole character
// and filled with spaces.
std::string LabelBytes(const std::wstring& label)
{
    std::string bytes = glo::string(label, win::SystemEncoding());
    if (bytes.size() > BootRecord_t::mcLabelBytes)
    {
        std::size_t cut = BootRecord_t::mcLabelBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.resize(cut);
    }
    bytes.resize(BootRecord_t::mcLabelBytes, ' ');
    return bytes;
}
} // namespace

Position_t::Position_t(std::uint32_t sector, const Geometry_t& geometry)
{
    const std::uint32_t perCylinder = geometry.SectorsPerCylinder();
    const std::uint32_t cylinder = sector / perCylinder;
    const std::uint32_t head = (sector % perCylinder) / geometry.SectorsPerTrack();
    const std::uint32_t number = sector % geometry.SectorsPerTrack() + 1;
    if (sector >= gcPositionSectorLimit || cylinder >= geometry.Cylinders() || cylinder >= 1024 ||
        head > 0xFF || number >= 64)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Sector has no partition table position");
    mHead = static_cast<std::uint8_t>(head);
    mSector = static_cast<std::uint8_t>(number);
    mCylinder = static_cast<std::uint16_t>(cylinder);
}

std::int64_t Position_t::Sector(const Geometry_t& geometry) const
{
    return std::int64_t{mSector} - 1 + std::int64_t{mHead} * geometry.SectorsPerTrack() +
           std::int64_t{mCylinder} * geometry.SectorsPerCylinder();
}

void Position_t::Read(bin::istream& in)
{
    std::uint8_t sectorAndCylinder = 0;
    std::uint8_t cylinderLow = 0;
    in >> mHead >> sectorAndCylinder >> cylinderLow;
    mSector = sectorAndCylinder & 0x3F;
    mCylinder = static_cast<std::uint16_t>(((sectorAndCylinder & 0xC0) << 2) | cylinderLow);
}

void Position_t::Write(bin::ostream& out) const
{
    out << mHead << static_cast<std::uint8_t>(mSector | ((mCylinder >> 2) & 0xC0))
        << static_cast<std::uint8_t>(mCylinder & 0xFF);
}

ImageHeader_t::ImageHeader_t() : mPartNumber(L"000-00000-00") {}

void ImageHeader_t::Read(bin::istream& in)
{
    std::uint8_t versionHigh = 0;
    std::uint8_t versionLow = 0;
    in.ignore(8);
    in >> versionHigh >> versionLow;
    in.ignore(4);
    in >> mFlags;
    in.ignore(1);
    std::array<std::uint8_t, Signature_t::mcSize> signature{};
    in.BinInput(signature.data(), Signature_t::mcSize);
    std::uint16_t sectorSize = 0;
    std::uint16_t sectorsPerTrack = 0;
    std::uint16_t heads = 0;
    std::uint16_t cylinders = 0;
    in >> sectorSize >> sectorsPerTrack >> heads >> cylinders;
    in.ignore(18);
    std::array<std::uint8_t, gcPackedPartNumberSize> packed{};
    in.BinInput(packed.data(), gcPackedPartNumberSize);
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    in >> year >> month >> day >> hour >> minute >> second;
    ImageRequireGood(in, __FILE__, __LINE__);
    ImageRequire(IsImageSignature(signature.data()), __FILE__, __LINE__);
    ImageRequire(sectorSize == gcSectorSize, __FILE__, __LINE__);
    ImageRequire(sectorsPerTrack != 0 && sectorsPerTrack < 256 && heads != 0 && cylinders != 0,
                 __FILE__, __LINE__);
    mVersion = static_cast<std::uint16_t>(versionHigh * 100 + versionLow);
    mDemo = IsDemoSignature(signature.data());
    mGeometry = Geometry_t(static_cast<std::uint8_t>(sectorsPerTrack), heads, cylinders);
    mPartNumber = UnpackString(packed.data());
    mTime = glo::Time_t(year, month, day, hour, minute, second);
}

void ImageHeader_t::Write(bin::ostream& out) const
{
    const std::tm utc = mTime.Utc();
    std::array<std::uint8_t, gcPackedPartNumberSize> packed{};
    PackString(mPartNumber, packed.data());
    out.fill(0, 8);
    out << static_cast<std::uint8_t>(mVersion / 100) << static_cast<std::uint8_t>(mVersion % 100)
        << static_cast<std::uint8_t>(utc.tm_mon + 1) << static_cast<std::uint8_t>(utc.tm_year);
    out.fill(0, 2);
    out << mFlags;
    out.fill(0, 1);
    out.write(mDemo ? Signature_t::mcDemoSignature : Signature_t::mcRegularSignature,
              Signature_t::mcSize);
    out << static_cast<std::uint16_t>(gcSectorSize)
        << static_cast<std::uint16_t>(mGeometry.SectorsPerTrack()) << mGeometry.Heads()
        << mGeometry.Cylinders();
    out.fill(0, 18);
    out.write(packed.data(), gcPackedPartNumberSize);
    out << static_cast<std::uint16_t>(utc.tm_year + 1900)
        << static_cast<std::uint8_t>(utc.tm_mon + 1) << static_cast<std::uint8_t>(utc.tm_mday)
        << static_cast<std::uint8_t>(utc.tm_hour) << static_cast<std::uint8_t>(utc.tm_min)
        << static_cast<std::uint8_t>(utc.tm_sec);
}

BootRecord_t::BootRecord_t(const std::wstring& label, const Geometry_t& geometry,
                           std::uint8_t blockExponent, std::uint16_t blockCount)
    : mLabel(label), mHeads(geometry.Heads()), mSectorsPerTrack(geometry.SectorsPerTrack()),
      mBlockExponent(blockExponent), mBlockCount(blockCount)
{
}

void BootRecord_t::Read(bin::istream& in)
{
    std::array<char, 6> signature{};
    std::string label(mcLabelBytes, ' ');
    std::uint8_t sectorExponent = 0;
    in >> mBootSectorCount;
    in.BinInput(signature.data(), signature.size());
    in.ignore(2);
    in.BinInput(label.data(), gcLabelFirstBytes);
    in >> mHeads >> mSectorsPerTrack >> sectorExponent >> mBlockExponent >> mBlockCount;
    in.BinInput(label.data() + gcLabelFirstBytes, gcLabelLastBytes);
    ImageRequireGood(in, __FILE__, __LINE__);
    ImageRequire(std::memcmp(signature.data(), mcSignature, signature.size()) == 0, __FILE__,
                 __LINE__);
    ImageRequire(sectorExponent == gcSectorSizeExponent, __FILE__, __LINE__);
    ImageRequire(mBlockExponent <= gcMaxBlockExponent && BlockSize() >= mcMinBlockSize, __FILE__,
                 __LINE__);
    label.erase(label.find_last_not_of(' ') + 1);
    mLabel = glo::wstring(label, win::SystemEncoding());
}

void BootRecord_t::Write(bin::ostream& out) const
{
    const std::string label = LabelBytes(mLabel);
    out << mBootSectorCount;
    out.write(mcSignature, 6);
    out.fill(0, 2);
    out.write(label.data(), gcLabelFirstBytes);
    out << mHeads << mSectorsPerTrack << static_cast<std::uint8_t>(gcSectorSizeExponent)
        << mBlockExponent << mBlockCount;
    out.write(label.data() + gcLabelFirstBytes, gcLabelLastBytes);
}

void PartitionDescriptor_t::Read(bin::istream& in, const Geometry_t& geometry)
{
    std::uint8_t status = 0;
    std::uint8_t type = 0;
    Position_t first;
    Position_t last;
    in >> status;
    first.Read(in);
    in >> type;
    last.Read(in);
    in >> mFirstSector >> mSectorCount;
    ImageRequireGood(in, __FILE__, __LINE__);
    ImageRequire(status == 0 && type == 0, __FILE__, __LINE__);
    mGeometry = geometry;
    if (mSectorCount == 0)
        return;
    ImageRequire(first.Sector(geometry) == std::int64_t{mFirstSector}, __FILE__, __LINE__);
    ImageRequire(last.Sector(geometry) == static_cast<std::int64_t>(EndSector()) - 1, __FILE__,
                 __LINE__);
}

void PartitionDescriptor_t::Write(bin::ostream& out) const
{
    out << std::uint8_t{0};
    Position_t(mFirstSector, mGeometry).Write(out);
    out << std::uint8_t{0};
    Position_t(static_cast<std::uint32_t>(EndSector() - 1), mGeometry).Write(out);
    out << mFirstSector << mSectorCount;
}

std::vector<PartitionDescriptor_t> PartitionRecord_t::Read(bin::istream& in,
                                                           const Geometry_t& geometry)
{
    std::vector<PartitionDescriptor_t> partitions;
    std::uint64_t end = 0;
    in.ignore(mcReservedSize);
    for (std::size_t slot = 0; slot < gcMaxPartitions; ++slot)
    {
        PartitionDescriptor_t descriptor;
        descriptor.Read(in, geometry);
        if (descriptor.mSectorCount == 0)
            continue;
        ImageRequire(descriptor.mFirstSector == end, __FILE__, __LINE__);
        end = descriptor.EndSector();
        partitions.push_back(descriptor);
    }
    std::uint16_t signature = 0;
    in >> signature;
    ImageRequireGood(in, __FILE__, __LINE__);
    ImageRequire(signature == mcSignature, __FILE__, __LINE__);
    return partitions;
}

void PartitionRecord_t::Write(bin::ostream& out,
                              const std::vector<PartitionDescriptor_t>& partitions)
{
    out.fill(0, mcReservedSize);
    for (const PartitionDescriptor_t& descriptor : partitions)
        descriptor.Write(out);
    out.fill(0, static_cast<std::uint32_t>((gcMaxPartitions - partitions.size()) *
                                           PartitionDescriptor_t::mcSize));
    out << mcSignature;
}

FirstImageSector_t::FirstImageSector_t(const Geometry_t& geometry, bool demo)
{
    mHeader.mGeometry = geometry;
    mHeader.mDemo = demo;
    mBootRecord.mHeads = geometry.Heads();
    mBootRecord.mSectorsPerTrack = geometry.SectorsPerTrack();
}

FirstImageSector_t::FirstImageSector_t(const std::uint8_t* stored)
{
    const Signature_t signature(stored + gcSignatureAt);
    ImageRequire(signature.IsValid() || signature.IsEncrypted(), __FILE__, __LINE__);
    mKey = Enigma_t<std::uint8_t>(signature.Key());
    Sector_t decoded;
    mKey.Decrypt(stored, decoded.data(), decoded.size());
    bin::imemstream in(decoded.data());
    mHeader.Read(in);
    mBootRecord.Read(in);
    mPartitions = PartitionRecord_t::Read(in, mHeader.mGeometry);
    ImageRequire(mHeader.mGeometry.SectorsPerTrack() == mBootRecord.mSectorsPerTrack &&
                     mHeader.mGeometry.Heads() == mBootRecord.mHeads,
                 __FILE__, __LINE__);
}

Sector_t FirstImageSector_t::Bytes() const
{
    Sector_t bytes{};
    bin::omemstream out(bytes.data());
    mHeader.Write(out);
    mBootRecord.Write(out);
    PartitionRecord_t::Write(out, mPartitions);
    mKey.Decrypt(bytes.data(), bytes.size());
    return bytes;
}

FirstPartitionSector_t::FirstPartitionSector_t(const std::uint8_t* stored,
                                               const Enigma_t<std::uint8_t>& key)
{
    Sector_t decoded;
    key.Decrypt(stored, decoded.data(), decoded.size());
    bin::imemstream in(decoded.data() + gcBootRecordAt);
    mBootRecord.Read(in);
}

Sector_t FirstPartitionSector_t::Bytes() const
{
    Sector_t bytes{};
    bin::omemstream out(bytes.data() + gcBootRecordAt);
    mBootRecord.Write(out);
    static_assert(gcBootRecordAt + BootRecord_t::mcSize + gcPartitionSectorTail == gcSectorSize);
    return bytes;
}
} // namespace dsk
