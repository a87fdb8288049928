/*
 * Builds small JCV files in memory and checks how the library scores, chooses and reads the images
 * of a path. A test describes the file in a JcvSpec_t; OpenPath turns it into bytes, opens them in
 * the fixture's work area and goes from map 1 through link 100 to the first path. The image calls
 * then run on mWa and mPath, so OpenPath has to come first. The tests of the choice between
 * several files use a JcvFileSet_t and a work area of their own, which they close themselves.
 */
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_Jcv.h"

#include "mapwriter/mdbw_Jcv.h"
#include "mapwriter/mdbw_JcvHost.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Score of an image without a usable stretch. Its two low bits are clear, so the penalties for day
// or night (1) and language (2) can be added without wrapping: the largest sum is 0xFFFFFFFF.
constexpr std::uint32_t gcJcvTestWorst = 0xFFFFFFFCu;

// One map (1) with one link (100) whose first path has the given image levels; resource i
// holds i + 1 bytes of value 0x10 + i.
mdbw::JcvSpec_t JcvImageSpec(std::vector<mdbw::JcvLevel_t> levels, std::size_t resources = 6)
{
    mdbw::JcvSpec_t spec;
    for (std::size_t i = 0; i < resources; ++i)
        spec.resources.push_back(mdbw::Bytes_t(i + 1, static_cast<std::uint8_t>(0x10 + i)));
    mdbw::JcvPath_t path;
    path.entry_node = 10;
    path.levels = std::move(levels);
    // The path goes into the link's first list and the second stays empty, so the link is found
    // without admit_second.
    spec.maps = {{1, 0, {{100, {path}, {}, {}, 2}}}};
    return spec;
}

// With last set the level closes its group, and the walk over the images gives one image for each
// group. The end of the list closes the final group as well, so a single group needs no mark.
mdbw::JcvLevel_t JcvImageLevel(std::uint32_t resource, std::uint8_t day_night,
                               std::uint8_t language, bool last = false)
{
    mdbw::JcvLevel_t level;
    level.resource = resource;
    level.day_night = day_night;
    level.language = language;
    level.last = last;
    return level;
}

// Fixture holding one open file and the path read from it. A test may call OpenPath repeatedly;
// each call replaces both.
class JcvImageTest : public ::testing::Test
{
protected:
    // The count is taken after the close, so it shows a handle that was left open. A work area
    // local to a test must be closed before this point.
    void TearDown() override
    {
        MDB_jcv_close_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
    }

    // Opens the file and reads the link's first path.
    void OpenPath(const mdbw::JcvSpec_t& spec)
    {
        // The old file goes first because it reads from mBytes, which the next statement replaces.
        // On the first call the work area is still all zeros.
        MDB_jcv_close_wa(&mWa);
        mBytes = mdbw::JcvFile(spec);
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 16);
        // A failed ASSERT leaves only this function, which must return void for it; the calling
        // test runs on.
        ASSERT_EQ(MDB_jcv_open_wa(&mWa), MDB_STATUS_SUCCESS);
        // The image calls take the work area and the path only, so the map and the link can stay
        // local.
        MDB_jcv_map_wa_type map{};
        mdb_jcv_lnk_info_type link{};
        ASSERT_EQ(MDB_jcv_find_jcv_map_wa(1, &mWa, &map, nullptr, nullptr), MDB_STATUS_SUCCESS);
        ASSERT_EQ(mdb_jcv_find_info_for_link(&mWa, &map, 100, &link), MDB_STATUS_SUCCESS);
        ASSERT_EQ(mdb_jcv_get_first_path_for_link(&link, &mPath), MDB_STATUS_SUCCESS);
    }

    // The resources (by the size of their data) chosen group by group, then the end status.
    std::vector<std::uint32_t> Choose(const MDB_jcv_img_cfg_tag_struct* cfg, int* end)
    {
        // Resource i holds i + 1 bytes, so a size of 4 stands for resource 3.
        std::vector<std::uint32_t> chosen;
        mdb_jcv_img_lvl_info_tag_type image{};
        // A failure ends the loop just as the end of the list does, so the caller has to look at
        // the status in end.
        for (*end = mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, cfg, &image);
             *end == MDB_STATUS_SUCCESS;
             *end = mdb_jcv_get_next_img_lvl_info(&mWa, &mPath, cfg, &image))
            chosen.push_back(image.data_size - 1);
        return chosen;
    }

    // Backing store of the open file: it has to stay in place until mWa is closed.
    mdbw::Bytes_t mBytes;
    MDB_jcv_wa_type mWa{};
    mdb_jcv_path_info_type mPath{};
};

