/*
 * Stores the build stamp of a document as a single record; writer and reader must keep the same
 * field order and the same encoding.
 */
#include "DOC/doc_AppBuildInfo.h"

#include "DOC/doc_HeaderRecord.h"

namespace doc
{
bin::ostream& operator<<(bin::ostream& out, const AppBuildInfo_t& build)
{
    bin::record_t record(gcBuildRecord);
    record.encodingp(win::gcEncodingAscii);
    record << build.Version() << build.UserId() << build.Date() << build.Time();
    return out << record;
}

bin::istream& operator>>(bin::istream& in, AppBuildInfo_t& build)
{
    bin::record_t record(gcBuildRecord);
    detail::ReadHeaderRecord(in, record,
                             L"Did not read an Application Version Record from the Binary Stream.");
    // Set after the record was read, because extraction gives the record the input encoding of its
    // stream.
    record.encodingg(win::gcEncodingAscii);
    Version_t version;
    std::wstring userId;
    std::wstring date;
    std::wstring time;
    record >> version >> userId >> date >> time;
    // The record's failure does not reach the outer stream by itself. The fields went into locals,
    // so the caller's object is unchanged.
    if (record.fail())
        in.setstate(bin::ios::gcBad);
    else
        build = AppBuildInfo_t(version, std::move(userId), std::move(date), std::move(time));
    return in;
}
} // namespace doc
