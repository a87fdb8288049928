/*
 * Binds device descriptions to the MSTOR1 and MSTOR2 trees, writes them back and compares both
 * values and text, then checks which documents are refused and what a rename does to the file on
 * disk. Text takes the path from string to scratch file to document tree in Read, and RoundTrip
 * sends it through twice to show that the writer's output is stable. The trees belong to their
 * document, so tests keep the document in a variable while they hold references into it. Repeated
 * calls of Read on one folder overwrite the same file, yet documents read earlier stay usable.
 */
#include "ODX/odx_OrveltDevice.h"

#include "ODX/odx_Exception.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"
#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace odx
{
namespace
{
using test::Description;
using test::Ns;
using test::Written;

// The description read from a file with the given namespace table.
xml::Document_t Read(const tst::ScratchFolder_t& folder, const std::string& text,
                     const xml::Namespaces_t& namespaces = test::AllNamespaces())
{
    // The text goes through a real file at a fixed place, whose name then appears in parse errors.
    // Tests may also count on the file still being there after Read returns.
    xml::IFileStream_t stream(folder.Write("Orvelt/OrveltDevice.xml", text), namespaces);
    xml::Document_t document;
    document.Read(stream);
    return document;
}

// Read, written, read again and written again: both writes must agree.
std::string RoundTrip(const tst::ScratchFolder_t& folder, const std::string& text)
{
    // The first write may differ from the input, because numbers, booleans and unregistered
    // extensions are put into a standard form. The second must not differ from the first, and the
    // first is what the caller gets.
    const std::string once = Written(*Read(folder, text).Root());
    EXPECT_EQ(Written(*Read(folder, once).Root()), once);
    return once;
}

bool Contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}
} // namespace

TEST(OrveltDevice, TellsWhereCustomPoiFilesGo)
{
    tst::ScratchFolder_t folder;
    const xml::Document_t document = Read(folder, Description(test::gcCustomPoi));
    const MSTOR2::Device_t& device = document.Get<MSTOR2::Device_t>();
    EXPECT_EQ(device.Namespace().Value(), MSTOR2::gXmlNamespace);
    EXPECT_EQ(device.Model.PartNumber.Value(), L"123-X4567-89");
    EXPECT_EQ(device.Model.SoftwareVersion.Value(), 350);
    EXPECT_EQ(device.Model.Description.Value(), L"Trail 500");
    EXPECT_EQ(device.Id.Value(), 3812345678u);
    // The first Value opens the optional element, the second gives its text. Asking IsKnown first
    // is what tells a missing element from an empty one.
    EXPECT_EQ(device.DisplayName.Value().Value(), L"My Trail");
    EXPECT_FALSE(device.OrveltMode.IsKnown());
    EXPECT_FALSE(device.Extensions.IsKnown());

    const auto& dataTypes = device.MassStorageMode.Value().DataType;
    // Stops the test here if the list is short, since the lines below index into it without a
    // check.
    ASSERT_EQ(dataTypes.size(), 1u);
    EXPECT_EQ(dataTypes[0].Name.Value(), gcCustomPOI);
    ASSERT_EQ(dataTypes[0].File.size(), 1u);
    const MSTOR2::File_t& file = dataTypes[0].File[0];
    EXPECT_EQ(file.Specification.Identifier.Value().Value(), gcOPF);
    EXPECT_FALSE(file.Specification.Documentation.IsKnown());
    EXPECT_EQ(file.Location.Path.Value().Value(), L"Orvelt/POI");
    EXPECT_FALSE(file.Location.BaseName.IsKnown());
    EXPECT_EQ(file.Location.FileExtension.Value(), L"opf");
    EXPECT_EQ(file.TransferDirection.Value(), L"InputToUnit");
    EXPECT_TRUE(device.MassStorageMode.Value().UpdateFile.empty());
}