// A score is four times the stretch difference, plus 1 for the wrong time of day and 2 for the
// wrong language; the smallest is best. The factor lifts a difference of even one unit above both
// penalties together. Without a stretch comparison the difference part is gcJcvTestWorst.
TEST(JcvImageCompare, ScoresDayNightLanguageAndStretch)
{
    struct Case_t
    {
        MDB_jcv_img_cmp_type compare;
        std::uint8_t day_night, language;
        std::uint32_t width, height;
        // Scaled along x, an image of 100 × 100 becomes 1600 high at the wanted width: 1600 - 900
        // = 700, times 4. Along y it becomes 900 wide, again 700 off. In the x comparison a zero
        // width or height gives the worst score. For 1 × 0x200000 the height is 3355443200, and
        // four times its difference no longer fits 32 bits, so the worst score is used there too.
        std::uint32_t score;
    };
    // Wanted: day, language 7, stretch 1600 × 900.
    const Case_t cases[] = {
        {compare_day_night_lang, 0, 7, 0, 0, gcJcvTestWorst},
        {compare_day_night_lang, 1, 7, 0, 0, gcJcvTestWorst + 1},
        {compare_day_night_lang, 0, 8, 0, 0, gcJcvTestWorst + 2},
        {compare_day_night_lang, 1, 8, 0, 0, gcJcvTestWorst + 3},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 0, 7, 160, 90, 0},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 1, 8, 160, 90, 3},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 0, 7, 100, 100, 4 * 700},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 0, 7, 0, 90, gcJcvTestWorst},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 1, 7, 160, 0, gcJcvTestWorst + 1},
        // 1600 × 2^28 wraps to 0 before the division.
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 0, 7, 16, 0x10000000, 4 * 900},
        {MDB_jcv_img_cfg_compare_xaxis_stretch, 0, 8, 1, 0x200000, gcJcvTestWorst + 2},
        {MDB_jcv_img_cfg_compare_yaxis_stretch, 0, 7, 160, 90, 0},
        {MDB_jcv_img_cfg_compare_yaxis_stretch, 0, 7, 100, 100, 4 * 700},
        {MDB_jcv_img_cfg_compare_yaxis_stretch, 0, 8, 1, 0x10000000, 4 * 1600 + 2},
    };
    // Day needs no assignment here: MDB_jcv_init_img_cfg leaves it as the wanted time.
    MDB_jcv_img_cfg_tag_struct wanted;
    MDB_jcv_init_img_cfg(&wanted);
    EXPECT_EQ(wanted.compare, nullptr);
    wanted.language = 7;
    wanted.stretch_x = 1600;
    wanted.stretch_y = 900;
    for (const Case_t& c : cases)
    {
        const mdb_jcv_img_cand_type candidate{c.day_night, c.language, 0, c.width, c.height};
        EXPECT_EQ(c.compare(&wanted, &candidate), c.score) << c.width << " " << c.height;
    }
}

