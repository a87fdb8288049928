#include "POI/poi_OpfFormat.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_record.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "POI/poi_RegularFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace poi
{
namespace
{
// Points written between two cancel polls and progress reports.
const std::uint32_t gcPointsPerStep = 4096;
// A record's length and type before its body.
const std::uint64_t gcRecordFrameBytes = 5;

void WriteText(bin::ostream& out, const std::wstring& text)
{
    out << glo::Utf8(text);
}

// Records are read in order; each read must give a whole record.
class RecordReader_t
{
public:
    explicit RecordReader_t(bin::istream& in) : mIn(in) {}

    // The next record, of any type.
    void Next(bin::record_t& record, const wchar_t* what)
    {
        if (!Read(record))
            throw InvalidOpfFile_t(__FILE__, __LINE__, std::wstring(what) + L" record missing");
    }

    // The next record, of the expected type.
    void Next(bin::record_t& record, char expected, const wchar_t* what)
    {
        Next(record, what);
        if (record.Type() != expected)
            throw InvalidOpfFile_t(__FILE__, __LINE__, std::wstring(what) + L" record missing");
    }

    // False at the end of the stream.
    bool Read(bin::record_t& record)
    {
        if (mIn.RemainingSize() == 0)
            return false;
        mIn >> record;
        if (mIn.fail())
            throw InvalidOpfFile_t(__FILE__, __LINE__, L"a record is cut short");
        return true;
    }

private:
    bin::istream& mIn;
};

std::wstring ReadText(bin::istream& in)
{
    std::string text;
    in >> text;
    return glo::FromUtf8(text);
}

void Check(const bin::istream& record, const wchar_t* what)
{
    if (record.fail())
        throw InvalidOpfFile_t(__FILE__, __LINE__, std::wstring(what) + L" record too short");
}

OpfHeader_t ReadHeader(bin::istream& in, RecordReader_t& records)
{
    const doc::Input_t input(in);
    const doc::Info_t& info = input.Info();
    if (in.fail() || info.DocumentType() != OpfFileInfo().DocumentType())
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"not a POI file");
    if (info.DataVersion().Version().Value() > gcOpfDataVersion)
        throw InvalidOpfFile_t(__FILE__, __LINE__,
                               L"made by a newer version (data version " +
                                   info.DataVersion().Version().String() + L")");
    bin::record_t record(0);
    records.Next(record, gcFileRecord, L"file");
    OpfHeader_t header;
    record >> header.mFormatId >> header.mCreator >> header.mCategoryCount >> header.mPointCount;
    Check(record, L"file");
    if (header.mFormatId != gcOpfFormatId)
        throw InvalidOpfFile_t(__FILE__, __LINE__,
                               L"unknown format " + glo::FromUtf8(header.mFormatId));
    return header;
}

// A point record's fields, read from its body: the texts are views into it.
struct PointFields_t
{
    PointView_t mPoint;
    std::array<std::string_view, gcMaxPhones> mPhones;
};

// Reads the body as the writer lays it out. A field cut short leaves the rest unread and the
// record too short; a latitude beyond 90 degrees and more than gcMaxPhones phones are refused.
class PointParser_t
{
public:
    explicit PointParser_t(const std::vector<unsigned char>& body)
        : mAt(body.data()), mEnd(body.data() + body.size())
    {
    }

    void Parse(PointFields_t& fields)
    {
        PointView_t& point = fields.mPoint;
        const std::int32_t lat = Scalar<std::int32_t>();
        const std::int32_t lon = Scalar<std::int32_t>();
        if (lat < geo::gcMinLat.Value() || lat > geo::gcMaxLat.Value())
            throw InvalidOpfFile_t(__FILE__, __LINE__, L"a latitude beyond 90 degrees");
        point.mPosition = geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
        point.mName = Text();
        point.mComment = Text();
        point.mProximity.MakeUnknown();
        if (Scalar<std::uint8_t>() != 0)
        {
            const double proximity = Scalar<double>();
            if (!mShort)
                point.mProximity = proximity;
        }
        point.mStreetAddress = Text();
        const std::uint16_t phones = Scalar<std::uint16_t>();
        Check();
        if (phones > gcMaxPhones)
            throw InvalidOpfFile_t(__FILE__, __LINE__, L"too many phone numbers");
        for (std::uint16_t i = 0; i < phones; ++i)
            fields.mPhones[i] = Text();
        Check();
        point.mPhones = std::span<const std::string_view>(fields.mPhones.data(), phones);
    }

private:
    template <class T> T Scalar()
    {
        T value{};
        if (mShort || static_cast<std::size_t>(mEnd - mAt) < sizeof value)
        {
            mShort = true;
            return value;
        }
        std::memcpy(&value, mAt, sizeof value);
        mAt += sizeof value;
        return value;
    }

    std::string_view Text()
    {
        const void* nul =
            mShort ? nullptr : std::memchr(mAt, 0, static_cast<std::size_t>(mEnd - mAt));
        if (nul == nullptr)
        {
            mShort = true;
            return {};
        }
        const std::string_view text(
            reinterpret_cast<const char*>(mAt),
            static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - mAt));
        mAt += text.size() + 1;
        return text;
    }

    void Check() const
    {
        if (mShort)
            throw InvalidOpfFile_t(__FILE__, __LINE__, L"point record too short");
    }

    const unsigned char* mAt;
    const unsigned char* mEnd;
    bool mShort = false;
};