TEST(OrveltDevice, FullDescriptionSurvivesARoundTrip)
{
    tst::ScratchFolder_t folder;
    const std::string written = RoundTrip(folder, Description(test::FullChildren()));
    const xml::Document_t document = Read(folder, written);
    const MSTOR2::Device_t& device = document.Get<MSTOR2::Device_t>();

    const MSTOR2::MassStorageMode_t& storage = device.MassStorageMode.Value();
    // Unlike [], at throws when an element was lost on the way, so the test fails instead of
    // reading past the end of the list.
    const MSTOR2::Location_t& location = storage.DataType.at(0).File.at(0).Location;
    EXPECT_EQ(location.BaseName.Value().Value(), L"omapsupp");
    // The direction keeps the spelling of the input; it is checked without regard to case but not
    // rewritten.
    EXPECT_EQ(storage.DataType[0].File[0].TransferDirection.Value(), L"inputoutput");
    EXPECT_EQ(storage.DataType[0].File[0].Specification.Documentation.Value().Value(), L"maps");
    const MSTOR2::UpdateFile_t& update = storage.UpdateFile.at(0);
    EXPECT_EQ(update.Version.Major.Value(), 3);
    EXPECT_EQ(update.Version.Minor.Value(), 50);
    EXPECT_EQ(update.FileName.Value().Value(), L"update.bin");

    const MSTOR2::OrveltMode_t& mode = device.OrveltMode.Value();
    EXPECT_EQ(mode.Protocols.Link.Value().Id.Value(), 1);
    ASSERT_EQ(mode.Protocols.Application.size(), 2u);
    EXPECT_EQ(mode.Protocols.Application[0].Id.Value(), 10);
    // The first application holds two data types and the second none, so this also shows that
    // children stay with their own parent.
    ASSERT_EQ(mode.Protocols.Application[0].DataType.size(), 2u);
    EXPECT_EQ(mode.Protocols.Application[0].DataType[1].Value(), 200);
    EXPECT_TRUE(mode.Protocols.Application[1].DataType.empty());
    EXPECT_EQ(mode.Protocols.Transport.Value().Id.Value(), 2);
    const MSTOR2::MemoryRegion_t& region = mode.MemoryRegion.at(0);
    EXPECT_EQ(region.Id.Value(), 14);
    EXPECT_EQ(region.PartNumber.Value().Value(), L"123-Y0001-00");
    // IsErased is present and false, which is not the same as absent: Value is called on an
    // optional that must be known.
    EXPECT_FALSE(region.IsErased.Value().Value());
    EXPECT_TRUE(region.IsRemoved.Value().Value());

    // The attribute comes after the "DataType" children, as the writer puts it.
    EXPECT_TRUE(Contains(written, "<Application Id=\"10\">")) << written;
    // The placeholder of the unregistered namespace is gone; the others stay in order.
    EXPECT_FALSE(Contains(written, "urn:example:other")) << written;
    // The elements are kept untyped behind pointers, and Make gives the typed object. Asking for
    // the right type at each index is how the order is checked.
    const std::vector<xml::WildcardPtr_t>& extensions =
        device.Extensions.Value().Wildcards.Elements();
    ASSERT_EQ(extensions.size(), 4u);
    EXPECT_NO_THROW(extensions[0].Make<mstordx1::DeviceExtension_t>());
    // The second and the fourth element have the same type and differ in Ifix: 8 here, missing in
    // the fourth. Swapped elements would be noticed.
    EXPECT_EQ(extensions[1].Make<mstordx2::DeviceExtension_t>().Ifix.Value().Value(), 8u);
    EXPECT_NO_THROW(extensions[2].Make<mstorcm1::CustomMapsExtension_t>());
    EXPECT_FALSE(extensions[3].Make<mstordx2::DeviceExtension_t>().Ifix.IsKnown());
}