// A later image replaces the best so far only with a strictly smaller score. In the first case the
// penalties are 3, 2, 1 and 0, so the last entry wins; in the last case both are 3 and the first
// stays.
TEST_F(JcvImageTest, TheDefaultChoicePrefersDayAndLanguageAndKeepsTheEarlierOfEqualScores)
{
    MDB_jcv_img_cfg_tag_struct cfg;
    MDB_jcv_init_img_cfg(&cfg);
    cfg.language = 7;
    struct Case_t
    {
        const char* name;
        std::vector<mdbw::JcvLevel_t> levels;
        std::uint32_t chosen;
    };
    const Case_t cases[] = {
        {"exact",
         {JcvImageLevel(0, 1, 8), JcvImageLevel(1, 0, 8), JcvImageLevel(2, 1, 7),
          JcvImageLevel(3, 0, 7)},
         3},
        {"language, other day or night",
         {JcvImageLevel(0, 1, 8), JcvImageLevel(1, 0, 8), JcvImageLevel(2, 1, 7)},
         2},
        {"day or night, other language", {JcvImageLevel(0, 1, 8), JcvImageLevel(1, 0, 8)}, 1},
        {"equal scores", {JcvImageLevel(0, 1, 8), JcvImageLevel(1, 1, 9)}, 0},
    };
    for (const Case_t& c : cases)
    {
        // No level is marked last, so the whole list is one group: one choice, then
        // MDB_STATUS_NOTHING.
        OpenPath(JcvImageSpec(c.levels));
        int end = -1;
        EXPECT_EQ(Choose(&cfg, &end), std::vector<std::uint32_t>{c.chosen}) << c.name;
        EXPECT_EQ(end, MDB_STATUS_NOTHING) << c.name;
    }

    // Language 0 is the host's language; each group gives its best.
    const auto host = MDB_get_language();
    // Three groups: levels 0 and 1, level 2 alone, levels 3 and 4. Level 2 is chosen although
    // neither its time of day nor its language fits, since a group gives its best however poor.
    // The expected indexes need a host language other than 7; otherwise level 0 would tie with
    // level 1 and stay.
    OpenPath(JcvImageSpec({JcvImageLevel(0, 0, 7), JcvImageLevel(1, 0, host, true),
                           JcvImageLevel(2, 1, 7, true), JcvImageLevel(3, 0, 7),
                           JcvImageLevel(4, 0, host)}));
    int end = -1;
    EXPECT_EQ(Choose(nullptr, &end), (std::vector<std::uint32_t>{1, 2, 4}));
    EXPECT_EQ(end, MDB_STATUS_NOTHING);
}

TEST_F(JcvImageTest, StretchAndVariantsComeFromTheSecondaryStream)
{
    mdbw::JcvSpec_t spec =
        JcvImageSpec({JcvImageLevel(0, 0, 7), JcvImageLevel(1, 0, 7), JcvImageLevel(2, 0, 7)});
    spec.dimensions = {{100, 100}, {90, 160}, {160, 90}, {320, 181}};
    // Refers into spec, so the later changes of the levels reach the file once OpenPath runs
    // again.
    mdbw::JcvPath_t& path = spec.maps[0].links[0].first[0];
    path.secondary = true;
    path.dimension_index = true;
    path.secondary_bits = 5;
    path.variant_width = 2;
    // Level 0 gets 320 × 181, level 1 160 × 90 and level 2 100 × 100. At a width of 1600 the
    // heights are 905, 900 and 1600, so level 1 matches 900 exactly and wins with its two data
    // bytes.
    const std::uint32_t dims[] = {3, 2, 0};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        path.levels[i].dimension = dims[i];
        // Numbered from 1, so that a variant left at 0 cannot pass for one that was read.
        path.levels[i].variant = i + 1;
    }
    OpenPath(spec);
    MDB_jcv_img_cfg_tag_struct cfg;
    MDB_jcv_init_img_cfg(&cfg);
    cfg.language = 7;
    cfg.stretch_x = 1600;
    cfg.stretch_y = 900;
    cfg.compare = MDB_jcv_img_cfg_compare_xaxis_stretch;
    mdb_jcv_img_lvl_info_tag_type image{};
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, &cfg, &image), MDB_STATUS_SUCCESS);
    EXPECT_EQ(image.data_size, 2u);
    EXPECT_EQ(image.candidate.width, 160u);
    EXPECT_EQ(image.candidate.height, 90u);
    EXPECT_EQ(image.candidate.variant, 2);

    // With the default comparison every entry scores the same: the first stays.
    cfg.compare = nullptr;
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, &cfg, &image), MDB_STATUS_SUCCESS);
    EXPECT_EQ(image.data_size, 1u);
    EXPECT_EQ(image.candidate.width, 320u);
    EXPECT_EQ(image.candidate.variant, 1);

    // A dimension index beyond the table.
    path.levels[1].dimension = 7;
    // Three sizes leave the indexes 0 to 2: the first level's 3 is just outside and the second's 7
    // further out.
    spec.dimensions.resize(3);
    path.levels[0].dimension = 3;
    OpenPath(spec);
    cfg.compare = MDB_jcv_img_cfg_compare_xaxis_stretch;
    EXPECT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, &cfg, &image), MDB_STATUS_FAILURE);
    // The failed call ends the walk, so the next one finds nothing more instead of going on behind
    // the bad entry.
    EXPECT_EQ(mdb_jcv_get_next_img_lvl_info(&mWa, &mPath, &cfg, &image), MDB_STATUS_NOTHING);
}

