/*
 * Checks how the extension elements of a device description are bound to types, kept and written
 * back. Read turns text into a document under a chosen namespace table, DeviceExtensions picks the
 * wildcards below "Device", and Make gives the typed element behind one of them. The table is the
 * variable that matters: the same text yields typed elements, unknown ones or a parse error
 * depending on which schemas it holds.
 */
#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DataTypeLocationExtension.h"

#include "ODX/tests/odx_DescriptionFixtures.h"

#include "TST/tst_ScratchFolder.h"
#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include <gtest/gtest.h>

namespace odx
{
namespace
{
using test::Description;
using test::Ns;
using test::Written;

// The stream and its scratch folder end with this function while the document goes on to the
// caller, so the document may not lean on either after Read returns.
xml::Document_t Read(const std::string& text, const xml::Namespaces_t& namespaces)
{
    tst::ScratchFolder_t folder;
    xml::IFileStream_t stream(folder.Write("OrveltDevice.xml", text), namespaces);
    xml::Document_t document;
    document.Read(stream);
    return document;
}

// The reference points into the document, so the document must outlive it; called on the temporary
// result of Read it would dangle. It asks for the version 2 "Device", which is what Description
// writes by default.
const std::vector<xml::WildcardPtr_t>& DeviceExtensions(const xml::Document_t& document)
{
    return document.Get<MSTOR2::Device_t>().Extensions.Value().Wildcards.Elements();
}

// A description whose "Device"/"Extensions" hold the given elements.
std::string WithExtensions(const std::string& elements)
{
    // The extensions follow "Id" directly; the display name and both modes may be left out of a
    // description.
    return Description("  <Extensions>" + elements + "</Extensions>\n");
}

// The prefix is declared on the element itself, so the children passed in must use "x:" too. A
// sibling may bind the same prefix to another namespace, as the first test does with version 1.
std::string Dx2(const std::string& children)
{
    return "<x:DeviceExtension xmlns:x=\"" + Ns(test::gcDx2) + "\">" + children +
           "</x:DeviceExtension>";
}
} // namespace

TEST(DeviceExtension, BothVersionsBindInOrder)
{
    // The values 5, 6 and 7 mark the three elements, so a swapped or merged pair would show.
    const xml::Document_t document =
        Read(WithExtensions("<x:DeviceExtension xmlns:x=\"" + Ns(test::gcDx1) +
                            "\"><x:Ifix>5</x:Ifix></x:DeviceExtension>" +
                            Dx2("<x:Ifix>6</x:Ifix>") + Dx2("<x:Ifix>7</x:Ifix>")),
             test::AllNamespaces());
    const auto& extensions = DeviceExtensions(document);
    ASSERT_EQ(extensions.size(), 3u);
    EXPECT_EQ(extensions[0].Make<mstordx1::DeviceExtension_t>().Ifix.Value().Value(), 5u);
    // Both versions call the element "DeviceExtension" and only the namespace tells them apart.
    // Asking for the wrong version throws instead of giving an empty element.
    EXPECT_THROW(extensions[0].Make<mstordx2::DeviceExtension_t>(), std::bad_cast);
    EXPECT_EQ(extensions[1].Make<mstordx2::DeviceExtension_t>().Ifix.Value().Value(), 6u);
    EXPECT_EQ(extensions[2].Make<mstordx2::DeviceExtension_t>().Ifix.Value().Value(), 7u);
    EXPECT_EQ(extensions[1]->Namespace().Value(), mstordx2::gXmlNamespace);

    // What the readers return: a copy of their own.
    const glo::Optional_t<mstordx2::DeviceExtension_t> copy(
        extensions[1].Make<mstordx2::DeviceExtension_t>());
    // Make refers to the wildcard's own object, so a different address proves that the optional
    // holds a copy. The prefix has to travel with it, or the copy would be written differently.
    EXPECT_NE(&copy.Value(), extensions[1].Get());
    EXPECT_EQ(copy.Value().Ifix.Value().Value(), 6u);
    EXPECT_EQ(copy.Value().Prefix().Value(), u"x");
}

TEST(DeviceExtension, OnlyTheGivenChildrenAreKnown)
{
    const xml::Document_t document =
        Read(WithExtensions(Dx2("<x:IMEI>490154203237518</x:IMEI>") +
                            Dx2("<x:ActiveItem><x:Name>Plan</x:Name></x:ActiveItem>")),
             test::AllNamespaces());
    const auto& imeiOnly = DeviceExtensions(document)[0].Make<mstordx2::DeviceExtension_t>();
    // Children that are absent stay unknown instead of taking a default, and a repeatable child
    // that is absent is an empty list.
    EXPECT_FALSE(imeiOnly.Ifix.IsKnown());
    EXPECT_FALSE(imeiOnly.PhoneNumber.IsKnown());
    EXPECT_FALSE(imeiOnly.IMSI.IsKnown());
    EXPECT_TRUE(imeiOnly.ActiveItem.empty());
    EXPECT_EQ(imeiOnly.IMEI.Value().Value(), L"490154203237518");

    const auto& item = DeviceExtensions(document)[1].Make<mstordx2::DeviceExtension_t>();
    ASSERT_EQ(item.ActiveItem.size(), 1u);
    EXPECT_EQ(item.ActiveItem[0].Name.Value(), L"Plan");
    EXPECT_TRUE(item.ActiveItem[0].Location.empty());
    EXPECT_FALSE(item.ActiveItem[0].Extensions.IsKnown());

    const std::string written = Written(*document.Root());
    // The text read had no white space inside the extension, so the six spaces before the IMEI
    // come from the writer. An empty element written for one of the unknown children would break
    // this match.
    EXPECT_NE(written.find("<x:DeviceExtension xmlns:x=\"" + Ns(test::gcDx2) +
                           "\">\n      <x:IMEI>490154203237518</x:IMEI>\n    "
                           "</x:DeviceExtension>"),
              std::string::npos)
        << written;
}

TEST(DeviceExtension, CustomMapsAndLocationsAreKeptAsWritten)
{
    const std::string description = Description(test::FullChildren());
    const xml::Document_t document = Read(description, test::AllNamespaces());
    // Index 3 is the place of the custom maps in FullChildren.
    const auto& maps = DeviceExtensions(document)[3].Make<mstorcm1::CustomMapsExtension_t>();
    EXPECT_EQ(maps.MaxImageFileSize.Value().Value(), 3145728u);
    EXPECT_EQ(maps.MaxImages.Value().Value(), 100u);
    EXPECT_EQ(maps.MaxImageResolution.Value().Value(), 1048576u);
    ASSERT_EQ(maps.AllowedFileType.size(), 3u);
    EXPECT_EQ(maps.AllowedFileType[0].Value(), L"kmz");
    EXPECT_EQ(maps.AllowedFileType[2].Value(), L"jnx");
    EXPECT_FALSE(maps.Extensions.IsKnown());

    // Each at() throws when a level is missing, so a wrong structure ends the test with an error
    // instead of reading past a list.
    const auto& location = document.Get<MSTOR2::Device_t>()
                               .MassStorageMode.Value()
                               .DataType.at(0)
                               .File.at(0)
                               .Location.Extensions.Value()
                               .Wildcards.Elements()
                               .at(0)
                               .Make<dtlx1::DataTypeLocationExtension_t>();
    // The "%20" is not decoded, neither when read here nor when written back below.
    EXPECT_EQ(location.ExternalPath.Value(), L"Orvelt/My%20Maps");
    // An empty "Extensions" element is known, while the custom maps above have none at all and
    // report it as unknown.
    EXPECT_TRUE(location.Extensions.IsKnown());

    const auto& item =
        DeviceExtensions(document)[1].Make<mstordx2::DeviceExtension_t>().ActiveItem.at(0);
    EXPECT_EQ(item.Location.at(0).Path.Value().Value(), L"Orvelt/Plans");
    EXPECT_EQ(item.Location.at(0).FileExtension.Value(), L"fit");

    const std::string written = Written(*document.Root());
    // A text that is not found gives npos, the largest value. The chain limit < kmz < jpg < jnx
    // together with jnx not being npos therefore proves that all four are present and in order.
    const std::size_t limit = written.find("<cm:MaxImageResolution>");
    const std::size_t kmz = written.find("<cm:AllowedFileType>kmz");
    const std::size_t jpg = written.find("<cm:AllowedFileType>jpg");
    const std::size_t jnx = written.find("<cm:AllowedFileType>jnx");
    EXPECT_LT(limit, kmz);
    EXPECT_LT(kmz, jpg);
    EXPECT_LT(jpg, jnx);
    EXPECT_NE(jnx, std::string::npos);
    EXPECT_NE(written.find("<dtl:ExternalPath>Orvelt/My%20Maps</dtl:ExternalPath>"),
              std::string::npos);
}

TEST(DeviceExtension, UnregisteredNamespacesGiveUnknownElements)
{
    // The version 1 reader registers only the custom-maps extension.
    xml::Namespaces_t namespaces = test::CoreNamespaces();
    namespaces.merge(mstorcm1::Namespaces(win::ResourceId_t(L"CustomMapsExtension.xsd")));
    const xml::Document_t document = Read(Description(test::FullChildren()), namespaces);
    const auto& extensions = DeviceExtensions(document);
    // Unknown elements keep their places in the list, so the count and the indexes are the same as
    // with every schema loaded.
    ASSERT_EQ(extensions.size(), 5u);
    for (std::size_t i : {0u, 1u, 2u, 4u})
        EXPECT_NE(dynamic_cast<const xml::UnknownWildcard_t*>(extensions[i].Get()), nullptr) << i;
    EXPECT_NO_THROW(extensions[3].Make<mstorcm1::CustomMapsExtension_t>());
    const std::string written = Written(*document.Root());
    // The unknown elements are held in memory but not written, so reading and writing with this
    // table drops them from the description.
    EXPECT_EQ(written.find("<x1:DeviceExtension"), std::string::npos) << written;
    EXPECT_EQ(written.find("<x2:DeviceExtension"), std::string::npos) << written;
    EXPECT_NE(written.find("CustomMapsExtension"), std::string::npos);
}

TEST(DeviceExtension, BrokenExtensionFailsOnlyWhenItsSchemaIsLoaded)
{
    // One broken rule a case: an active item's location without a path, an IMEI of two digits, an
    // IMSI ahead of the IMEI, a negative image count, and a location extension without its
    // external path.
    const std::string cases[] = {
        WithExtensions(Dx2("<x:ActiveItem><x:Location><x:FileExtension>a</x:FileExtension>"
                           "</x:Location></x:ActiveItem>")),
        WithExtensions(Dx2("<x:IMEI>12</x:IMEI>")),
        WithExtensions(Dx2("<x:IMSI>310150123456789</x:IMSI><x:IMEI>490154203237518</x:IMEI>")),
        WithExtensions("<c:CustomMapsExtension xmlns:c=\"" + Ns(test::gcCm1) +
                       "\"><c:MaxImages>-1</c:MaxImages></c:CustomMapsExtension>"),
        Description("<MassStorageMode><DataType><Name>x</Name><File><Specification/><Location>"
                    "<FileExtension>a</FileExtension><Extensions><d:DataTypeLocationExtension "
                    "xmlns:d=\"" +
                    Ns(test::gcDtl1) +
                    "\"/></Extensions></Location><TransferDirection>InputToUnit"
                    "</TransferDirection></File></DataType></MassStorageMode>"),
    };
    for (const std::string& text : cases)
    {
        EXPECT_THROW(Read(text, test::AllNamespaces()), xml::ParseException_t) << text;
        // The same text passes with the core table, since the content of an element without a
        // loaded schema is not looked into.
        EXPECT_NO_THROW(Read(text, test::CoreNamespaces())) << text;
    }
}
} // namespace odx
