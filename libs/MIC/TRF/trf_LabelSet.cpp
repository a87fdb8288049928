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
    const auto found = mLabels.find(label.get());
    if (found != mLabels.end())
        return {found, false};
    const auto inserted = mLabels.insert(label.get());
    label.release();
    return inserted;
}
} // namespace trf
