# Included from libs/CMakeLists.txt before the gpxex_bindings row.
# The maker's schema host, and the GPX 1.1 and extension bindings generated from the schemas
# of the resources (gpxex_sources). The GPX 1.1 extensions are our own class
# (gpxex_ExtensionsType.h), which can keep its elements in a shared document.
configure_file(${CMAKE_CURRENT_LIST_DIR}/gpxex_SchemaHost.h.in
  ${KELVANE_GENERATED_DIR}/GPXEX/gpxex_SchemaHost.h @ONLY)
kelvane_xsd_sources(gpxex_sources FOLDER GPXEX SCHEMAS
  GPXv11=gpx11
  RedAvuvirudozv3=gpxx3
  RedAvuvirudozv2=gpxx2
  WaypointExtensionv1=wptx1
  TrackPointExtensionv1=trkx1
  OpenCachingv1=ocx1
  TripExtensionsv1=trpx1
  PressureExtensionv1=prsx1
  TrackStatsExtension=gpxtrkx
  CreationTimeExtensionv1=ctx
  TripMetaDataExtensionsv1=tmdx1
  ViaPointTransportationModeExtensionsv1=vptmx1
  AccelerationExtensionv1=accx1
  PowerExtensionv1=pwrx1
  GeocacheV10=gpxgc10
  CUSTOM GPXv11=extensionsType=GPXEX/gpxex_ExtensionsType.h)