TEST(OrveltDevice, WritesWhatItReadAndNothingMore)
{
    tst::ScratchFolder_t folder;
    // The input is spelled differently from what the writer produces: leading zeros, 1 and 0 for
    // booleans, and empty elements. The direction in capitals must still pass the schema.
    const std::string written = RoundTrip(
        folder,
        Description("  <MassStorageMode>\n"
                    "    <DataType><Name>Empty</Name></DataType>\n"
                    "    <DataType><Name>Maps</Name><File><Specification/>"
                    "<Location><FileExtension>img</FileExtension></Location>"
                    "<TransferDirection>OUTPUTFROMUNIT</TransferDirection></File>"
                    "</DataType>\n"
                    "    <Extensions/>\n"
                    "  </MassStorageMode>\n"
                    "  <OrveltMode><Protocols/><MemoryRegion><Id>007</Id>"
                    "<Version><Major>0003</Major><Minor>00</Minor></Version>"
                    "<IsErased>1</IsErased><IsRemoved>0</IsRemoved></MemoryRegion>"
                    "</OrveltMode>\n"
                    "  <Extensions><o:Other xmlns:o=\"urn:example:other\"/></Extensions>\n"));
    // The line breaks and blanks inside these pieces are part of the check, so a change to the
    // writer's indentation fails here too.
    const std::string cases[] = {
        // A data type without files; a location with only its extension.
        "<DataType>\n      <Name>Empty</Name>\n    </DataType>",
        "<Specification/>",
        "<Location>\n          <FileExtension>img</FileExtension>\n        </Location>",
        // A present but empty "Extensions" stays, and so does an emptied one.
        "<Extensions/>\n  </MassStorageMode>",
        "<Extensions/>\n\n</Device>",
        // Numbers lose their leading zeros, booleans are written as words.
        "<Id>7</Id>",
        "<Major>3</Major>",
        "<Minor>0</Minor>",
        "<IsErased>true</IsErased>",
        "<IsRemoved>false</IsRemoved>",
        "<Protocols/>",
    };
    for (const std::string& piece : cases)
        EXPECT_TRUE(Contains(written, piece)) << piece << "\nin\n" << written;
    // Optional elements that the input did not have must not turn up in the output, not even as
    // empty ones.
    for (const char* absent : {"urn:example:other", "IsUserUpdateable", "DisplayName"})
        EXPECT_FALSE(Contains(written, absent)) << absent;
}

TEST(OrveltDevice, EmptyMassStorageModeStaysEmpty)
{
    tst::ScratchFolder_t folder;
    const std::string text = Description("  <MassStorageMode/>\n");
    const xml::Document_t document = Read(folder, text);
    // A reference into the document's tree, not a copy; the document has to outlive it.
    const MSTOR2::MassStorageMode_t& storage =
        document.Get<MSTOR2::Device_t>().MassStorageMode.Value();
    EXPECT_TRUE(storage.DataType.empty());
    EXPECT_TRUE(storage.UpdateFile.empty());
    EXPECT_FALSE(storage.Extensions.IsKnown());
    // RoundTrip overwrites the scratch file, which no longer matters to the document that was read
    // above.
    EXPECT_TRUE(Contains(RoundTrip(folder, text), "<MassStorageMode/>"));
}

TEST(OrveltDevice, VersionsOneAndTwoBindToEqualTrees)
{
    tst::ScratchFolder_t folder;
    // The same children are written under either namespace, so any difference between the two
    // outputs comes from the bindings.
    const std::string v1 = RoundTrip(folder, Description(test::FullChildren(), test::gcV1));
    const std::string v2 = RoundTrip(folder, Description(test::FullChildren(), test::gcV2));
    EXPECT_NO_THROW(Read(folder, v1).Get<MSTOR1::Device_t>());
    // Get checks the type that the root was bound to, and a version 1 root is not an MSTOR2 one,
    // however alike the two trees are.
    EXPECT_THROW(Read(folder, v1).Get<MSTOR2::Device_t>(), std::bad_cast);
    std::string v1AsV2 = v1;
    // Replaces just the first occurrence, the one in the root's namespace. The texts being equal
    // afterwards means that the version shows nowhere else in the output.
    v1AsV2.replace(v1AsV2.find(test::gcV1), test::gcV1.size(), test::gcV2);
    EXPECT_EQ(v1AsV2, v2);
}

TEST(OrveltDevice, PrefixedDocumentIsWrittenWithItsPrefix)
{
    tst::ScratchFolder_t folder;
    // Spelled out by hand because each element needs the prefix. It holds a minimal device: a
    // model with its three children, and an "Id".
    const std::string text = "<d:Device xmlns:d=\"" + Ns(test::gcV2) +
                             "\"><d:Model><d:PartNumber>1</d:PartNumber>"
                             "<d:SoftwareVersion>1</d:SoftwareVersion>"
                             "<d:Description>x</d:Description></d:Model>"
                             "<d:Id>1</d:Id></d:Device>";
    const std::string written = RoundTrip(folder, text);
    // The prefix must be declared on the root and carried by the children as well. A child without
    // it would be in no namespace, as there is no default one here.
    EXPECT_TRUE(Contains(written, "<d:Device xmlns:d=\"" + Ns(test::gcV2) + "\">")) << written;
    EXPECT_TRUE(Contains(written, "<d:PartNumber>1</d:PartNumber>")) << written;
}

