#include "POI/poi_OpfFormat.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_record.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"

#include <limits>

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

Category_t ReadCategory(RecordReader_t& records, std::uint64_t& pointsLeft)
{
    bin::record_t record(0);
    records.Next(record, gcCategoryRecord, L"category");
    Category_t category;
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
    for (std::uint32_t i = 0; i < count; ++i)
    {
        records.Next(record, gcPointRecord, L"point");
        category.mPoints->Add(ReadPoint(record));
    }
    records.Next(record, L"end");
    if (record.Type() == gcSymbolRecord)
    {
        category.mSymbol = Body(record);
        records.Next(record, L"end");
    }
    if (record.Type() == gcSoundRecord)
    {
        category.mSound = Body(record);
        records.Next(record, L"end");
    }
    if (record.Type() != gcEndRecord)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"end record missing");
    return category;
}
} // namespace

doc::Info_t OpfFileInfo()
{
    return doc::Info_t(doc::DocumentType("KPOI"),
                       doc::ApplicationDataVersion_t(doc::Version_t(gcOpfDataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(doc::Info_t::gcHeaderVersion));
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
    const doc::Output_t output(OpfFileInfo(), out);
    bin::record_t file(gcFileRecord);
    file << std::string(gcOpfFormatId) << std::string(gcOpfCreator)
         << static_cast<std::uint32_t>(categories.size()) << static_cast<std::uint32_t>(points);
    out << file;
    std::uint32_t step = 0;
    for (const Category_t& category : categories)
    {
        bin::record_t head(gcCategoryRecord);
        WriteText(head, category.mName);
        head << static_cast<std::uint8_t>(category.mAlert.mProximity ? 1 : 0)
             << static_cast<std::uint8_t>(category.mAlert.mKind == eAlertBySpeed ? 0 : 1)
             << category.mAlert.mSpeed << category.mAlert.mDistance << category.mPoints->Count();
        out << head;
        category.mPoints->ForEach(
            [&](const Point_t& point)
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
                if (++step == gcPointsPerStep)
                {
                    if (cancel())
                        throw glo::Terminate_t(__FILE__, __LINE__);
                    progress.Increment(step);
                    step = 0;
                }
            });
        for (const auto& [type, bytes] : {std::pair{gcSymbolRecord, &category.mSymbol},
                                          std::pair{gcSoundRecord, &category.mSound}})
        {
            if (!bytes->IsKnown())
                continue;
            bin::record_t record(type);
            record.write(bytes->Value().data(), static_cast<std::uint32_t>(bytes->Value().size()));
            out << record;
        }
        bin::record_t end(gcEndRecord);
        out << end;
    }
    progress.Increment(step);
}

OpfContents_t ReadOpfFile(bin::istream& in, bool headerOnly)
{
    RecordReader_t records(in);
    OpfContents_t contents;
    try
    {
        contents.mHeader = ReadHeader(in, records);
    }
    catch (const doc::InvalidRecordTypeException_t&)
    {
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"not a POI file");
    }
    if (headerOnly)
        return contents;
    std::uint64_t pointsLeft = contents.mHeader.mPointCount;
    for (std::uint32_t i = 0; i < contents.mHeader.mCategoryCount; ++i)
        contents.mCategories.push_back(ReadCategory(records, pointsLeft));
    if (pointsLeft != 0)
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"fewer points than the file record counts");
    bin::record_t record(0);
    if (records.Read(record))
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"records after the last category");
    return contents;
}

OpfContents_t ReadOpfFile(const std::wstring& path, bool headerOnly)
{
    bin::ifstream in(path, fil::FileIntf_t::eShareRead);
    if (in.bad())
        throw InvalidOpfFile_t(__FILE__, __LINE__, L"cannot open " + path);
    return ReadOpfFile(in, headerOnly);
}
} // namespace poi