Bytes_t Body(bin::record_t& record)
{
    Bytes_t bytes(record.RemainingSize());
    record.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Reads one category into the given one. When keep, its points go to its list and its
// symbol and sound are kept; otherwise every record is read and checked, and the points
// counted. Returns the category's point count.
std::uint32_t ReadCategory(RecordReader_t& records, std::uint64_t& pointsLeft, Category_t& category,
                           bool keep, const OpfWriter_t::Step_t& step)
{
    bin::record_t record(0);
    records.Next(record, gcCategoryRecord, L"category");
    category.mName = ReadText(record);
    std::uint8_t proximity = 0;
    std::uint8_t kind = 0;
    std::uint32_t count = 0;
    record >> proximity >> kind >> category.mAlert.mSpeed >> category.mAlert.mDistance >> count;
    Check(record, L"category");
    if (proximity > 1 || kind > 1)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"bad alert settings");
    category.mAlert.mProximity = proximity == 1;
    category.mAlert.mKind = kind;
    if (count > pointsLeft)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"more points than the file record counts");
    pointsLeft -= count;
    std::uint32_t done = 0;
    PointFields_t fields;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        records.Next(record, gcPointRecord, L"point");
        PointParser_t(record.Buffer()).Parse(fields);
        if (keep)
            category.mPoints->Add(fields.mPoint);
        if (++done == gcPointsPerStep && step)
        {
            step(done);
            done = 0;
        }
    }
    if (step)
        step(done);
    records.Next(record, L"end");
    if (record.Type() == gcSymbolRecord)
    {
        if (keep)
            category.mSymbol = Body(record);
        records.Next(record, L"end");
    }
    if (record.Type() == gcSoundRecord)
    {
        if (keep)
            category.mSound = Body(record);
        records.Next(record, L"end");
    }
    if (record.Type() != gcEndRecord)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"end record missing");
    return count;
}

// Reads the header, then each category through read, then checks that the counts add up
// and nothing follows.
template <class ReadCategory_t>
OpfHeader_t ReadWhole(bin::istream& in, bool headerOnly, const ReadCategory_t& read)
{
    RecordReader_t records(in);
    OpfHeader_t header;
    try
    {
        header = ReadHeader(in, records);
    }
    catch (const doc::InvalidRecordTypeException_t&)
    {
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"not a POI file");
    }
    if (headerOnly)
        return header;
    std::uint64_t pointsLeft = header.mPointCount;
    for (std::uint32_t i = 0; i < header.mCategoryCount; ++i)
        read(records, pointsLeft);
    if (pointsLeft != 0)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"fewer points than the file record counts");
    bin::record_t record(0);
    if (records.Read(record))
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"records after the last category");
    return header;
}

