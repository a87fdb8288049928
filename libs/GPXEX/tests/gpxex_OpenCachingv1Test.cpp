/*
 * Checks how opencaching content is bound from XML and written back, using short element contents
 * that are turned into a one-line summary or an outline for comparison.
 */
#include "gpxex_TestExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

std::string ReadOpenCaching(const std::string& content)
{
    return ReadSummary<ocx1::opencaching>("opencaching", gcOc, content);
}

TEST(OpenCachingv1, TagsEndAtTheFirstChildThatIsNoTag)
{
    // An empty tag counts and is kept as "[]", and blanks inside a tag are preserved. A tag in no
    // namespace or a foreign one ends the list, so the valid "d" after it is not read.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<tags><tag> a  b </tag><tag/><tag xmlns=\"\">c</tag><tag>d</tag></tags>",
         "tags=([ a  b ][])"},
        {"<tags><tag>a</tag><f:tag xmlns:f=\"" + gcForeign + "\">c</f:tag><tag>d</tag></tags>",
         "tags=([a])"},
        {"<tags/><ratings/>", "ratings=() tags=()"},
        // An element of the target namespace that the schema does not know ends the reading.
        {"<Other/><ratings><size>1</size></ratings><tags/>", ""},
    };
    for (const auto& [content, read] : cases)
        EXPECT_EQ(ReadOpenCaching(content), read) << content;
    // A child element inside text content is an error that throws, unlike an unexpected sibling,
    // which merely ends the reading.
    EXPECT_THROW(ReadOpenCaching("<tags><tag>a<b/></tag></tags>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
    EXPECT_THROW(ReadOpenCaching("<ratings><size><b/></size></ratings>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
}

TEST(OpenCachingv1, EmptyRatingsAndTagsAreWrittenAsEmptyElements)
{
    // The input has tags before ratings; they are written with ratings first, whatever order they
    // were read in.
    const DomDocument_t read = Element("opencaching", gcOc, "<tags/><ratings/>");
    EXPECT_EQ(Written(*ocx1::opencaching_(ocx1::opencaching(*read->getDocumentElement()),
                                          Prefix("opencaching", gcOc)),
                      "opencaching", gcOc),
              "opencaching:opencaching (opencaching:ratings opencaching:tags)");
}
} // namespace
