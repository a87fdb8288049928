/*
 * Builds the database header from the application's metadata on the first call, then returns that
 * same object.
 */
#include "ODB/core/odb_DatabaseInfo.h"

#include "ODB/core/odb_DocInfo.h"
#include "ODB/core/odb_Stream.h"
#include "WIN/win_AppMetaData.h"

namespace odb
{
const doc::Info_t& DatabaseInfo()
{
    static const doc::Info_t info =
        DocInfoOf(win::AppMetaData(), gcCurrentDataVersion, doc::Info_t::gcHeaderVersion);
    return info;
}
} // namespace odb
