// The points of a category in their database: unique names, the fields that go through it.

#include "POI/poi_CategoryDatabase.h"

#include <gtest/gtest.h>

namespace
{
using namespace poi;

Point_t Named(const std::wstring& name)
{
    Point_t point;
    point.mName = name;
    return point;
}

std::vector<Point_t> Walked(const CategoryDatabase_t& database)
{
    std::vector<Point_t> points;
    database.ForEach([&](const Point_t& point) { points.push_back(point); });
    return points;
}

TEST(CategoryDatabase, NumbersRepeatedNamesAndNamesTheNameless)
{
    CategoryDatabase_t database(L"Cafes");
    for (const wchar_t* name : {L"Cafe", L"Cafe1", L"Cafe", L"CAFE", L"", L"Bar", L""})
        database.Add(Named(name));
    database.Complete();
    EXPECT_EQ(database.Count(), 7u);
    std::vector<std::wstring> names;
    for (const Point_t& point : Walked(database))
        names.push_back(point.mName);
    // Names differing only in case are the same name.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Bar", L"Cafe", L"Cafe1", L"Cafe2", L"CAFE3",
                                                L"Cafes001", L"Cafes002"}));
}

TEST(CategoryDatabase, KeepsPositionCommentProximityAddressAndPhones)
{
    Point_t point = Named(L"Blue");
    point.mPosition.LatDegrees(-33.5);
    point.mPosition.LonDegrees(151.25);
    point.mComment = L"open late";
    point.mProximity = 120.0;
    point.mStreetAddress = L"1 Main St";
    point.mPhones = {L"+61 2 1", L"+61 2 2"};
    CategoryDatabase_t database(L"Cafes");
    database.Add(point);
    const Point_t walked = Walked(database).at(0);
    EXPECT_EQ(walked.mPosition.Lat(), point.mPosition.Lat());
    EXPECT_EQ(walked.mPosition.Lon(), point.mPosition.Lon());
    EXPECT_EQ(walked.mComment, point.mComment);
    EXPECT_EQ(walked.mProximity.Value(), 120.0);
    EXPECT_EQ(walked.mStreetAddress, point.mStreetAddress);
    EXPECT_EQ(walked.mPhones, point.mPhones);
    EXPECT_EQ(database.Database().wpt_size(), 1u);
}
} // namespace
