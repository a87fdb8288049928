# The public surface of the map library's folders above the engine (mpl_map): the headers of
# each folder that the other libraries (and their tests) may include (docs/map-library.md).
# scripts/check-layering.py holds every file of another library to it; the library's own folders
# see each other's headers in their one-way order, and the benchmarks and fuzz targets see them
# all.
kelvane_public_headers(mpl_map
  MPL/core mpl_Criteria.h mpl_Exception.h mpl_Features.h mpl_MapUnits.h mpl_NamedTrail.h
           mpl_SpatialAreaIndex.h
  MPL/labels mpl_NameCompare.h mpl_TitleCase.h
  MPL/parameters mpl_Category.h mpl_ItemComposite.h mpl_ItemLabel.h mpl_ItemLeaf.h mpl_Items.h
                 mpl_MarineSearchParameters.h mpl_OutdoorSearchParameters.h mpl_SearchParameters.h
                 mpl_SearchParametersInstance.h
  MPL/host mpl_HostFiles.h mpl_MapsDatabase.h
  MPL/map mpl_CustomDrawTypes.h mpl_CustomDrawTypesCache.h mpl_Map.h mpl_Navaid.h
          mpl_SearchCriteria.h mpl_TrafficMessaging.h
  MPL/databases mpl_CoverageStrategy.h mpl_FolderMapsDatabase.h mpl_ImgMapsDatabase.h
                mpl_JunctionView.h mpl_MapsDataFactory.h mpl_StandardStrategy.h
  MPL/factory mpl_Link.h mpl_MapCaching.h mpl_MapCachingIntf.h mpl_MapFactory.h mpl_MapIndex.h
              mpl_MapReference.h mpl_MdrMapCache.h
  MPL/directory mpl_MapDirectory.h
  MPL/timezone mpl_TimeZone.h mpl_TimeZoneMap.h mpl_TimeZoneRecord.h)
