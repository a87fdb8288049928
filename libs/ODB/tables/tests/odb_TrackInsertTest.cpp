// A track moved into the table: stored without a copy, shown to the observers as stored, and
// left with its owner when the key is taken.
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestTables.h"

#include <gtest/gtest.h>

#include <utility>

namespace odb
{
namespace
{
// The point count of every track inserted.
class InsertedSizes_t : public StdObserver_t
{
public:
    void trk_insert(const TrackId_t&, const Track_t& track) override
    {
        sizes.push_back(track.size());
    }
    std::vector<std::size_t> sizes;
};

TEST(TrackInsert, AMovedTrackIsStoredAsACopiedOneIs)
{
    Database_t db(Name_t(L"Trip"), 32);
    InsertedSizes_t observer;
    db.attach(observer);
    const Track_t copied = test::Along({test::At(0, 0), test::At(0, test::gcKm)});
    Track_t moved(copied);
    db.trk_insert(test::TrackKey(L"Copied"), copied);
    const auto entry = db.trk_insert(test::TrackKey(L"Moved"), std::move(moved));
    EXPECT_EQ(entry->first.Name(), L"Moved");
    EXPECT_TRUE(entry->second.equal(copied));
    EXPECT_EQ(observer.sizes, (std::vector<std::size_t>{2, 2}));

    Track_t kept = test::Along({test::At(0, 0)});
    EXPECT_THROW(db.trk_insert(test::TrackKey(L"moved"), std::move(kept)), KeyExists_t);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(db.trk_size(), 2u);
    db.broadcaster().Detach(&observer);
}
} // namespace
} // namespace odb
