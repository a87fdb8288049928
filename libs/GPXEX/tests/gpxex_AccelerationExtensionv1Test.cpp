/*
 * Reads acceleration extensions from XML text and checks which attributes bind, the order they are
 * written back in, and which missing one the error names.
 */
#include "gpxex_TestExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace gpxex::test;

std::string Accel(const std::string& attributes)
{
    return "<accel " + attributes + "/>";
}

TEST(AccelerationExtensionv1, AttributesAreReadInAnyOrderAndWrittenInSchemaOrder)
{
    // The namespaced f:x must not be taken for x, and the blanks around the 2 are dropped. 65535
    // is the largest 16-bit offset.
    const accx1::AccelerationExtension_t read = Read<accx1::AccelerationExtension_t>(
        "AccelerationExtension", gcAcc,
        Accel("z=\"4\" y=\"3\" f:x=\"9\" xmlns:f=\"" + gcForeign +
              "\" other=\"0\" x=\" 2 \" offset=\"65535\""));
    EXPECT_EQ(Summary(read), "accel=65535/2/3/4");
    const std::string text = Text(*accx1::AccelerationExtension(read, Prefix("acc", gcAcc)));
    EXPECT_NE(text.find("<acc:accel offset=\"65535\" x=\"2\" y=\"3\" z=\"4\"/>"), std::string::npos)
        << text;
}

TEST(AccelerationExtensionv1, TheFirstMissingAttributeIsReported)
{
    const std::string ns = " xmlns:f=\"" + gcForeign + "\"";
    // The second case lacks both offset and x: offset is reported, so the check follows schema
    // order. In the last, the second accel fails although the first is complete.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Accel("z=\"1\" x=\"1\" offset=\"1\""), "y"},
        {Accel("z=\"1\" y=\"1\""), "offset"},
        {Accel("f:x=\"1\" offset=\"1\" y=\"1\" z=\"1\"" + ns), "x"},
        {Accel("offset=\"1\" x=\"1\" y=\"1\" z=\"1\"") + Accel("offset=\"1\" x=\"1\" y=\"1\""),
         "z"},
    };
    for (const auto& [content, missing] : cases)
        EXPECT_EQ(
            ReadOutcome<accx1::AccelerationExtension_t>("AccelerationExtension", gcAcc, content),
            "expected_attribute(" + missing + ")")
            << content;
}
} // namespace
