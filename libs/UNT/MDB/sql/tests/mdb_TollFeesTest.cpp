#include "UNT/MDB/sql/mdb_TollFees.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"

#include "TST/tst_ScratchFolder.h"
#include "mdb_SqlTestDb.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcTollTestToll = 77;

struct TollTestFee
{
    int day_mask, start, end, vehicle;
    std::uint32_t fee;
};

// The toll-fee schema: metadata (schema version, creation moment), the covered box around
// (0, 0) with its validity, and the fee rows of toll 77.
std::string TollTestScript(int schema, const std::string& made, std::uint32_t currency,
                           const std::string& validStart, const std::string& validEnd,
                           const std::vector<TollTestFee>& fees)
{
    std::string s = "CREATE TABLE orvelt_metadata (database_class INTEGER, version INTEGER,"
                    " schema_version INTEGER, part_number TEXT, description TEXT,"
                    " copyright TEXT, create_timestamp TEXT);"
                    "INSERT INTO orvelt_metadata VALUES (12, 1, " +
                    std::to_string(schema) + ", 'PN', 'Fees', '(c)', '" + made +
                    "');"
                    "CREATE TABLE DTFMetaData (Currency INTEGER, MinLat INTEGER, MinLon INTEGER,"
                    " MaxLat INTEGER, MaxLon INTEGER, ValidStart TEXT, ValidEnd TEXT);"
                    "INSERT INTO DTFMetaData VALUES (" +
                    std::to_string(currency) + ", -1000, -1000, 1000, 1000, '" + validStart +
                    "', '" + validEnd +
                    "');"
                    "CREATE TABLE FeeData (TollId INTEGER, DayMask INTEGER, Start_Time INTEGER,"
                    " End_Time INTEGER, Vehicle_type INTEGER, FeeData INTEGER);";
    for (const TollTestFee& f : fees)
        s += "INSERT INTO FeeData VALUES (" + std::to_string(gcTollTestToll) + ", " +
             std::to_string(f.day_mask) + ", " + std::to_string(f.start) + ", " +
             std::to_string(f.end) + ", " + std::to_string(f.vehicle) + ", " +
             std::to_string(f.fee) + ");";
    return s;
}

// A registry with a toll-fee collection, a scratch folder and a configuration travelling on
// Friday 2012-06-01 at 08:00:30 (vehicle type 0).
struct TollTestEnv
{
    TollTestEnv()
    {
        mScope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(12));
        MDB_init_route_config(&mCfg);
        mCfg.date = &mDate;
        mCfg.time = &mTime;
        mCfg.vehicle = 0;
    }
    void Add(const std::string& name, const std::string& script)
    {
        const std::string path = mFolder.Path(name);
        mdbt::SqlTestExec(path, script);
        mScope.Add(path);
    }
    // A database made at `made`, valid all of 2012, with one fee at all hours.
    void AddSimple(const std::string& name, const std::string& made, std::uint32_t fee,
                   int schema = 1)
    {
        Add(name, TollTestScript(schema, made, 840, "2012-01-01 00:00:00", "2012-12-31 23:59:00",
                                 {{0xFE, 0, 1440, 0, fee}}));
    }
    int Get()
    {
        const scposn_type at{0, 0};
        return MDB_dtf_get_fee(&mCfg, gcTollTestToll, &at, &mFee, &mCurrency);
    }

    tst::ScratchFolder_t mFolder;
    mdbt::SqlTestRegistryScope_t mScope;
    MDB_rte_cfg_type mCfg{};
    date_type mDate{6, 1, 2012};
    time_type mTime{8, 0, 30};
    std::uint32_t mFee = 5;
    std::uint16_t mCurrency = 6;
};

class TollFees : public ::testing::Test, public TollTestEnv
{
};
} // namespace

TEST_F(TollFees, NoDatabaseLeavesTheOutputsAndNoDateOrTimeFails)
{
    EXPECT_EQ(Get(), 0);
    EXPECT_EQ(mFee, 5u);
    EXPECT_EQ(mCurrency, 6);
    mCfg.time = nullptr;
    EXPECT_EQ(Get(), 1);
}

TEST_F(TollFees, NewerDatabaseWinsInEitherOrder)
{
    // The older database lists the toll, or lists it for another vehicle only: the answer is
    // the newer one's whatever order the files were registered in.
    for (const int olderVehicle : {0, 3})
        for (const bool newerFirst : {false, true})
        {
            TollTestEnv t;
            const auto older = [&]
            {
                t.Add("old.db",
                      TollTestScript(1, "2012-01-01 10:00:00", 978, "2012-01-01 00:00:00",
                                     "2012-12-31 23:59:00", {{0xFE, 0, 1440, olderVehicle, 100}}));
            };
            if (!newerFirst)
                older();
            t.AddSimple("new.db", "2012-03-01 08:00:00", 200);
            if (newerFirst)
                older();
            EXPECT_EQ(t.Get(), 0) << olderVehicle << newerFirst;
            EXPECT_EQ(t.mFee, 200u) << olderVehicle << newerFirst;
            EXPECT_EQ(t.mCurrency, 840);
        }
}

TEST_F(TollFees, EqualMomentsGoToTheLowerIndex)
{
    AddSimple("a.db", "2012-03-01 08:00:00", 300);
    AddSimple("b.db", "2012-03-01 08:00:00", 400);
    EXPECT_EQ(Get(), 0);
    EXPECT_EQ(mFee, 300u);
}

