#include "mapwriter/mdbw_Huffman.h"

#include <algorithm>
#include <stdexcept>

namespace mdbw
{
Bytes_t VarSize(std::uint32_t value)
{
    if (value < 0x80)
        return {static_cast<std::uint8_t>(value << 1 | 1)};
    if (value < 0x4000)
        return Le16(value << 2 | 2);
    const Bytes_t four = Le32(value << 3 | (value < 0x200000 ? 4 : 0));
    return value < 0x200000 ? Bytes_t(four.begin(), four.begin() + 3) : four;
}

HuffmanCode_t::HuffmanCode_t(const HuffmanSpec_t& spec) : mSpec(spec)
{
    for (const auto& [symbol, length] : spec.codes)
        mCodes.push_back({symbol, length, 0});
    std::stable_sort(mCodes.begin(), mCodes.end(),
                     [](const Code_t& a, const Code_t& b) { return a.length < b.length; });
    std::uint32_t code = 0;
    std::uint8_t length = mCodes.empty() ? 0 : mCodes.front().length;
    for (Code_t& c : mCodes)
    {
        code <<= c.length - length;
        length = c.length;
        c.code = code++;
    }
    mMaxLength = length;
    if (length > 32 || (length < 32 && code > (1ull << length)))
        throw std::invalid_argument("code lengths over-full");
}

Bytes_t HuffmanCode_t::Record() const
{
    const unsigned L = mMaxLength;
    const unsigned cb = (L + 7) / 8;
    const unsigned sb = (mSpec.width + 7u) / 8;
    const Bytes_t count = VarSize(static_cast<std::uint32_t>(mCodes.size()));
    const unsigned z = static_cast<unsigned>(count.size());

    // Runs of equal length: first code left-aligned to L bits, length, first symbol index.
    struct Run_t
    {
        std::uint32_t code;
        std::uint8_t length;
        std::uint32_t first;
    };
    std::vector<Run_t> runs;
    for (std::uint32_t i = 0; i < mCodes.size(); ++i)
        if (i == 0 || mCodes[i].length != mCodes[i - 1].length)
            runs.push_back({mCodes[i].code << (L - mCodes[i].length), mCodes[i].length, i});
    Bytes_t body = {static_cast<std::uint8_t>(mSpec.lookup_bits | (mSpec.bit_packed ? 0x10 : 0) |
                                              (mSpec.repeats_flag ? 0x20 : 0)),
                    static_cast<std::uint8_t>(L), static_cast<std::uint8_t>(runs.size()),
                    mSpec.width};
    body.insert(body.end(), count.begin(), count.end());
    for (const Run_t& run : runs)
    {
        for (unsigned b = cb; b-- > 0;)
            body.push_back(static_cast<std::uint8_t>(run.code >> (8 * b)));
        body.push_back(run.length);
        for (unsigned b = 0; b < z; ++b)
            body.push_back(static_cast<std::uint8_t>(run.first >> (8 * b)));
    }
    const unsigned k = mSpec.lookup_bits;
    auto last_run_at_most = [&](std::uint32_t v)
    {
        unsigned found = 0;
        for (unsigned r = 0; r < runs.size(); ++r)
            if (runs[r].code <= v)
                found = r;
        return found;
    };
    for (std::uint32_t prefix = 0; k > 0 && prefix < (1u << k); ++prefix)
    {
        Bytes_t entry(sb + 1, 0);
        const Code_t* resolved = nullptr;
        for (const Code_t& c : mCodes)
            if (c.length <= k && c.code == prefix >> (k - c.length))
                resolved = &c;
        if (resolved)
        {
            entry[0] = static_cast<std::uint8_t>(1 | resolved->length << 1);
            for (unsigned b = 0; b < sb; ++b)
                entry[1 + b] = static_cast<std::uint8_t>(resolved->symbol >> (8 * b));
        }
        else
        {
            const std::uint32_t low = L >= k ? prefix << (L - k) : prefix;
            const std::uint32_t high = L >= k ? ((prefix + 1) << (L - k)) - 1 : prefix;
            entry[0] = static_cast<std::uint8_t>(last_run_at_most(low) << 1);
            entry[1] = static_cast<std::uint8_t>(last_run_at_most(high));
        }
        body.insert(body.end(), entry.begin(), entry.end());
    }
    if (mSpec.bit_packed)
    {
        Bytes_t packed((mCodes.size() * mSpec.width + 7) / 8, 0);
        std::uint64_t bit = 0;
        for (const Code_t& c : mCodes)
            for (unsigned b = 0; b < mSpec.width; ++b, ++bit)
                if (c.symbol >> b & 1)
                    packed[bit / 8] = static_cast<std::uint8_t>(packed[bit / 8] | 1u << (bit % 8));
        body.insert(body.end(), packed.begin(), packed.end());
    }
    else
        for (const Code_t& c : mCodes)
            for (unsigned b = 0; b < sb; ++b)
                body.push_back(static_cast<std::uint8_t>(c.symbol >> (8 * b)));
    return Concat({VarSize(static_cast<std::uint32_t>(body.size())), body});
}

Bytes_t HuffmanCode_t::Encode(const std::vector<std::uint32_t>& symbols, std::uint32_t* bits) const
{
    Bytes_t out;
    std::uint64_t at = 0;
    for (const std::uint32_t symbol : symbols)
    {
        const auto c = std::find_if(mCodes.begin(), mCodes.end(),
                                    [symbol](const Code_t& x) { return x.symbol == symbol; });
        if (c == mCodes.end())
            throw std::invalid_argument("symbol without a code");
        for (unsigned b = c->length; b-- > 0; ++at)
        {
            if (at / 8 >= out.size())
                out.push_back(0);
            if (c->code >> b & 1)
                out[at / 8] = static_cast<std::uint8_t>(out[at / 8] | 0x80u >> (at % 8));
        }
    }
    if (bits)
        *bits = static_cast<std::uint32_t>(at);
    return out;
}
} // namespace mdbw