// Point records, gathered in a block and written a block at a time.
class PointRecords_t
{
public:
    // Room for about as many points at first; reserve is told the bytes of each block before
    // it is written, and may throw.
    PointRecords_t(bin::ostream& out, std::uint32_t points,
                   std::function<void(std::uint64_t)> reserve)
        : mOut(out), mReserve(std::move(reserve)),
          mBlock(std::min<std::size_t>(gcBlockBytes, 64 * std::size_t{points} + 256))
    {
    }
    ~PointRecords_t() = default;
    PointRecords_t(const PointRecords_t&) = delete;
    PointRecords_t& operator=(const PointRecords_t&) = delete;

    void Add(const PointView_t& point)
    {
        const std::size_t phones = std::min<std::size_t>(point.mPhones.size(), gcMaxPhones);
        std::size_t body = 8 + point.mName.size() + point.mComment.size() + 1 +
                           (point.mProximity.IsKnown() ? 8 : 0) + point.mStreetAddress.size() + 5;
        for (std::size_t i = 0; i < phones; ++i)
            body += point.mPhones[i].size() + 1;
        if (body > std::numeric_limits<std::uint32_t>::max())
            throw Exception_t(__FILE__, __LINE__, L"A point is too large for the POI file.");
        if (mUsed + body + 5 > mBlock.size())
        {
            Flush();
            mBlock.resize(std::max(gcBlockBytes, body + 5));
        }
        mAt = mBlock.data() + mUsed;
        Scalar(static_cast<std::uint32_t>(body));
        Scalar(static_cast<unsigned char>(gcPointRecord));
        Scalar(point.mPosition.Lat().Value());
        Scalar(point.mPosition.Lon().Value());
        Text(point.mName);
        Text(point.mComment);
        Scalar(static_cast<unsigned char>(point.mProximity.IsKnown() ? 1 : 0));
        if (point.mProximity.IsKnown())
            Scalar(point.mProximity.Value());
        Text(point.mStreetAddress);
        Scalar(static_cast<std::uint16_t>(phones));
        for (std::size_t i = 0; i < phones; ++i)
            Text(point.mPhones[i]);
        mUsed = static_cast<std::size_t>(mAt - mBlock.data());
    }

    void Flush()
    {
        if (mUsed == 0)
            return;
        mReserve(mUsed);
        mOut.write(mBlock.data(), static_cast<std::uint32_t>(mUsed));
        mUsed = 0;
    }

private:
    static constexpr std::size_t gcBlockBytes = 1024 * 1024;

    // Little-endian, as the streams write them.
    template <class T> void Scalar(T value)
    {
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(mAt, &value, sizeof value);
        mAt += sizeof value;
    }

    void Text(std::string_view text)
    {
        std::copy(text.begin(), text.end(), mAt);
        mAt[text.size()] = 0;
        mAt += text.size() + 1;
    }

    bin::ostream& mOut;
    std::function<void(std::uint64_t)> mReserve;
    std::vector<unsigned char> mBlock;
    std::size_t mUsed = 0;
    unsigned char* mAt = nullptr;
};
} // namespace

