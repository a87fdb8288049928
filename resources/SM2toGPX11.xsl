<?xml version="1.0" encoding="UTF-8"?>
<!-- SMX activity database, version 2 (docs/smx.md), to GPX 1.1: locations become waypoints,
     courses routes, activities tracks (one segment per lap); a sample's heart rate and cadence
     go into a TrackPointExtension v1. Samples without a position are left out. A document
     whose root is not an activity database stops the transformation. The build puts the
     schema host into the namespaces. -->
<xsl:stylesheet version="1.0"
                xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:sm="@KELVANE_SCHEMA_HOST@/xmlschemas/StridemarkDatabase/v2"
                xmlns:gpxtpx="@KELVANE_SCHEMA_HOST@/xmlschemas/TrackPointExtension/v1"
                xmlns="http://www.topografix.com/GPX/1/1"
                exclude-result-prefixes="sm">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:strip-space elements="sm:*"/>

  <xsl:template match="/">
    <xsl:if test="not(sm:StridemarkDatabase)">
      <xsl:message terminate="yes">The document is no SMX activity database.</xsl:message>
    </xsl:if>
    <xsl:apply-templates select="sm:StridemarkDatabase"/>
  </xsl:template>

  <xsl:template match="sm:StridemarkDatabase">
    <gpx version="1.1" creator="SM2toGPX11">
      <xsl:apply-templates select="sm:Locations/sm:Location[sm:Position]"/>
      <xsl:apply-templates select="sm:Courses/sm:Course"/>
      <xsl:apply-templates select="sm:Activities/sm:Activity"/>
    </gpx>
  </xsl:template>

  <xsl:template name="position">
    <xsl:attribute name="lat"><xsl:value-of select="sm:Position/sm:LatitudeDegrees"/></xsl:attribute>
    <xsl:attribute name="lon"><xsl:value-of select="sm:Position/sm:LongitudeDegrees"/></xsl:attribute>
    <xsl:apply-templates select="sm:AltitudeMeters[1]"/>
  </xsl:template>

  <xsl:template match="sm:AltitudeMeters">
    <ele><xsl:value-of select="."/></ele>
  </xsl:template>

  <xsl:template match="sm:Time">
    <time><xsl:value-of select="."/></time>
  </xsl:template>

  <xsl:template match="sm:Name">
    <name><xsl:value-of select="."/></name>
  </xsl:template>

  <xsl:template match="sm:Notes">
    <desc><xsl:value-of select="."/></desc>
  </xsl:template>

  <xsl:template match="sm:Location">
    <wpt>
      <xsl:call-template name="position"/>
      <xsl:apply-templates select="sm:Time[1]"/>
      <xsl:apply-templates select="sm:Name[1]"/>
      <xsl:apply-templates select="sm:Notes[1]"/>
    </wpt>
  </xsl:template>

  <xsl:template match="sm:Course">
    <rte>
      <xsl:apply-templates select="sm:Name[1]"/>
      <xsl:apply-templates select="sm:Notes[1]"/>
      <xsl:for-each select="sm:CoursePoint[sm:Position]">
        <rtept>
          <xsl:call-template name="position"/>
          <xsl:apply-templates select="sm:Name[1]"/>
        </rtept>
      </xsl:for-each>
    </rte>
  </xsl:template>

  <xsl:template match="sm:Activity">
    <trk>
      <xsl:apply-templates select="sm:Name[1]"/>
      <xsl:apply-templates select="sm:Notes[1]"/>
      <xsl:if test="@Sport">
        <type><xsl:value-of select="@Sport"/></type>
      </xsl:if>
      <xsl:for-each select="sm:Lap[sm:Sample/sm:Position]">
        <trkseg>
          <xsl:for-each select="sm:Sample[sm:Position]">
            <trkpt>
              <xsl:call-template name="position"/>
              <xsl:apply-templates select="sm:Time[1]"/>
              <xsl:if test="sm:HeartRateBpm|sm:Cadence">
                <extensions>
                  <gpxtpx:TrackPointExtension>
                    <xsl:if test="sm:HeartRateBpm">
                      <gpxtpx:hr><xsl:value-of select="sm:HeartRateBpm[1]"/></gpxtpx:hr>
                    </xsl:if>
                    <xsl:if test="sm:Cadence">
                      <gpxtpx:cad><xsl:value-of select="sm:Cadence[1]"/></gpxtpx:cad>
                    </xsl:if>
                  </gpxtpx:TrackPointExtension>
                </extensions>
              </xsl:if>
            </trkpt>
          </xsl:for-each>
        </trkseg>
      </xsl:for-each>
    </trk>
  </xsl:template>
</xsl:stylesheet>
