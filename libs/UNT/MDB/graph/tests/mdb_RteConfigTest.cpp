#include "UNT/MDB/graph/mdb_RteConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct CfgField_t
{
    std::uint32_t at;
    std::uint32_t size;
    std::uint32_t value;
};

// Every nonzero default of the logged configuration, from the record's table.
const std::vector<CfgField_t>& CfgDefaults()
{
    static const std::vector<CfgField_t> fields = []
    {
        const std::uint32_t none = 0xFFFFFFFFu;
        std::vector<CfgField_t> f = {
            {0, 1, 1},         {2, 1, 1},      {4, 1, 1},      {5, 1, 1},      {7, 1, 1},
            {8, 1, 1},         {9, 1, 1},      {11, 1, 1},     {13, 1, 255},   {16, 4, 30},
            {20, 4, 600},      {24, 4, none},  {28, 4, 2},     {32, 4, none},  {84, 4, 300},
            {92, 4, 3},        {152, 2, 2000}, {154, 1, 4},    {155, 1, 20},   {156, 1, 27},
            {157, 1, 12},      {158, 1, 2},    {159, 1, 15},   {160, 1, 250},  {162, 2, 1024},
            {164, 4, 1000},    {168, 1, 10},   {169, 1, 50},   {170, 1, 75},   {171, 1, 75},
            {172, 1, 15},      {173, 1, 32},   {174, 1, 32},   {175, 1, 32},   {176, 4, 5120},
            {180, 4, 1162144}, {184, 1, 6},    {185, 1, 24},   {186, 1, 4},    {188, 2, 48},
            {190, 2, 16},      {200, 1, 12},   {202, 1, 1},    {204, 2, 50},   {207, 1, 1},
            {208, 1, 2},       {212, 4, 4},    {216, 4, 3},    {236, 4, none}, {244, 1, 2},
            {260, 1, 100},     {269, 1, 1},    {276, 4, none}, {284, 4, 1},    {288, 4, 1},
            {292, 4, 4},       {316, 4, none}, {320, 4, none}, {332, 2, 20},   {336, 4, 20},
            {341, 1, 1},       {342, 1, 3},    {350, 1, 1},    {352, 1, 1},    {353, 1, 3},
            {360, 1, 1},       {361, 1, 1},    {362, 1, 1},    {363, 1, 255},  {383, 1, 1},
            {384, 1, 16},      {386, 1, 7},    {388, 1, 1},    {392, 1, 1},    {393, 1, 1},
            {396, 4, none},    {402, 1, 30},   {404, 2, 64},   {406, 1, 40},   {408, 2, 32},
            {410, 1, 10},      {412, 2, 64},   {416, 4, 1200}, {420, 4, 600},  {424, 4, 2400},
            {428, 4, 600},     {442, 1, 1},    {444, 1, 1},    {445, 1, 1},    {446, 1, 1},
            {460, 2, 55},      {462, 1, 6},    {468, 4, 1800}, {472, 1, 1},    {476, 4, 1800},
            {480, 4, 1800},    {484, 1, 1},    {492, 4, 200},  {496, 4, 5000}, {500, 4, 1000},
            {504, 2, 2000},    {512, 1, 10},   {516, 4, 1800}, {520, 2, 32}};
        for (std::uint32_t i = 0; i < 12; ++i)
            f.push_back({36 + 4 * i, 4, none});
        const std::uint32_t speeds[8] = {22, 58, 111, 156, 201, 259, 299, 357};
        for (std::uint32_t i = 0; i < 8; ++i)
        {
            f.push_back({120 + 2 * i, 2, speeds[i]});
            f.push_back({136 + 2 * i, 2, speeds[i]});
        }
        for (std::uint32_t i = 0; i < 4; ++i)
            f.push_back({192 + i, 1, 128});
        for (std::uint32_t i = 0; i < 8; ++i)
            f.push_back({433 + i, 1, 255});
        return f;
    }();
    return fields;
}

std::vector<std::uint8_t> CfgLog(const MDB_rte_cfg_type& cfg)
{
    std::vector<std::uint8_t> out(gcMdbRteCfgLogSize, 0xEE);
    mdb_rte_log_cfg(&cfg, out.data());
    return out;
}

TEST(RteConfig, DefaultLogIsTheTableByteForByte)
{
    std::vector<std::uint8_t> expected(gcMdbRteCfgLogSize, 0);
    for (const CfgField_t& f : CfgDefaults())
        for (std::uint32_t i = 0; i < f.size; ++i)
            expected[f.at + i] = static_cast<std::uint8_t>(f.value >> (8 * i));
    MDB_rte_cfg_type cfg;
    MDB_init_route_config(&cfg);
    const std::vector<std::uint8_t> log = CfgLog(cfg);
    for (std::uint32_t i = 0; i < gcMdbRteCfgLogSize; ++i)
        EXPECT_EQ(expected[i], log[i]) << "byte " << i;
}

