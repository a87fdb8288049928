#include "UNT/MDB/core/mdb_Seams.h"

MDB_seams_type& mdb_seams()
{
    static MDB_seams_type seams = mdb_default_seams();
    return seams;
}