TEST(OrveltDevice, CopiesShareExtensionsButNotTheirName)
{
    tst::ScratchFolder_t folder;
    const xml::Document_t document = Read(folder, Description(test::FullChildren()));
    const MSTOR2::Device_t& device = document.Get<MSTOR2::Device_t>();
    MSTOR2::Device_t copy(device);
    // Replaces the optional in the copy alone. The original keeps "Full", so the name is not
    // shared between the two.
    copy.DisplayName = xml::Optional_t<detail::String_t>(detail::String_t(L"Renamed"));
    EXPECT_EQ(device.DisplayName.Value().Value(), L"Full");
    EXPECT_EQ(copy.DisplayName.Value().Value(), L"Renamed");
    // Both trees hold the same pointer: copying a device does not clone its extension elements, so
    // a change made through one would show in the other.
    EXPECT_EQ(copy.Extensions.Value().Wildcards.Elements()[1].Get(),
              device.Extensions.Value().Wildcards.Elements()[1].Get());
    // The ordinary members are separate objects, in contrast to the extensions.
    EXPECT_NE(&copy.MassStorageMode.Value(), &device.MassStorageMode.Value());
}

TEST(OrveltDevice, FilesOfOneIdentifierKeepTheirOrder)
{
    tst::ScratchFolder_t folder;
    // Three files with the same identifier that differ only in their path, so that a container
    // keyed or sorted by identifier would lose or mix them.
    std::string files;
    for (const char* path : {"A", "B", "C"})
        files += std::string("<File><Specification><Identifier>IMG</Identifier></Specification>"
                             "<Location><Path>") +
                 path +
                 "</Path><FileExtension>img</FileExtension></Location>"
                 "<TransferDirection>InputToUnit</TransferDirection></File>";
    const std::string text = Description("<MassStorageMode><DataType><Name>Maps</Name>" + files +
                                         "</DataType></MassStorageMode>");
    const xml::Document_t document = Read(folder, RoundTrip(folder, text));
    // The order has to survive reading, writing, reading again and copying; checking the copy at
    // the end covers them all.
    const MSTOR2::Device_t copy(document.Get<MSTOR2::Device_t>());
    const auto& entries = copy.MassStorageMode.Value().DataType.at(0).File;
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].Location.Path.Value().Value(), std::wstring(1, L"ABC"[i]));
}

TEST(OrveltDevice, SchemaBreakingDocumentsAreRejectedWithTheirPlace)
{
    // A valid model that the cases reuse, so that each document breaks just the one rule it is
    // there for.
    const std::string model = "<Model><PartNumber>1</PartNumber><SoftwareVersion>1"
                              "</SoftwareVersion><Description>x</Description></Model>";
    // Wraps the children in a version 2 root, without adding the required ones: the caller has to
    // supply the model and the "Id", which is how their absence or order is tested.
    auto device = [](const std::string& children)
    { return "<Device xmlns=\"" + Ns(test::gcV2) + "\">\n" + children + "</Device>\n"; };
    // Builds a complete device around one transfer direction. The same text serves the refused
    // values and, at the end of the test, the accepted ones.
    auto file = [&](const std::string& direction)
    {
        return device(model +
                      "<Id>1</Id><MassStorageMode><DataType><Name>x</Name><File>"
                      "<Specification/><Location><FileExtension>a</FileExtension>"
                      "</Location><TransferDirection>" +
                      direction + "</TransferDirection></File></DataType></MassStorageMode>");
    };
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit "Id" can hold. The
    // other uncommented cases are a "Link" without its Id, a part number with a doubled hyphen, an
    // unknown direction, and a known direction with a letter too many, so matching the beginning
    // is not enough.
    const std::string cases[] = {
        device(model),                          // no "Id"
        device("<Id>1</Id>" + model),           // out of order
        device(model + "<Id>4294967296</Id>"),  // out of range
        device(model + "<Id>1</Id><Unknown/>"), // undeclared element
        device(model + "<Id>1</Id><OrveltMode><Protocols><Link/></Protocols></OrveltMode>"),
        device("<Model><PartNumber>1</PartNumber><SoftwareVersion>1</SoftwareVersion>"
               "<Description>  </Description></Model><Id>1</Id>"), // empty token
        device("<Model><PartNumber>1--2</PartNumber><SoftwareVersion>1</SoftwareVersion>"
               "<Description>x</Description></Model><Id>1</Id>"),
        file("Sideways"),
        file("InputToUnitX"),
    };
    tst::ScratchFolder_t folder;
    for (const std::string& text : cases)
    {
        try
        {
            Read(folder, text);
            // Records the failure without leaving the loop, so the remaining documents are still
            // tried.
            ADD_FAILURE() << "accepted:\n" << text;
        }
        catch (const xml::ParseException_t& e)
        {
            const std::wstring reason = e.Reason();
            // The reason has to name the file, the line and the character, so that a user can find
            // the place in the description.
            EXPECT_NE(reason.find(L"OrveltDevice.xml, line: "), std::wstring::npos) << reason;
            EXPECT_NE(reason.find(L", char: "), std::wstring::npos) << reason;
        }
    }
    // The direction is accepted in any case and with blanks around it, which real descriptions may
    // contain.
    for (const char* direction : {"inputtounit", " OutputFromUnit ", "INPUTOUTPUT"})
        EXPECT_NO_THROW(Read(folder, file(direction))) << direction;
}

