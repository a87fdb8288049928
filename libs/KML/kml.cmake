# Included from libs/CMakeLists.txt before the kml_bindings row.
# The kml22 binding of our reduced KML 2.2 schema (kml_sources).
kelvane_xsd_sources(kml_sources FOLDER KML SCHEMAS ogckml22=kml22)
