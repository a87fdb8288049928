#include "DOC/doc_Version.h"

#include "DOC/doc_HeaderRecord.h"

#include <cstdio>

namespace doc
{
std::wstring Version_t::String() const
{
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.2f", mHundredths / 100.0);
    return text;
}

bin::ostream& operator<<(bin::ostream& out, const Version_t& version)
{
    return out << version.Value();
}

bin::istream& operator>>(bin::istream& in, Version_t& version)
{
    if (in.fail())
        return in;
    std::uint16_t hundredths = 0;
    in >> hundredths;
    if (!in.fail())
        version = Version_t(hundredths);
    return in;
}

bin::ostream& operator<<(bin::ostream& out, const ApplicationDataVersion_t& version)
{
    bin::record_t record(gcDataVersionRecord);
    record << version.Version();
    return out << record;
}

bin::istream& operator>>(bin::istream& in, ApplicationDataVersion_t& version)
{
    bin::record_t record(gcDataVersionRecord);
    detail::ReadHeaderRecord(
        in, record, L"Did not read an Application Data Version Record from the Binary Stream.");
    Version_t read;
    record >> read;
    if (record.fail())
        in.setstate(bin::ios::gcBad);
    else
        version = ApplicationDataVersion_t(read);
    return in;
}
} // namespace doc