// Both capacities are checked before anything is written: with room for the data but not for the
// points, the data buffer stays untouched too. A null point buffer is no such shortage; the data
// is written and MDB_STATUS_NOTHING tells that the points were not.
TEST_F(JcvImageTest, ImageDataAndPointsFitTheCallersBuffersOrNothingIsWritten)
{
    mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(4, 0, 7)});
    // The expected bytes are the plain ones, so a nonzero mask also shows that the data is
    // unmasked on its way to the buffer.
    spec.mask = 0x5A;
    spec.point_ref_bits = 4;
    spec.point_lists = {{3, {{1, 2, 1}}}, {9, {{10, 20, 1}, {255, 7, 0}, {0, 128, 1}}}};
    spec.maps[0].links[0].first[0].extra_width = 6;
    // The second list, so that a reader taking the first one regardless would report 1 point
    // instead of 3.
    spec.maps[0].links[0].first[0].levels[0].point_list = 1;
    spec.maps[0].links[0].first[0].levels[0].extra = 3;
    OpenPath(spec);
    mdb_jcv_img_lvl_info_tag_type image{};
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, nullptr, &image), MDB_STATUS_SUCCESS);
    // Both sizes are known from the choice of the image, before any buffer is supplied.
    ASSERT_EQ(image.data_size, 5u);
    ASSERT_EQ(image.point_count, 3u);

    struct Case_t
    {
        const char* name;
        std::uint32_t data_capacity, point_capacity;
        bool points;
        int status;
        bool data_written, points_written;
    };
    const Case_t cases[] = {
        {"both fit", 5, 3, true, MDB_STATUS_SUCCESS, true, true},
        {"data too long", 4, 3, true, MDB_STATUS_LIMIT, false, false},
        {"too many points", 5, 2, true, MDB_STATUS_LIMIT, false, false},
        {"no point buffer", 5, 0, false, MDB_STATUS_NOTHING, true, false},
    };
    for (const Case_t& c : cases)
    {
        // Both buffers are longer than the image needs and filled with a marker; data[5] and
        // points[3] must keep theirs in each case.
        std::uint8_t data[8];
        std::fill(std::begin(data), std::end(data), 0xEE);
        mdb_jcv_point_type points[4];
        std::fill(std::begin(points), std::end(points), mdb_jcv_point_type{7, 7, 7});
        image.data = data;
        image.data_capacity = c.data_capacity;
        image.points = c.points ? points : nullptr;
        image.point_capacity = c.point_capacity;
        EXPECT_EQ(mdb_jcv_get_img_lvl(&mWa, &image), c.status) << c.name;
        // Resource 4 consists of the byte 0x10 + 4 = 0x14.
        EXPECT_EQ(data[0], c.data_written ? 0x14 : 0xEE) << c.name;
        EXPECT_EQ(data[4], c.data_written ? 0x14 : 0xEE) << c.name;
        EXPECT_EQ(data[5], 0xEE) << c.name;
        EXPECT_EQ(points[0].x, c.points_written ? 10 : 7) << c.name;
        EXPECT_EQ(points[3].x, 7) << c.name;
        if (c.points_written)
        {
            // 255 and 128 have their top bit set and would come out negative if a coordinate were
            // read as a signed byte.
            EXPECT_EQ(points[1].x, 255);
            EXPECT_EQ(points[1].y, 7);
            EXPECT_EQ(points[1].flag, 0);
            EXPECT_EQ(points[2].y, 128);
            EXPECT_EQ(points[2].flag, 1);
        }
    }

    // A point layout whose flag is not one bit.
    spec.point_flag_width = 2;
    OpenPath(spec);
    // Choosing the image still works with this layout; the refusal belongs to the call that reads
    // it.
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, nullptr, &image), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mdb_jcv_get_img_lvl(&mWa, &image), MDB_STATUS_FAILURE);
}

