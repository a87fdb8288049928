<?xml version="1.0" encoding="UTF-8"?>
<!-- Rewrites a GPX 1.1 file written by the GPX writer: the identity, so the file keeps the
     prefixes its extension elements were written with. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
