# The public surface of the map engine's folders: the headers of each folder that the
# libraries above the engine (and their tests) may include (docs/map-engine.md).
# scripts/check-layering.py holds every file of another library to it; the engine's own folders
# see each other's headers in their one-way order, and the benchmarks and fuzz targets, which
# try the engine's parts one at a time, see them all.
kelvane_public_headers(mdb
  UNT/MDB/core mdb_BinarySearch.h mdb_BitBuffer.h mdb_CallbackException.h mdb_Fuzzy.h mdb_Hooks.h
               mdb_HostFile.h mdb_LittleEndian.h mdb_Math.h mdb_ObjectId.h mdb_Seams.h
               mdb_SearchWindow.h mdb_Srt.h mdb_Status.h mdb_WorkArea.h
  UNT/MDB/tile mdb_AddressNumber.h mdb_Areas.h mdb_ClassFields.h mdb_Csc.h mdb_EntryPoint.h
               mdb_ExitService.h mdb_FeatureTypes.h mdb_Japan.h mdb_Label.h mdb_LabelChoice.h
               mdb_Lines.h mdb_LocalFields.h mdb_LocalFieldsPoints.h mdb_Marine.h mdb_NetLinks.h
               mdb_Photo.h mdb_PntInPolygon.h mdb_PointInfo.h mdb_Points.h mdb_PostcodeFinder.h
               mdb_TextEntities.h mdb_TimeZone.h
  UNT/MDB/sidefiles mdb_Dem.h mdb_MapInfo.h mdb_Sid.h mdb_Trf.h mdb_Typ.h
  UNT/MDB/graph mdb_Jcv.h mdb_LinkRoute.h mdb_RteAdjList.h mdb_RteConfig.h mdb_RteNod.h
                mdb_RteRecords.h
  UNT/MDB/sql mdb_NamedTrail.h mdb_SqlFileSystem.h mdb_SqlLookup.h
  UNT/MDB/search mdb_AdrMatch.h mdb_Intrsctn.h mdb_JapanFind.h mdb_LinkXref.h mdb_NearestAddr.h
                 mdb_NrstAreas.h mdb_NrstLines.h mdb_NrstNodes.h mdb_NrstPoints.h mdb_NrstXlines.h
                 mdb_SplfndCity.h
  UNT/MDB/index mdb_Bloom.h mdb_Mdr.h mdb_MdrAdrSearch.h mdb_MdrCityFind.h mdb_MdrCountry.h
                mdb_MdrFeatFind.h mdb_MdrIntrsctn.h mdb_MdrJapan.h mdb_MdrLabels.h mdb_MdrLloc.h
                mdb_MdrMatch.h mdb_MdrPcodeFind.h mdb_MdrPcodeFndrAdrSearch.h mdb_MdrPcodeSplfnd.h
                mdb_MdrPls.h mdb_MdrRecords.h mdb_MdrStreetFind.h
  UNT/MDB/route mdb_RteCalc.h mdb_RteDriver.h mdb_RteMapCache.h
  UNT/MDB/guidance mdb_NextExit.h mdb_RoadSign.h mdb_RteGuidanceRecords.h mdb_RteManeuvers.h
  UNT/MDB/transit mdb_TransitRoute.h
  UNT/MDB/track mdb_TrkRoute.h)