TEST_F(JcvImageTest, ResourcesAreUnmaskedAndMustLieInsideTheFile)
{
    for (std::uint8_t mask : {0x00, 0x5A})
    {
        mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
        spec.mask = mask;
        spec.resource_shift = 2;
        // Masked with 0x5A by exclusive or, the first four bytes become 5A, 00, FF and A5; the
        // checks below look at the first and the last of them, behind the size byte. The empty
        // resource must succeed with size 0.
        spec.resources = {{0x00, 0x5A, 0xA5, 0xFF}, {}, {'<', 's', 'v', 'g', '>'}};
        OpenPath(spec);
        if (mask)
        {
            // Every stored byte differs, the first included.
            const mdbw::JcvPlaces_t places = mdbw::JcvFilePlaces(spec);
            EXPECT_EQ(mBytes[places.resources + 1], 0x5A);
            EXPECT_EQ(mBytes[places.resources + 4], 0xA5);
        }
        // With a shift of 2 an index counts steps of 4 bytes, not resources, so the index of each
        // resource comes from the writer.
        const std::vector<std::uint32_t> indexes = mdbw::JcvResourceIndexes(spec);
        for (std::size_t i = 0; i < spec.resources.size(); ++i)
        {
            std::uint8_t* data = nullptr;
            // No resource here has this size, so a size that the call leaves alone is noticed,
            // even for the empty one.
            std::uint32_t size = 99;
            ASSERT_EQ(MDB_jcv_get_svg_external_resource_data(&mWa, indexes[i], &data, &size, 0),
                      MDB_STATUS_SUCCESS);
            EXPECT_EQ(mdbw::Bytes_t(data, data + size), spec.resources[i]) << int(mask) << i;
            // The caller owns the data and releases it with free.
            std::free(data);
        }
        // Starts as a pointer that is not null, to show that a failing call clears it. The index
        // used is one past the last valid one, and the size pointer may be null.
        std::uint8_t* data = reinterpret_cast<std::uint8_t*>(&mask);
        EXPECT_EQ(MDB_jcv_get_svg_external_resource_data(&mWa, mWa.rsrc_count, &data, nullptr, 0),
                  MDB_STATUS_FAILURE);
        EXPECT_EQ(data, nullptr);
    }

    // A byte count reaching beyond the file.
    mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
    spec.resources = {{1, 2, 3}};
    OpenPath(spec);
    // Changed after the open: the file reads mBytes in place, so the next read sees the new size
    // byte.
    mBytes[mdbw::JcvFilePlaces(spec).resources] = 0xF8; // 4-byte var-size follows
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(MDB_jcv_get_svg_external_resource_data(&mWa, 0, &data, &size, 0), MDB_STATUS_FAILURE);
    EXPECT_EQ(data, nullptr);
}

