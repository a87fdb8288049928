<?xml version="1.0" encoding="UTF-8"?>
<!-- GPX 1.0 to GPX 1.1. The top-level name, desc, author, email, url, urlname, time, keywords
     and bounds go into metadata; url and urlname become a link; course and speed, which 1.1
     lacks, are dropped; elements of other namespaces move into the extensions of their
     element. A longitude of 180 becomes -180 (1.1 excludes 180). -->
<xsl:stylesheet version="1.0"
                xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:g10="http://www.topografix.com/GPX/1/0"
                xmlns="http://www.topografix.com/GPX/1/1"
                exclude-result-prefixes="g10">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:strip-space elements="g10:*"/>

  <xsl:template match="/">
    <xsl:apply-templates select="g10:gpx"/>
  </xsl:template>

  <xsl:template match="g10:gpx">
    <gpx version="1.1" creator="{@creator}">
      <xsl:if test="g10:name|g10:desc|g10:author|g10:email|g10:url|g10:time|g10:keywords|g10:bounds">
        <metadata>
          <xsl:apply-templates select="g10:name|g10:desc"/>
          <xsl:if test="g10:author|g10:email">
            <author>
              <xsl:if test="g10:author">
                <name><xsl:value-of select="g10:author"/></name>
              </xsl:if>
              <xsl:apply-templates select="g10:email"/>
            </author>
          </xsl:if>
          <xsl:apply-templates select="g10:url"/>
          <xsl:apply-templates select="g10:time|g10:keywords|g10:bounds"/>
        </metadata>
      </xsl:if>
      <xsl:apply-templates select="g10:wpt|g10:rte|g10:trk"/>
      <xsl:call-template name="extensions"/>
    </gpx>
  </xsl:template>

  <xsl:template match="g10:email">
    <email id="{substring-before(., '@')}" domain="{substring-after(., '@')}"/>
  </xsl:template>

  <xsl:template match="g10:url">
    <link href="{.}">
      <xsl:if test="../g10:urlname">
        <text><xsl:value-of select="../g10:urlname"/></text>
      </xsl:if>
    </link>
  </xsl:template>

  <xsl:template match="g10:bounds">
    <bounds minlat="{@minlat}" minlon="{@minlon}" maxlat="{@maxlat}" maxlon="{@maxlon}"/>
  </xsl:template>

  <xsl:template match="g10:wpt|g10:rtept|g10:trkpt">
    <xsl:element name="{local-name()}">
      <xsl:attribute name="lat"><xsl:value-of select="@lat"/></xsl:attribute>
      <xsl:attribute name="lon">
        <xsl:choose>
          <xsl:when test="number(@lon) = 180">-180</xsl:when>
          <xsl:otherwise><xsl:value-of select="@lon"/></xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:apply-templates select="g10:*"/>
      <xsl:call-template name="extensions"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="g10:rte|g10:trk">
    <xsl:element name="{local-name()}">
      <xsl:apply-templates select="g10:name|g10:cmt|g10:desc|g10:src|g10:url|g10:number"/>
      <xsl:call-template name="extensions"/>
      <xsl:apply-templates select="g10:rtept|g10:trkseg"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="g10:trkseg">
    <trkseg>
      <xsl:apply-templates select="g10:trkpt"/>
    </trkseg>
  </xsl:template>

  <!-- Children that 1.1 has under the same name. -->
  <xsl:template match="g10:*">
    <xsl:element name="{local-name()}">
      <xsl:value-of select="."/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="g10:urlname|g10:course|g10:speed"/>

  <!-- The elements of other namespaces among the children, copied into extensions. -->
  <xsl:template name="extensions">
    <xsl:if test="*[namespace-uri() != 'http://www.topografix.com/GPX/1/0']">
      <extensions>
        <xsl:copy-of select="*[namespace-uri() != 'http://www.topografix.com/GPX/1/0']"/>
      </extensions>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
