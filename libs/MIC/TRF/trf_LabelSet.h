#pragma once
// The labels of all kept info records, one element per (source label id, language id), so
// that records naming the same label share it and it is copied once. Owns its labels; hands
// them out in the order of LabelLangLessThan_t.

#include "MIC/TRF/trf_InfoRecordBase.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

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

    LabelSet_t() = default;
    LabelSet_t(const LabelSet_t&) = delete;
    LabelSet_t& operator=(const LabelSet_t&) = delete;
    virtual ~LabelSet_t();

    // Takes the label over; when its key is already present the given label is deleted and
    // the element present is returned (second false).
    std::pair<LabelLang_t*, bool> insert(std::unique_ptr<LabelLang_t> label);

    // The labels by source label id, then language id.
    std::vector<LabelLang_t*>::const_iterator begin() const { return Ordered().begin(); }
    std::vector<LabelLang_t*>::const_iterator end() const { return Ordered().end(); }
    std::size_t size() const { return mLabels.size(); }
    // Deletes every label; the set's storage is kept for reuse.
    void clear();

private:
    const std::vector<LabelLang_t*>& Ordered() const;

    std::unordered_map<std::uint64_t, LabelLang_t*> mByKey;
    // In insertion order until ordered for reading.
    mutable std::vector<LabelLang_t*> mLabels;
    mutable bool mOrdered = true;
};
} // namespace trf