doc::Info_t OpfFileInfo()
{
    return doc::Info_t(doc::DocumentType("KPOI"),
                       doc::ApplicationDataVersion_t(doc::Version_t(gcOpfDataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(doc::Info_t::gcHeaderVersion));
}

OpfWriter_t::OpfWriter_t(bin::ostream& out, std::uint64_t maxBytes) : mOut(out), mMaxBytes(maxBytes)
{
    const doc::Output_t output(OpfFileInfo(), out);
    const std::uint32_t at = out.tellp();
    bin::record_t file(gcFileRecord);
    file << std::string(gcOpfFormatId) << std::string(gcOpfCreator);
    // Past the record's length and type and the two texts.
    mCountsAt = at + 5 + file.tellp();
    file << std::uint32_t{0} << std::uint32_t{0};
    out << file;
    mBytes = out.tellp();
}

void OpfWriter_t::Add(const Category_t& category, const Step_t& step)
{
    const std::uint32_t count = category.mPoints->Count();
    if (count > std::numeric_limits<std::uint32_t>::max() - mPoints)
        throw Exception_t(__FILE__, __LINE__, L"Too many points for one POI file.");
    bin::record_t head(gcCategoryRecord);
    WriteText(head, category.mName);
    head << static_cast<std::uint8_t>(category.mAlert.mProximity ? 1 : 0)
         << static_cast<std::uint8_t>(category.mAlert.mKind == eAlertBySpeed ? 0 : 1)
         << category.mAlert.mSpeed << category.mAlert.mDistance << count;
    Reserve(gcRecordFrameBytes + head.Buffer().size());
    mOut << head;
    std::uint32_t done = 0;
    PointRecords_t records(mOut, count, [this](std::uint64_t bytes) { Reserve(bytes); });
    category.mPoints->ForEach(
        [&](const PointView_t& point)
        {
            records.Add(point);
            if (++done == gcPointsPerStep)
            {
                step(done);
                done = 0;
            }
        });
    records.Flush();
    step(done);
    for (const auto& [type, bytes] :
         {std::pair{gcSymbolRecord, &category.mSymbol}, std::pair{gcSoundRecord, &category.mSound}})
    {
        if (!bytes->IsKnown())
            continue;
        Reserve(gcRecordFrameBytes + bytes->Value().size());
        bin::WriteRecord(mOut, type, bytes->Value());
    }
    Reserve(gcRecordFrameBytes);
    bin::WriteRecord(mOut, gcEndRecord, {});
    ++mCategories;
    mPoints += count;
}

void OpfWriter_t::Reserve(std::uint64_t bytes)
{
    if (bytes > mMaxBytes - std::min(mBytes, mMaxBytes))
        throw Exception_t(__FILE__, __LINE__,
                          Localized(L"The POI file would be larger than the 4 GB a POI file can "
                                    L"hold. Leave out some sources, symbols or sounds."));
    mBytes += bytes;
}

void OpfWriter_t::Finish()
{
    const std::uint32_t end = mOut.tellp();
    mOut.seekp(mCountsAt);
    mOut << mCategories << mPoints;
    mOut.seekp(end);
}

void WriteOpfFile(bin::ostream& out, const std::vector<Category_t>& categories,
                  thr::Progress_t& progress, const thr::CancelRequested_t& cancel)
{
    std::uint64_t points = 0;
    for (const Category_t& category : categories)
        points += category.mPoints->Count();
    if (points > std::numeric_limits<std::uint32_t>::max())
        throw Exception_t(__FILE__, __LINE__, L"Too many points for one POI file.");
    progress.Total(static_cast<std::uint32_t>(points));
    OpfWriter_t writer(out);
    for (const Category_t& category : categories)
        writer.Add(category,
                   [&](std::uint32_t done)
                   {
                       if (done == gcPointsPerStep && cancel())
                           throw glo::Terminate_t(__FILE__, __LINE__);
                       progress.Increment(done);
                   });
    writer.Finish();
}

OpfContents_t ReadOpfFile(bin::istream& in, bool headerOnly)
{
    OpfContents_t contents;
    contents.mHeader = ReadWhole(
        in, headerOnly,
        [&](RecordReader_t& records, std::uint64_t& pointsLeft)
        { ReadCategory(records, pointsLeft, contents.mCategories.emplace_back(), true, {}); });
    return contents;
}

OpfContents_t ReadOpfFile(const std::wstring& path, bool headerOnly)
{
    std::unique_ptr<RegularFile_t> file;
    try
    {
        file = std::make_unique<RegularFile_t>(path);
    }
    catch (const Exception_t&)
    {
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"cannot open " + path);
    }
    // The very file checked above, whatever its path names meanwhile.
    bin::ifstream in(file->OpenPath(), fil::FileIntf_t::eShareRead);
    if (in.bad())
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"cannot open " + path);
    return ReadOpfFile(in, headerOnly);
}

OpfSummary_t SummarizeOpfFile(bin::istream& in, const OpfWriter_t::Step_t& step)
{
    OpfSummary_t summary;
    summary.mHeader = ReadWhole(in, false,
                                [&](RecordReader_t& records, std::uint64_t& pointsLeft)
                                {
                                    Category_t category;
                                    const std::uint32_t count =
                                        ReadCategory(records, pointsLeft, category, false, step);
                                    summary.mCategories.emplace_back(category.mName, count);
                                });
    return summary;
}
} // namespace poi
