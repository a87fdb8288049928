// Every schema file is in protobuf's generated pool from start-up on, also in a program that
// names none of its messages: this program uses the pool by name only.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(Registration, EveryFileIsInTheGeneratedPoolAfterItsImports)
{
    const struct
    {
        const char* file;
        const char* package;
        std::vector<std::string> imports;
    } cases[] = {
        {"dataTypes.proto", "VIZ.Proto.Common", {}},
        {"transaction.proto", "VIZ.Proto", {"requestTypes.proto", "responseTypes.proto"}},
        {"requestTypes.proto",
         "VIZ.Proto.Service",
         {"auth.proto", "flightstats.proto", "satelliteimagery.proto", "dataTypes.proto",
          "marinePOI.proto", "adventure.proto", "fileshare.proto"}},
        {"responseTypes.proto",
         "VIZ.Proto.Service",
         {"auth.proto", "flightstats.proto", "satelliteimagery.proto", "marinePOI.proto",
          "adventure.proto", "adventureAuthentication.proto", "fileshare.proto"}},
        {"satelliteimagery.proto", "VIZ.Proto.SatelliteImagery", {"dataTypes.proto"}},
        {"auth.proto", "VIZ.Proto.Auth", {"dataTypes.proto"}},
        {"adventure.proto", "VIZ.Proto.Adventures", {"dataTypes.proto"}},
        {"fileshare.proto", "VIZ.Proto.Fileshare", {"dataTypes.proto"}},
        {"adventureAuthentication.proto", "VIZ.Proto.AdventureAuthentication", {"dataTypes.proto"}},
        {"marinePOI.proto", "VIZ.Proto.MarinePoi", {"dataTypes.proto"}},
        {"flightstats.proto", "VIZ.Proto.FlightStats", {"dataTypes.proto"}},
    };
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    for (const auto& c : cases)
    {
        const google::protobuf::FileDescriptor* file = pool->FindFileByName(c.file);
        ASSERT_NE(file, nullptr) << c.file;
        EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO2) << c.file;
        EXPECT_EQ(file->package(), c.package) << c.file;
        std::vector<std::string> imports;
        for (int i = 0; i < file->dependency_count(); ++i)
            imports.push_back(file->dependency(i)->name());
        EXPECT_EQ(imports, c.imports) << c.file;
    }
}

TEST(Registration, MessagesAreFoundByFullNameWithTheirGeneratedClasses)
{
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    for (const char* name :
         {"VIZ.Proto.TransactionRequest", "VIZ.Proto.TransactionResponse",
          "VIZ.Proto.Service.ServiceRequest", "VIZ.Proto.FlightStats.FlightInfo",
          "VIZ.Proto.SatelliteImagery.TileMetaData", "VIZ.Proto.MarinePoi.MarineMarkerDetails",
          "VIZ.Proto.Fileshare.FileProto", "VIZ.Proto.Common.ScPoint",
          "VIZ.Proto.AdventureAuthentication.RequestCredentialsResponse"})
    {
        const google::protobuf::Descriptor* type = pool->FindMessageTypeByName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type),
                  nullptr)
            << name;
    }
}
} // namespace