TEST(OrveltDevice, ChildUnderAnotherPrefixIsRefusedNotCrashed)
{
    tst::ScratchFolder_t folder;
    // Both prefixes stand for the same namespace, so this is proper XML and the names are the
    // expected ones. What differs is the prefix of a child and that of its parent.
    const std::string text = "<a:Device xmlns:a=\"" + Ns(test::gcV2) + "\" xmlns:b=\"" +
                             Ns(test::gcV2) +
                             "\"><b:Model><b:PartNumber>1</b:PartNumber>"
                             "<b:SoftwareVersion>1</b:SoftwareVersion>"
                             "<b:Description>x</b:Description></b:Model>"
                             "<a:Id>1</a:Id></a:Device>";
    // This is the library's own exception, not the xml::ParseException_t of the schema test, and
    // callers that catch just the latter will miss it.
    EXPECT_THROW(Read(folder, text), InvalidOrveltDeviceFile_t);
}

// Versions 1 and 2 may hold each other in their "Extensions" without end.
TEST(OrveltDevice, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
    // Nests devices in each other's "Extensions", version 2 at even levels and version 1 at odd
    // ones, so the outermost is version 2. The closing tags are alike at each level and need no
    // version.
    auto nested = [](int levels)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<Device xmlns=\"" + Ns(i % 2 == 0 ? test::gcV2 : test::gcV1) +
                    "\"><Model><PartNumber>1</PartNumber><SoftwareVersion>1</SoftwareVersion>"
                    "<Description>x</Description></Model><Id>1</Id><Extensions>";
        for (int i = 0; i < levels; ++i)
            text += "</Extensions></Device>";
        return text;
    };
    tst::ScratchFolder_t folder;
    // 40 levels must still be read and 200 must be refused, so the limit lies somewhere between
    // the two. Raising it costs stack, as reading goes deeper with each level.
    const xml::Document_t document = Read(folder, nested(40));
    // Steps from the outermost device into the one at level 1, which is version 1, to show that
    // nested devices really are bound and not just skipped.
    EXPECT_EQ(document.Get<MSTOR2::Device_t>()
                  .Extensions.Value()
                  .Wildcards.Elements()
                  .at(0)
                  .Make<MSTOR1::Device_t>()
                  .Id.Value(),
              1u);
    EXPECT_THROW(Read(folder, nested(200)), InvalidOrveltDeviceFile_t);
}

