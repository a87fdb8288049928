<?xml version="1.0" encoding="UTF-8"?>
<!-- KML 2.0, 2.1 and the pre-OGC 2.2 namespace become OGC KML 2.2: their elements move into
     the OGC namespace, and a NetworkLink's Url becomes its Link. Everything else is copied. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:kml="http://www.opengis.net/kml/2.2">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <xsl:template match="*[namespace-uri() = 'http://earth.google.com/kml/2.0'
                         or namespace-uri() = 'http://earth.google.com/kml/2.1'
                         or namespace-uri() = 'http://earth.google.com/kml/2.2']">
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="local-name() = 'Url' and local-name(..) = 'NetworkLink'">Link</xsl:when>
        <xsl:otherwise><xsl:value-of select="local-name()"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:element name="{$name}" namespace="http://www.opengis.net/kml/2.2">
      <xsl:apply-templates select="@*|node()"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="kml:NetworkLink/kml:Url">
    <kml:Link>
      <xsl:apply-templates select="@*|node()"/>
    </kml:Link>
  </xsl:template>

  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
