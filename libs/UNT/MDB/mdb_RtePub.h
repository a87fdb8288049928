#pragma once
// The routing engine's public records and routing-graph readers, in one header for the host
// and the engine's higher layers.

#include "UNT/MDB/mdb_Ppd.h"
#include "UNT/MDB/mdb_RteAdj.h"
#include "UNT/MDB/mdb_RteAdjList.h"
#include "UNT/MDB/mdb_RteClosedList.h"
#include "UNT/MDB/mdb_RteConfig.h"
#include "UNT/MDB/mdb_RteCost.h"
#include "UNT/MDB/mdb_RteDtm.h"
#include "UNT/MDB/mdb_RteElev.h"
#include "UNT/MDB/mdb_RteFuel.h"
#include "UNT/MDB/mdb_RteHooks.h"
#include "UNT/MDB/mdb_RteLearned.h"
#include "UNT/MDB/mdb_RteLevel.h"
#include "UNT/MDB/mdb_RteLink.h"
#include "UNT/MDB/mdb_RteNod.h"
#include "UNT/MDB/mdb_RteRecords.h"
#include "UNT/MDB/mdb_RteRestr.h"
#include "UNT/MDB/mdb_RteRestrApply.h"
#include "UNT/MDB/mdb_RteRestrPath.h"
#include "UNT/MDB/mdb_RteRestrSpeed.h"
#include "UNT/MDB/mdb_RteStraight.h"
