#include "POI/poi_OpfFormat.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_record.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "POI/poi_RegularFile.h"

#include <limits>
#include <memory>

namespace poi
{
namespace
{
// Points written between two cancel polls and progress reports.
const std::uint32_t gcPointsPerStep = 4096;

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

Point_t ReadPoint(bin::record_t& record)
{
    Point_t point;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    bool hasProximity = false;
    record >> lat >> lon;
    if (lat < geo::gcMinLat.Value() || lat > geo::gcMaxLat.Value())
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"a latitude beyond 90 degrees");
    point.mPosition = geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
    point.mName = ReadText(record);
    point.mComment = ReadText(record);
    record >> hasProximity;
    if (hasProximity)
    {
        double proximity = 0.0;
        record >> proximity;
        point.mProximity = proximity;
    }
    point.mStreetAddress = ReadText(record);
    std::uint16_t phones = 0;
    record >> phones;
    Check(record, L"point");
    if (phones > gcMaxPhones)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"too many phone numbers");
    for (std::uint16_t i = 0; i < phones; ++i)
        point.mPhones.push_back(ReadText(record));
    Check(record, L"point");
    return point;
}

Bytes_t Body(bin::record_t& record)
{
    Bytes_t bytes(record.RemainingSize());
    record.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Reads one category into the given one: its points go to its list, its symbol and sound
// are kept when keep.
void ReadCategory(RecordReader_t& records, std::uint64_t& pointsLeft, Category_t& category,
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
    for (std::uint32_t i = 0; i < count; ++i)
    {
        records.Next(record, gcPointRecord, L"point");
        category.mPoints->Add(ReadPoint(record));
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
}

// Counts the points it is given.
class PointCount_t : public PointListIntf_t
{
public:
    void Add(Point_t) override { ++mCount; }
    std::uint32_t Count() const override { return mCount; }
    void ForEach(const std::function<void(const Point_t&)>&) const override {}

private:
    std::uint32_t mCount = 0;
};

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

void WritePoint(bin::ostream& out, const Point_t& point)
{
    bin::record_t record(gcPointRecord);
    record << point.mPosition.Lat().Value() << point.mPosition.Lon().Value();
    WriteText(record, point.mName);
    WriteText(record, point.mComment);
    record << point.mProximity.IsKnown();
    if (point.mProximity.IsKnown())
        record << point.mProximity.Value();
    WriteText(record, point.mStreetAddress);
    const std::size_t phones = std::min<std::size_t>(point.mPhones.size(), gcMaxPhones);
    record << static_cast<std::uint16_t>(phones);
    for (std::size_t i = 0; i < phones; ++i)
        WriteText(record, point.mPhones[i]);
    out << record;
}
} // namespace

doc::Info_t OpfFileInfo()
{
    return doc::Info_t(doc::DocumentType("KPOI"),
                       doc::ApplicationDataVersion_t(doc::Version_t(gcOpfDataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(doc::Info_t::gcHeaderVersion));
}

OpfWriter_t::OpfWriter_t(bin::ostream& out) : mOut(out)
{
    const doc::Output_t output(OpfFileInfo(), out);
    const std::uint32_t at = out.tellp();
    bin::record_t file(gcFileRecord);
    file << std::string(gcOpfFormatId) << std::string(gcOpfCreator);
    // Past the record's length and type and the two texts.
    mCountsAt = at + 5 + file.tellp();
    file << std::uint32_t{0} << std::uint32_t{0};
    out << file;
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
    mOut << head;
    std::uint32_t done = 0;
    category.mPoints->ForEach(
        [&](const Point_t& point)
        {
            WritePoint(mOut, point);
            if (++done == gcPointsPerStep)
            {
                step(done);
                done = 0;
            }
        });
    step(done);
    for (const auto& [type, bytes] :
         {std::pair{gcSymbolRecord, &category.mSymbol}, std::pair{gcSoundRecord, &category.mSound}})
    {
        if (!bytes->IsKnown())
            continue;
        bin::record_t record(type);
        record.write(bytes->Value().data(), static_cast<std::uint32_t>(bytes->Value().size()));
        mOut << record;
    }
    bin::record_t end(gcEndRecord);
    mOut << end;
    ++mCategories;
    mPoints += count;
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
    summary.mHeader =
        ReadWhole(in, false,
                  [&](RecordReader_t& records, std::uint64_t& pointsLeft)
                  {
                      Category_t category;
                      category.mPoints = std::make_unique<PointCount_t>();
                      ReadCategory(records, pointsLeft, category, false, step);
                      summary.mCategories.emplace_back(category.mName, category.mPoints->Count());
                  });
    return summary;
}
} // namespace poi
