<?xml version="1.0" encoding="UTF-8"?>
<!-- GPX 1.0.1 to GPX 1.0: every document comes back as it is (the identity); 1.0.1 content
     has no 1.0 form of its own here. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
