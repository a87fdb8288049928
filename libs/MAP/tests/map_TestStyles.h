/*
 * Supplies a scale that tests can move and a product selection that they can switch, both without
 * a real view or installed maps. Changing the scale stores the new state and then calls the
 * registered listeners directly, so their reactions are finished when the call returns. The two
 * products live in a directory of their own, and a pixel check tells whether a drawn image has
 * visible content.
 */
#pragma once
// The drawing-style tests' world: a view's scale source that the test moves, two installed
// products whose selection the test switches, and the font system.

#include "GDI/tests/gdi_TestGui.h"

#include "MAP/map_Scale.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductSelection.h"

#include <QtGui/QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace map::test
{
class TestScale_t : public Scale_t, public GeoProjectorIntf_t
{
public:
    explicit TestScale_t(double semicirclesPerPixel)
    {
        mState.semicirclesPerPixel = semicirclesPerPixel;
    }

    void AddListener(ScaleListener_t* listener) const override { mListeners.insert(listener); }
    void RemoveListener(ScaleListener_t* listener) const override { mListeners.erase(listener); }
    const GeoProjectorIntf_t& Projector() const override { return *this; }
    ScaleState_t State() const override { return mState; }
    double SemicirclesPerPixel() const override { return mState.semicirclesPerPixel; }

    // Moves the view and tells every listener.
    void Change(double semicirclesPerPixel, const geo::Position_t& position = geo::Position_t())
    {
        // The state is set before the calls, so listeners that ask for it see the new values.
        // Leaving out the position resets it to the default one.
        mState.semicirclesPerPixel = semicirclesPerPixel;
        mState.position = position;
        // Iterates over a copy because a listener may add or remove itself during the call, which
        // could invalidate an iterator into the set. Listeners must stay alive until the loop
        // ends.
        const std::vector<ScaleListener_t*> listeners(mListeners.begin(), mListeners.end());
        for (ScaleListener_t* listener : listeners)
            listener->ScaleUpdated();
    }
    std::size_t ListenerCount() const { return mListeners.size(); }

private:
    ScaleState_t mState;
    // Mutable because registration is const in the interface. As a set it holds a listener once,
    // however often it was added.
    mutable std::set<ScaleListener_t*> mListeners;
};

// Products 0x00070001 and 0x00080001, the first selected.
class TwoProducts_t
{
public:
    static constexpr std::uint32_t gcFirst = 0x00070001;
    static constexpr std::uint32_t gcSecond = 0x00080001;

    TwoProducts_t()
    {
        const bool allowNoMap = tdb::ProductDir_t::AllowNoMap();
        // Allowed only while the empty directory is built, then put back, so that the global
        // setting seen by other tests does not change.
        tdb::ProductDir_t::AllowNoMap(true);
        mDirectory =
            std::make_unique<tdb::ProductDir_t>(std::map<std::uint16_t, tdb::Family_t>{},
                                                std::map<std::uint32_t, tdb::ProductInfo_t>{});
        tdb::ProductDir_t::AllowNoMap(allowNoMap);
        for (const std::uint32_t id : {gcFirst, gcSecond})
        {
            tdb::Family_t family;
            family.mId = static_cast<std::uint16_t>(id >> 16);
            mDirectory->AddProduct(family, tdb::Product_t(id));
        }
        mSelection = std::make_unique<tdb::ProductSelection_t>(*mDirectory);
        mSelection->CurrentProduct(gcFirst);
    }

    tdb::ProductSelection_t& Selection() { return *mSelection; }

private:
    std::unique_ptr<tdb::ProductDir_t> mDirectory;
    // Declared after the directory it was built on, so it is destroyed first.
    std::unique_ptr<tdb::ProductSelection_t> mSelection;
};

// Whether any pixel of the image shows (the blank stand-in of a missing image shows none).
inline bool Shows(const gdi::CoreGraphicsImage_t& image)
{
    // A null image has height 0 and gives false. Formats without an alpha channel read as opaque,
    // so any pixel of theirs counts.
    for (int y = 0; y < image.Image().height(); ++y)
        for (int x = 0; x < image.Image().width(); ++x)
            if (qAlpha(image.Image().pixel(x, y)) != 0)
                return true;
    return false;
}
} // namespace map::test