// A file is rated by the best entry of its size table, not by the images of a path. At a width of
// 1600 both sizes of SQUARE become 1600 high, 700 off, while WIDE has 160 × 90 and fits exactly.
// WIDE-TOO fits exactly as well, but it comes later and an equal score does not replace the
// choice.
TEST_F(JcvImageTest, AStretchChoosesTheFileWithTheBestImageSize)
{
    auto file = [](const char* identity, std::uint32_t map,
                   std::vector<std::pair<std::uint32_t, std::uint32_t>> dims)
    {
        mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
        spec.identity = identity;
        spec.maps[0].map_id = map;
        spec.dimensions = std::move(dims);
        return mdbw::JcvFile(spec);
    };
    const mdbw::Bytes_t square = file("SQUARE", 1, {{100, 100}, {50, 50}});
    const mdbw::Bytes_t wide = file("WIDE", 1, {{100, 100}, {160, 90}});
    const mdbw::Bytes_t wideToo = file("WIDE-TOO", 1, {{320, 180}});
    // Does not hold map 1, so its perfect size must not count in the search for that map.
    const mdbw::Bytes_t other = file("OTHER", 2, {{160, 90}});
    // Without a size table, a file is chosen for a stretch only when no other file with the map
    // has sizes.
    const mdbw::Bytes_t bare = file("BARE", 1, {});

    MDB_jcv_img_cfg_tag_struct cfg;
    MDB_jcv_init_img_cfg(&cfg);
    cfg.stretch_x = 1600;
    cfg.stretch_y = 900;
    cfg.compare = MDB_jcv_img_cfg_compare_xaxis_stretch;
    struct Case_t
    {
        const char* name;
        std::vector<mdbw::Bytes_t> files;
        bool stretch;
        std::string chosen;
    };
    const Case_t cases[] = {
        {"no stretch: the first file", {other, square, wide}, false, "SQUARE"},
        {"the best size", {other, square, wide, wideToo}, true, "WIDE"},
        {"no sizes only until a file has some", {bare, square}, true, "SQUARE"},
        {"no sizes at all", {other, bare}, true, "BARE"},
    };
    for (const Case_t& c : cases)
    {
        mdbw::JcvFileSet_t set(c.files);
        // Fresh for each case, so nothing chosen before can answer the first search.
        MDB_jcv_wa_type wa{};
        MDB_jcv_map_wa_type map{};
        ASSERT_EQ(find_jcv_map_wa(1, &wa, &map, mdbw::JcvFileSet_t::Open, &set,
                                  c.stretch ? &cfg : nullptr),
                  MDB_STATUS_SUCCESS)
            << c.name;
        // The identity field is 12 bytes long and these names are shorter; c_str() ends the
        // comparison at the first zero byte.
        const std::string identity(reinterpret_cast<const char*>(wa.identity), 12);
        EXPECT_EQ(identity.c_str(), c.chosen) << c.name;
        // The work area notes the stretch its file was chosen for, or 0 when there was none.
        EXPECT_EQ(wa.stretch_x, c.stretch ? 1600u : 0u) << c.name;
        // The file chosen for this stretch answers again without a search.
        const int opens = set.Opens();
        ASSERT_EQ(find_jcv_map_wa(1, &wa, &map, mdbw::JcvFileSet_t::Open, &set,
                                  c.stretch ? &cfg : nullptr),
                  MDB_STATUS_SUCCESS);
        EXPECT_EQ(set.Opens(), opens) << c.name;
        // Map 3 is in none of the files, which gives MDB_STATUS_NOTHING and not a failure.
        EXPECT_EQ(find_jcv_map_wa(3, &wa, &map, mdbw::JcvFileSet_t::Open, &set, nullptr),
                  MDB_STATUS_NOTHING);
        MDB_jcv_close_wa(&wa);
    }
}
} // namespace

