<?xml version="1.0" encoding="UTF-8"?>
<!-- The user data of a KML 2.2 file as GPX 1.1: each Placemark with a Point becomes a
     waypoint, each Placemark with a LineString a track of one segment (coordinates are
     "longitude,latitude[,altitude]"). Name and description are kept; the rest is left out. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:kml="http://www.opengis.net/kml/2.2"
                xmlns="http://www.topografix.com/GPX/1/1"
                exclude-result-prefixes="kml">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <gpx version="1.1" creator="Kelvane">
      <xsl:apply-templates select="//kml:Placemark[kml:Point/kml:coordinates]" mode="wpt"/>
      <xsl:apply-templates select="//kml:Placemark[kml:LineString/kml:coordinates]" mode="trk"/>
    </gpx>
  </xsl:template>

  <xsl:template match="kml:Placemark" mode="wpt">
    <xsl:call-template name="point">
      <xsl:with-param name="element" select="'wpt'"/>
      <xsl:with-param name="tuple" select="normalize-space(kml:Point/kml:coordinates)"/>
      <xsl:with-param name="withTexts" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="kml:Placemark" mode="trk">
    <trk>
      <xsl:call-template name="texts"/>
      <trkseg>
        <xsl:call-template name="points">
          <xsl:with-param name="rest"
                          select="concat(normalize-space(kml:LineString/kml:coordinates), ' ')"/>
        </xsl:call-template>
      </trkseg>
    </trk>
  </xsl:template>

  <xsl:template name="texts">
    <xsl:if test="kml:name"><name><xsl:value-of select="kml:name"/></name></xsl:if>
    <xsl:if test="kml:description"><desc><xsl:value-of select="kml:description"/></desc></xsl:if>
  </xsl:template>

  <!-- One track point per blank-separated tuple. -->
  <xsl:template name="points">
    <xsl:param name="rest"/>
    <xsl:if test="string-length($rest) &gt; 1">
      <xsl:call-template name="point">
        <xsl:with-param name="element" select="'trkpt'"/>
        <xsl:with-param name="tuple" select="substring-before($rest, ' ')"/>
      </xsl:call-template>
      <xsl:call-template name="points">
        <xsl:with-param name="rest" select="substring-after($rest, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="point">
    <xsl:param name="element"/>
    <xsl:param name="tuple"/>
    <xsl:param name="withTexts" select="false()"/>
    <xsl:variable name="lon" select="normalize-space(substring-before($tuple, ','))"/>
    <xsl:variable name="after" select="substring-after($tuple, ',')"/>
    <xsl:variable name="lat">
      <xsl:choose>
        <xsl:when test="contains($after, ',')">
          <xsl:value-of select="normalize-space(substring-before($after, ','))"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="normalize-space($after)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="alt" select="normalize-space(substring-after($after, ','))"/>
    <xsl:element name="{$element}" namespace="http://www.topografix.com/GPX/1/1">
      <xsl:attribute name="lat"><xsl:value-of select="$lat"/></xsl:attribute>
      <xsl:attribute name="lon"><xsl:value-of select="$lon"/></xsl:attribute>
      <xsl:if test="$alt != '' and string(number($alt)) != 'NaN'">
        <ele><xsl:value-of select="$alt"/></ele>
      </xsl:if>
      <xsl:if test="$withTexts">
        <xsl:call-template name="texts"/>
      </xsl:if>
    </xsl:element>
  </xsl:template>
</xsl:stylesheet>
