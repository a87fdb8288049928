/*
 * Keeps one owned label per key, using a hash map to find duplicates and a vector that is sorted
 * only when it is read out of order.
 */
#include "MIC/TRF/trf_LabelSet.h"

#include <algorithm>

namespace trf
{
LabelSet_t::~LabelSet_t()
{
    clear();
}

void LabelSet_t::clear()
{
    for (LabelLang_t* label : mLabels)
        delete label;
    mLabels.clear();
    mByKey.clear();
    mOrdered = true;
}

std::pair<LabelSet_t::LabelLang_t*, bool> LabelSet_t::insert(std::unique_ptr<LabelLang_t> label)
{
    // The id is widened before the shift so its upper bits survive: id 5 with language 3 gives
    // 1283.
    const std::uint64_t key = std::uint64_t{label->sourceLabelId} << 8 | label->languageId;
    const auto [at, inserted] = mByKey.try_emplace(key, label.get());
    if (!inserted)
        return {at->second, false};
    try
    {
        mLabels.push_back(label.get());
    }
    catch (...)
    {
        // Otherwise the map would keep a pointer to a label the unique_ptr is about to delete.
        mByKey.erase(at);
        throw;
    }
    if (mLabels.size() > 1 && LabelLangLessThan_t()(label.get(), mLabels[mLabels.size() - 2]))
        mOrdered = false;
    return {label.release(), true};
}

const std::vector<LabelSet_t::LabelLang_t*>& LabelSet_t::Ordered() const
{
    if (!mOrdered)
    {
        std::sort(mLabels.begin(), mLabels.end(), LabelLangLessThan_t());
        mOrdered = true;
    }
    return mLabels;
}
} // namespace trf