namespace
{
// Stretch comparison that also counts its calls in the int behind wanted->user, which shows how
// many sizes were really rated.
std::uint32_t JcvCountingCompare(const MDB_jcv_img_cfg_tag_struct* wanted,
                                 const mdb_jcv_img_cand_type* candidate)
{
    ++*static_cast<int*>(wanted->user);
    return MDB_jcv_img_cfg_compare_xaxis_stretch(wanted, candidate);
}

// Each file has three sizes, and rating a file calls the comparison once for each of them. Maps 1
// and 2 lie in different files, so going from one to the other makes the work area change its
// file, which must not cost the scores.
TEST_F(JcvImageTest, FileScoresAreKeptPerFileAndConfiguration)
{
    auto file = [](const char* identity, std::uint32_t map)
    {
        mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
        spec.identity = identity;
        spec.maps[0].map_id = map;
        spec.dimensions = {{100, 100}, {160, 90}, {90, 160}};
        return mdbw::JcvFile(spec);
    };
    mdbw::JcvFileSet_t set({file("A", 1), file("B", 2), file("C", 1)});
    int scored = 0;
    MDB_jcv_img_cfg_tag_struct cfg;
    MDB_jcv_init_img_cfg(&cfg);
    cfg.stretch_x = 1600;
    cfg.stretch_y = 900;
    cfg.compare = JcvCountingCompare;
    cfg.user = &scored;
    MDB_jcv_wa_type wa{};
    MDB_jcv_map_wa_type map{};
    ASSERT_EQ(find_jcv_map_wa(1, &wa, &map, mdbw::JcvFileSet_t::Open, &set, &cfg), 0);
    // Files A and C hold map 1: 2 × 3 sizes.
    EXPECT_EQ(scored, 6);
    ASSERT_EQ(find_jcv_map_wa(2, &wa, &map, mdbw::JcvFileSet_t::Open, &set, &cfg), 0);
    // Only B holds map 2, which adds 3.
    EXPECT_EQ(scored, 9);
    // Back to map 1: both of its files are scored already.
    ASSERT_EQ(find_jcv_map_wa(1, &wa, &map, mdbw::JcvFileSet_t::Open, &set, &cfg), 0);
    EXPECT_EQ(scored, 9);
    // Another stretch is scored again.
    cfg.stretch_y = 1000;
    ASSERT_EQ(find_jcv_map_wa(1, &wa, &map, mdbw::JcvFileSet_t::Open, &set, &cfg), 0);
    // The stretch is part of what a score is kept for, so A and C are rated anew: 9 + 6.
    EXPECT_EQ(scored, 15);
    MDB_jcv_close_wa(&wa);
}
} // namespace

namespace
{
TEST_F(JcvImageTest, PointListHeadersAndSecondListsAreRead)
{
    struct Case_t
    {
        const char* name;
        // The count alone fills 8 bits, so a header of one byte has no room for anything beside
        // it.
        std::uint8_t header_size, count_width;
        int status;
    };
    const Case_t cases[] = {
        {"fits", 2, 8, MDB_STATUS_SUCCESS},
        {"no count width", 2, 0, MDB_STATUS_FAILURE},
        {"header too small for its fields", 1, 8, MDB_STATUS_FAILURE},
    };
    for (const Case_t& c : cases)
    {
        mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
        spec.point_ref_bits = 3;
        spec.point_header_size = c.header_size;
        spec.point_count_width = c.count_width;
        spec.point_lists = {{1, {{1, 2, 1}, {3, 4, 1}}}};
        spec.maps[0].links[0].first[0].extra_width = 3;
        spec.maps[0].links[0].first[0].levels[0].point_list = 0;
        OpenPath(spec);
        mdb_jcv_img_lvl_info_tag_type image{};
        // The list header is read with the choice, because the image reports its point count; a
        // bad header therefore fails here and not in mdb_jcv_get_img_lvl.
        EXPECT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, nullptr, &image), c.status)
            << c.name;
        if (c.status == MDB_STATUS_SUCCESS)
        {
            EXPECT_EQ(image.point_count, 2u);
        }
    }

    // A path of the second list is variant 1.
    mdbw::JcvSpec_t spec = JcvImageSpec({JcvImageLevel(0, 0, 7)});
    // The path moves to the second list and the first is left empty.
    std::swap(spec.maps[0].links[0].first, spec.maps[0].links[0].second);
    // Set before OpenPath, which already looks up the link and its path; the close at its start
    // keeps the value.
    mWa.admit_second = 1;
    OpenPath(spec);
    EXPECT_EQ(mPath.list, 1);
    mdb_jcv_img_lvl_info_tag_type image{};
    ASSERT_EQ(mdb_jcv_get_first_img_lvl_info(&mWa, &mPath, nullptr, &image), MDB_STATUS_SUCCESS);
    EXPECT_EQ(image.candidate.variant, 1);
}
} // namespace
