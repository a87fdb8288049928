<?xml version="1.0" encoding="UTF-8"?>
<!-- From a KML 2.2 file, the parts the overlay import reads, as a document of the reduced
     KML 2.2 schema: a kml root holding, in document order, every Document (its name only),
     every GroundOverlay and every NetworkLink at any depth, each with the children the
     schema knows in the schema's order. A root in another namespace is copied without its
     content, so the reader sees that namespace. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:kml="http://www.opengis.net/kml/2.2"
                xmlns:atom="http://www.w3.org/2005/Atom"
                xmlns:xal="urn:oasis:names:tc:ciq:xsdschema:xAL:2.0"
                exclude-result-prefixes="kml atom xal">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/*[namespace-uri() != 'http://www.opengis.net/kml/2.2']">
    <xsl:copy/>
  </xsl:template>

  <xsl:template match="/kml:*">
    <kml xmlns="http://www.opengis.net/kml/2.2">
      <xsl:for-each select="descendant-or-self::kml:Document | descendant-or-self::kml:GroundOverlay
                            | descendant-or-self::kml:NetworkLink">
        <xsl:apply-templates select="." mode="feature"/>
      </xsl:for-each>
    </kml>
  </xsl:template>

  <xsl:template match="kml:Document" mode="feature">
    <Document xmlns="http://www.opengis.net/kml/2.2">
      <xsl:apply-templates select="kml:name[1]" mode="text"/>
    </Document>
  </xsl:template>

  <xsl:template match="kml:GroundOverlay" mode="feature">
    <GroundOverlay xmlns="http://www.opengis.net/kml/2.2">
      <xsl:call-template name="feature-fields"/>
      <xsl:apply-templates select="kml:color[1]" mode="text"/>
      <xsl:apply-templates select="kml:drawOrder[1]" mode="text"/>
      <xsl:apply-templates select="kml:Icon[1]" mode="link"/>
      <xsl:apply-templates select="kml:altitude[1]" mode="text"/>
      <xsl:apply-templates select="kml:altitudeMode[1]" mode="text"/>
      <xsl:for-each select="kml:LatLonBox[1]">
        <LatLonBox>
          <xsl:apply-templates select="kml:north[1]" mode="text"/>
          <xsl:apply-templates select="kml:south[1]" mode="text"/>
          <xsl:apply-templates select="kml:east[1]" mode="text"/>
          <xsl:apply-templates select="kml:west[1]" mode="text"/>
          <xsl:apply-templates select="kml:rotation[1]" mode="text"/>
        </LatLonBox>
      </xsl:for-each>
    </GroundOverlay>
  </xsl:template>

  <xsl:template match="kml:NetworkLink" mode="feature">
    <NetworkLink xmlns="http://www.opengis.net/kml/2.2">
      <xsl:call-template name="feature-fields"/>
      <xsl:apply-templates select="kml:refreshVisibility[1]" mode="text"/>
      <xsl:apply-templates select="kml:flyToView[1]" mode="text"/>
      <xsl:apply-templates select="kml:Link[1]" mode="link"/>
    </NetworkLink>
  </xsl:template>

  <xsl:template name="feature-fields">
    <xsl:apply-templates select="kml:name[1]" mode="text"/>
    <xsl:apply-templates select="kml:visibility[1]" mode="text"/>
    <xsl:apply-templates select="kml:open[1]" mode="text"/>
    <xsl:copy-of select="atom:author | atom:link"/>
    <xsl:apply-templates select="kml:address[1]" mode="text"/>
    <xsl:copy-of select="xal:AddressDetails[1]"/>
    <xsl:apply-templates select="kml:phoneNumber[1]" mode="text"/>
    <xsl:for-each select="kml:Snippet[1]">
      <Snippet xmlns="http://www.opengis.net/kml/2.2">
        <xsl:copy-of select="@maxLines"/>
        <xsl:value-of select="."/>
      </Snippet>
    </xsl:for-each>
    <xsl:apply-templates select="kml:description[1]" mode="text"/>
    <xsl:apply-templates select="kml:styleUrl[1]" mode="text"/>
  </xsl:template>

  <xsl:template match="kml:*" mode="link">
    <xsl:element name="{local-name()}" namespace="http://www.opengis.net/kml/2.2">
      <xsl:apply-templates select="kml:href[1]" mode="text"/>
      <xsl:apply-templates select="kml:refreshMode[1]" mode="text"/>
      <xsl:apply-templates select="kml:refreshInterval[1]" mode="text"/>
      <xsl:apply-templates select="kml:viewRefreshMode[1]" mode="text"/>
      <xsl:apply-templates select="kml:viewRefreshTime[1]" mode="text"/>
      <xsl:apply-templates select="kml:viewBoundScale[1]" mode="text"/>
      <xsl:apply-templates select="kml:viewFormat[1]" mode="text"/>
      <xsl:apply-templates select="kml:httpQuery[1]" mode="text"/>
    </xsl:element>
  </xsl:template>

  <!-- A simple element with its text alone. -->
  <xsl:template match="kml:*" mode="text">
    <xsl:element name="{local-name()}" namespace="http://www.opengis.net/kml/2.2">
      <xsl:value-of select="."/>
    </xsl:element>
  </xsl:template>
</xsl:stylesheet>
