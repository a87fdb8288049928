#pragma once
// The labels of all kept info records, one element per (source label id, language id), so
// that records naming the same label share it and it is copied once. Owns its labels.

#include "MIC/TRF/trf_InfoRecordBase.h"

#include <memory>
#include <set>
#include <utility>

namespace trf
{
class LabelSet_t
{
public:
    using LabelLang_t = InfoRecordBase_t::LabelLang_t;

    struct LabelLangLessThan_t
    {
        bool operator()(const LabelLang_t* a, const LabelLang_t* b) const
        {
            return a->sourceLabelId != b->sourceLabelId ? a->sourceLabelId < b->sourceLabelId
                                                        : a->languageId < b->languageId;
        }
    };
    using Set_t = std::set<LabelLang_t*, LabelLangLessThan_t>;

    LabelSet_t() = default;
    LabelSet_t(const LabelSet_t&) = delete;
    LabelSet_t& operator=(const LabelSet_t&) = delete;
    virtual ~LabelSet_t();

    // Takes the label over; when its key is already present the given label is deleted and
    // the element present is returned (second false).
    std::pair<Set_t::iterator, bool> insert(std::unique_ptr<LabelLang_t> label);

    Set_t::const_iterator begin() const { return mLabels.begin(); }
    Set_t::const_iterator end() const { return mLabels.end(); }
    std::size_t size() const { return mLabels.size(); }

private:
    Set_t mLabels;
};
} // namespace trf
