#include "TDB/tdb_Record.h"

#include "TDB/tdb_Exception.h"

namespace tdb
{
void ReadRecord(bin::istream& in, bin::oldrecord_t& record)
{
    in >> record;
    // A short body would otherwise read as zero fields and the end of the file as the end
    // of the product: a file cut inside a record must not load as good.
    if (in.fail())
        ThrowBadProduct(__FILE__, __LINE__, L"Error reading record");
}

void ThrowBadProduct(const char* file, std::uint16_t line, const std::wstring& text)
{
    throw BadProductInstallation_t(file, line, std::wstring(), text, std::wstring());
}
} // namespace tdb