TEST(RteConfig, PointersAreLoggedAsSetOrNullNeverAsAddresses)
{
    MDB_rte_cfg_type cfg;
    MDB_init_route_config(&cfg);
    const date_type date{3, 14, 2026};
    const scposn_type track[2] = {};
    cfg.date = &date;
    cfg.track_last = &track[1];
    cfg.fuel_consumptions = nullptr;
    const std::vector<std::uint8_t> log = CfgLog(cfg);
    const auto u32 = [&log](std::uint32_t at)
    { return log[at] | log[at + 1] << 8 | log[at + 2] << 16 | std::uint32_t{log[at + 3]} << 24; };
    EXPECT_EQ(1u, u32(96));
    EXPECT_EQ(0u, u32(100));
    EXPECT_EQ(0u, u32(252));
    EXPECT_EQ(1u, u32(256));
    EXPECT_EQ(0u, u32(284));
    EXPECT_EQ(1u, u32(288));
}

TEST(RteConfig, MaxDistanceKeepsTheDistanceAndTurnsToShortest)
{
    for (const std::uint32_t d : {0u, 12345u, 0xFFFFFFFEu})
    {
        MDB_rte_cfg_type cfg;
        MDB_init_route_config_max_distance(&cfg, d);
        EXPECT_EQ(d, cfg.max_distance);
        EXPECT_EQ(0, cfg.calc_mode);
        EXPECT_EQ(0, cfg.shortest_penalties);
        EXPECT_EQ(0u, cfg.class_change_cost);
        EXPECT_EQ(0u, cfg.node_cost_unit);
        EXPECT_EQ(0u, cfg.turn_cost_unit);
        EXPECT_EQ(27, cfg.heur_speed);
    }
}

TEST(RteConfig, PedestrianByRatio)
{
    struct Case_t
    {
        std::uint32_t a, b;
        std::uint8_t max_level, heur_speed;
    };
    // The last row whose threshold the ratio stays below wins; at or above 75 nothing changes.
    for (const Case_t c : {Case_t{0, 500, 3, 8}, Case_t{10, 750, 0, 15}, Case_t{1, 1000, 0, 15},
                           Case_t{10, 749, 0, 13}, Case_t{10, 600, 0, 13}, Case_t{10, 599, 1, 12},
                           Case_t{100, 4500, 2, 10}, Case_t{1, 40, 2, 10}, Case_t{1, 39, 2, 8},
                           Case_t{1, 30, 2, 8}, Case_t{1, 29, 3, 8}})
    {
        MDB_rte_cfg_type cfg;
        MDB_init_route_config_ped_dist(&cfg, c.a, c.b);
        EXPECT_EQ(c.max_level, cfg.max_level) << c.a << " " << c.b;
        EXPECT_EQ(c.heur_speed, cfg.heur_speed) << c.a << " " << c.b;
        EXPECT_EQ(4, cfg.vehicle);
        EXPECT_EQ(13, cfg.speed[7]);
        EXPECT_EQ(255, cfg.road_class_pref[3]);
        EXPECT_EQ(1, cfg.ped_flags[3]);
        EXPECT_EQ(0, cfg.dyn_cost_flag);
    }
}

TEST(RteConfig, Activities)
{
    MDB_rte_cfg_type cfg;
    MDB_init_route_config_activity(&cfg, 5, 0);
    EXPECT_EQ(22, cfg.speed[0]);
    EXPECT_EQ(22, cfg.user_speed[0]);
    EXPECT_EQ(67, cfg.speed[1]);
    EXPECT_EQ(67, cfg.user_speed[7]);
    EXPECT_EQ(0, cfg.max_level);
    EXPECT_EQ(0, cfg.link_avoid[0]);
    EXPECT_EQ(255, cfg.link_avoid[2]);
    EXPECT_EQ(63, cfg.link_avoid[17]);
    EXPECT_EQ(254, cfg.link_avoid[18]);
    EXPECT_EQ(0, cfg.vehicle_sub);

    MDB_init_route_config_activity(&cfg, 5, 2);
    EXPECT_EQ(127, cfg.link_avoid[16]);
    EXPECT_EQ(127, cfg.link_avoid[3]);
    EXPECT_EQ(255, cfg.link_avoid[11]);
    EXPECT_EQ(0, cfg.link_avoid[17]);

    MDB_init_route_config_activity(&cfg, 4, 3);
    EXPECT_EQ(0, cfg.link_avoid[2]);
    EXPECT_EQ(0, cfg.link_avoid[3]);
    EXPECT_EQ(0, cfg.link_avoid[0]);
    EXPECT_EQ(13, cfg.speed[0]);
    MDB_init_route_config_activity(&cfg, 4, 2);
    EXPECT_EQ(255, cfg.link_avoid[2]);
    EXPECT_EQ(254, cfg.link_avoid[3]);

    MDB_init_route_config_activity(&cfg, 11, 1);
    EXPECT_EQ(3, cfg.max_level);
    EXPECT_EQ(255, cfg.link_avoid[11]);
    EXPECT_EQ(255, cfg.link_avoid[0]);
    EXPECT_EQ(254, cfg.link_avoid[2]);

    // A truck changes nothing but the codes.
    MDB_rte_cfg_type plain;
    MDB_init_route_config(&plain);
    MDB_init_route_config_activity(&cfg, 6, 9);
    plain.vehicle = 6;
    plain.vehicle_sub = 9;
    EXPECT_EQ(CfgLog(plain), CfgLog(cfg));
}

