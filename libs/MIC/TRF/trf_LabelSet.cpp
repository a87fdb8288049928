#include "MIC/TRF/trf_LabelSet.h"

namespace trf
{
LabelSet_t::~LabelSet_t()
{
    for (LabelLang_t* label : mLabels)
        delete label;
}

std::pair<LabelSet_t::Set_t::iterator, bool> LabelSet_t::insert(std::unique_ptr<LabelLang_t> label)
{
    // One walk of the tree: a label already present stays, the given one is deleted.
    const auto inserted = mLabels.insert(label.get());
    if (inserted.second)
        label.release();
    return inserted;
}
} // namespace trf
