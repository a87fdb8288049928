#include "ODB/odb_DatabaseInfo.h"

#include "ODB/odb_Stream.h"

namespace odb
{
doc::Info_t DatabaseInfo()
{
    return doc::Info_t(doc::DocumentType("VtRc"),
                       doc::ApplicationDataVersion_t(doc::Version_t(gcCurrentDataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(gcDatabaseHeaderVersion));
}
} // namespace odb