TEST_F(TollFees, SecondsCountForValidityButNotForTheFeeRow)
{
    struct Row_t
    {
        const char* valid_start;
        const char* valid_end;
        int end_time;
        int status;
        std::uint32_t fee;
    };
    // 08:00:30 is minute 481 against the validity and is bound as 480 in the fee query.
    const std::vector<Row_t> rows = {
        {"2012-06-01 08:01:00", "2012-06-30 00:00:00", 481, 0, 9},
        {"2012-06-01 08:02:00", "2012-06-30 00:00:00", 481, 0, 5},
        {"2012-05-01 00:00:00", "2012-06-01 08:01:00", 481, 0, 9},
        {"2012-05-01 00:00:00", "2012-06-01 08:00:00", 481, 0, 5},
        {"2012-06-01 08:01:00", "2012-06-30 00:00:00", 480, 3, 0xFFFFFFFF},
    };
    for (const Row_t& row : rows)
    {
        TollTestEnv t;
        t.Add("a.db", TollTestScript(1, "2012-01-01 00:00:00", 978, row.valid_start, row.valid_end,
                                     {{1 << 6, 480, row.end_time, 0, 9}}));
        EXPECT_EQ(t.Get(), row.status) << row.valid_start << " " << row.end_time;
        EXPECT_EQ(t.mFee, row.fee) << row.valid_start << " " << row.end_time;
    }
}

TEST_F(TollFees, MissingFeeRowAndSchemaVersionTwoGiveThree)
{
    // No row for this vehicle in the newest covering database, though an older one has one.
    AddSimple("old.db", "2012-01-01 00:00:00", 100);
    Add("new.db", TollTestScript(1, "2012-05-01 00:00:00", 978, "2012-01-01 00:00:00",
                                 "2012-12-31 00:00:00", {{0xFE, 0, 1440, 3, 50}}));
    EXPECT_EQ(Get(), 3);
    EXPECT_EQ(mFee, 0xFFFFFFFFu);
    EXPECT_EQ(mCurrency, 0);

    TollTestEnv t;
    t.AddSimple("good.db", "2012-01-01 00:00:00", 100);
    t.AddSimple("v2.db", "2012-05-01 00:00:00", 200, 2);
    EXPECT_EQ(t.Get(), 3);
    EXPECT_EQ(t.mFee, 5u);
}

TEST(TollFeesWorkArea, AnswersAsEachLookupDoesAtEveryPositionAndMoment)
{
    // Databases: none; an older and a newer covering one; one outside the period; a schema
    // the look-up refuses; one with incomplete coverage data.
    const std::vector<std::vector<std::pair<std::string, std::string>>> sets = {
        {},
        {{"old.db", TollTestScript(1, "2012-01-01 10:00:00", 978, "2012-01-01 00:00:00",
                                   "2012-12-31 23:59:00", {{0xFE, 0, 1440, 0, 100}})},
         {"new.db", TollTestScript(1, "2012-03-01 08:00:00", 840, "2012-06-01 00:00:00",
                                   "2012-06-01 12:00:00", {{1 << 5, 0, 600, 0, 200}})}},
        {{"late.db", TollTestScript(1, "2012-01-01 10:00:00", 978, "2013-01-01 00:00:00",
                                    "2013-12-31 23:59:00", {{0xFE, 0, 1440, 0, 100}})}},
        {{"good.db", TollTestScript(1, "2012-01-01 10:00:00", 978, "2012-01-01 00:00:00",
                                    "2012-12-31 23:59:00", {{0xFE, 0, 1440, 0, 100}})},
         {"v2.db", TollTestScript(2, "2012-01-01 10:00:00", 978, "2012-01-01 00:00:00",
                                  "2012-12-31 23:59:00", {})}},
        {{"partial.db", TollTestScript(1, "2012-01-01 10:00:00", 978, "2012-01-01 00:00:00",
                                       "not a moment", {})}},
    };
    const scposn_type positions[] = {{0, 0}, {999, -999}, {1001, 0}};
    const std::pair<int, int> moments[] = {{8, 0}, {11, 59}, {12, 1}};
    for (std::size_t s = 0; s < sets.size(); ++s)
    {
        TollTestEnv t;
        for (const auto& [name, script] : sets[s])
            t.Add(name, script);
        MDB_dtf_wa_type wa;
        MDB_dtf_init_wa(&wa);
        for (const scposn_type& at : positions)
            for (const auto& [hours, minutes] : moments)
            {
                SCOPED_TRACE(::testing::Message() << s << " " << at.lat << " " << hours);
                t.mTime = time_type{static_cast<std::int16_t>(hours),
                                    static_cast<std::uint8_t>(minutes), 0};
                std::uint32_t fee[2] = {5, 5};
                std::uint16_t currency[2] = {6, 6};
                const int once =
                    MDB_dtf_get_fee(&t.mCfg, gcTollTestToll, &at, &fee[0], &currency[0]);
                const int kept =
                    MDB_dtf_get_wa_fee(&wa, &t.mCfg, gcTollTestToll, &at, &fee[1], &currency[1]);
                EXPECT_EQ(once, kept);
                EXPECT_EQ(fee[0], fee[1]);
                EXPECT_EQ(currency[0], currency[1]);
            }
        const scposn_type at{0, 0};
        EXPECT_EQ(MDB_dtf_get_wa_fee(&wa, nullptr, gcTollTestToll, &at, &t.mFee, &t.mCurrency), 1);
        MDB_dtf_close_wa(&wa);
    }
}