TEST(RteConfig, TransitDepartureIsRoundedUpToAMinute)
{
    struct Case_t
    {
        date_type date;
        time_type time;
        date_type want_date;
        time_type want_time;
    };
    for (const Case_t& c : {Case_t{{5, 2, 2026}, {8, 15, 30}, {5, 2, 2026}, {8, 16, 0}},
                            Case_t{{5, 2, 2026}, {8, 15, 0}, {5, 2, 2026}, {8, 15, 0}},
                            Case_t{{12, 31, 2026}, {23, 59, 1}, {1, 1, 2027}, {0, 0, 0}}})
    {
        MDB_rte_multi_config_type cfg;
        MDB_rte_multi_init_config(&cfg, c.date, c.time);
        EXPECT_EQ(c.want_time.hours, cfg.depart_time.hours);
        EXPECT_EQ(c.want_time.minutes, cfg.depart_time.minutes);
        EXPECT_EQ(0, cfg.depart_time.seconds);
        EXPECT_EQ(c.want_date.day, cfg.depart_date.day);
        EXPECT_EQ(c.want_date.month, cfg.depart_date.month);
        EXPECT_EQ(c.want_date.year, cfg.depart_date.year);
        EXPECT_EQ(30, cfg.map_shift);
        EXPECT_EQ(12, cfg.max_transfers);
        EXPECT_EQ(2, cfg.estimate_factor);
        EXPECT_EQ(8, cfg.max_maps);
    }
}

TEST(RteConfig, FuelTablesFollowTheSteadyColumnRule)
{
    const std::uint32_t steady_mph[gcMdbFuelMphRows] = {24,  29,  38,  43,  53,  58,  68,  77,
                                                        87,  87,  97,  107, 126, 131, 155, 180,
                                                        204, 233, 267, 301, 340, 379, 423};
    const std::uint32_t* t = MDB_rte_fuel_default_consumptions_table.data();
    const std::uint32_t* kph = t + gcMdbFuelMphRows * gcMdbFuelMphCols;
    ASSERT_EQ(2668u, gcMdbFuelMphRows * gcMdbFuelMphCols * 4);
    ASSERT_EQ(8080u, gcMdbFuelRates * 4);
    for (std::uint32_t r = 0; r < gcMdbFuelMphRows; ++r)
    {
        const std::uint32_t* row = t + r * gcMdbFuelMphCols;
        EXPECT_EQ(steady_mph[r], row[gcMdbFuelMphSteady]);
        for (std::uint32_t k = 0; k < gcMdbFuelMphCols; ++k)
            EXPECT_EQ(steady_mph[r] * (6 + k) / 16, row[k]) << r << " " << k;
    }
    EXPECT_EQ(24u, kph[gcMdbFuelKphSteady]);
    EXPECT_EQ(68u, kph[10 * gcMdbFuelKphCols + gcMdbFuelKphSteady]);
    EXPECT_EQ(292u, kph[32 * gcMdbFuelKphCols + gcMdbFuelKphSteady]);
    for (std::uint32_t r = 0; r < gcMdbFuelKphRows; ++r)
    {
        const std::uint32_t* row = kph + r * gcMdbFuelKphCols;
        for (std::uint32_t k = 0; k < gcMdbFuelKphCols; ++k)
            EXPECT_EQ(row[gcMdbFuelKphSteady] * (4 + k) / 16, row[k]) << r << " " << k;
    }
    // Acceleration columns above the steady one, deceleration columns below.
    const std::uint8_t* a = MDB_rte_fuel_default_accelerations_table.data();
    EXPECT_EQ(15, a[2 * 7]);
    EXPECT_EQ(6, a[2 * 7 + 1]);
    EXPECT_EQ(15, a[2 * 9]);
    EXPECT_EQ(8, a[2 * 9 + 1]);
    EXPECT_EQ(13, a[2 * 22]);
    EXPECT_EQ(20, a[46 + 2 * 16]);
    EXPECT_EQ(5, a[46 + 2 * 12 + 1]);
    EXPECT_EQ(8, a[46 + 2 * 13 + 1]);
    EXPECT_EQ(17, a[46 + 2 * 17]);
    for (std::uint32_t i = 0; i < gcMdbFuelAccels / 2; ++i)
    {
        const std::uint32_t steady = i < gcMdbFuelMphRows ? gcMdbFuelMphSteady : gcMdbFuelKphSteady;
        EXPECT_GT(a[2 * i], steady);
        EXPECT_LT(a[2 * i + 1], steady);
    }
}
} // namespace