TEST(OrveltDevice, ExternalEntitiesAreNeverRead)
{
    tst::ScratchFolder_t folder;
    // The file really exists and its path is right, so a parser that followed the reference would
    // find the text.
    folder.Write("secret.txt", "TOPSECRET");
    const std::string secret = folder.Path("secret.txt").string();
    const std::string withEntity = Description("<DisplayName>&leak;</DisplayName>");
    const std::string plain = Description("");
    // What Description puts before the root is cut off, because the DOCTYPE has to come ahead of
    // "<Device". The first case declares an entity for the file and uses it in the name; the
    // second names the file as the document's external DTD and uses nothing from it.
    const std::string cases[] = {
        "<!DOCTYPE Device [<!ENTITY leak SYSTEM \"file://" + secret + "\">]>\n" +
            withEntity.substr(withEntity.find("<Device")),
        "<!DOCTYPE Device SYSTEM \"" + secret + "\">\n" + plain.substr(plain.find("<Device")),
    };
    for (const std::string& text : cases)
    {
        try
        {
            Read(folder, text);
            ADD_FAILURE() << "accepted:\n" << text;
        }
        catch (const xml::ParseException_t& e)
        {
            // The refusal alone is not enough: its message must not quote the file's text either.
            EXPECT_EQ(e.Reason().find(L"TOPSECRET"), std::wstring::npos) << e.Reason();
        }
    }
}

TEST(OrveltDevice, RenamingReplacesTheFileWhole)
{
    tst::ScratchFolder_t folder;
    const std::wstring path =
        folder.Write("Orvelt/OrveltDevice.xml", Description(test::gcCustomPoi, test::gcV1));
    xml::IFileStream_t stream(path, test::AllNamespaces());
    xml::Document_t document;
    document.Read(stream);
    struct stat before = {};
    // The inode number is taken while the original file is in place; a failed call would leave a
    // zero there and make the later comparison worthless.
    ASSERT_EQ(stat(folder.Path("Orvelt/OrveltDevice.xml").c_str(), &before), 0);

    RenameDeviceDescription(document.Get<MSTOR1::Device_t>(), L"Trail Two", path);
    struct stat after = {};
    ASSERT_EQ(stat(folder.Path("Orvelt/OrveltDevice.xml").c_str(), &after), 0);
    // Written beside and renamed over: a new file, no temporary left behind.
    EXPECT_NE(before.st_ino, after.st_ino);
    // Counts the entries of the folder. One means that the description is alone in it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("Orvelt")),
                            std::filesystem::directory_iterator()),
              1);
    // The text is fetched before Read writes it back to the same path, so this reads exactly what
    // the rename left. It also shows that the renamed file still fits the schema.
    const xml::Document_t renamed = Read(folder, folder.Read("Orvelt/OrveltDevice.xml"));
    const MSTOR1::Device_t& device = renamed.Get<MSTOR1::Device_t>();
    EXPECT_EQ(device.DisplayName.Value().Value(), L"Trail Two");
    EXPECT_EQ(device.MassStorageMode.Value().DataType.at(0).Name.Value(), gcCustomPOI);
    // The tree handed to the rename is not changed; a caller that wants the new name has to read
    // the file again.
    EXPECT_EQ(document.Get<MSTOR1::Device_t>().DisplayName.Value().Value(), L"My Trail");
}

TEST(OrveltDevice, RenamingAddsAMissingNameAndNeverFollowsALink)
{
    tst::ScratchFolder_t folder;
    // Read leaves the description at "Orvelt/OrveltDevice.xml", the same file that the path below
    // names, so there is something to rename.
    const xml::Document_t document = Read(folder, Description(""));
    const MSTOR2::Device_t& device = document.Get<MSTOR2::Device_t>();
    const std::wstring path = folder.W("Orvelt/OrveltDevice.xml");
    RenameDeviceDescription(device, L"Named", path);
    // The added element has to stand right after "Id", because the schema fixes the order of the
    // children and a file that breaks it could not be read again.
    EXPECT_TRUE(Contains(folder.Read("Orvelt/OrveltDevice.xml"),
                         "<Id>3812345678</Id>\n\n  <DisplayName>Named</DisplayName>"));

    const std::string target = folder.Read("Orvelt/OrveltDevice.xml");
    std::filesystem::remove(folder.Path("Orvelt/OrveltDevice.xml"));
    folder.Write("elsewhere.xml", target);
    // The path now leads through a link to a valid description, so its content gives no reason to
    // refuse.
    std::filesystem::create_symlink(folder.Path("elsewhere.xml"),
                                    folder.Path("Orvelt/OrveltDevice.xml"));
    EXPECT_THROW(RenameDeviceDescription(device, L"Other", path), win::FileError_t);
    // The link's target must keep its text; the exception alone would not show that nothing had
    // been written before it was thrown.
    EXPECT_EQ(folder.Read("elsewhere.xml"), target);
}
} // namespace odx
