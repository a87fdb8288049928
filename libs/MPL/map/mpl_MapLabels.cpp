// The labels of a map's features, its postal codes and copyright texts, with the per-object
// label cache.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/labels/mpl_LabelCase.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_HexDump.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include <cwchar>
#include <memory>
#include <sstream>

namespace mpl
{
namespace
{
constexpr std::uint32_t gcLabelsUnknownId = 0xFFFFFFFFu;
constexpr std::uint32_t gcLabelsCopyrightSlots = 10;
constexpr wchar_t gcLabelsCopyrightSign = L'\u00A9';

// This and the next three functions give CachedLabel one way to read the label id from different
// records. The record's true type is lost in the void pointer, so the reader, the kind and the
// size passed must belong together.
std::uint32_t LabelsOfId(const void* record)
{
    return *static_cast<const std::uint32_t*>(record);
}

std::uint32_t LabelsOfArea(const void* record)
{
    return static_cast<const mdb_ual_type_tag*>(record)->label;
}

std::uint32_t LabelsOfPoint(const void* record)
{
    // The cast turns a label of -1 into 0xFFFFFFFF, the value that CachedLabel compares with.
    return static_cast<std::uint32_t>(static_cast<const MDB_upnt_type*>(record)->label);
}

std::uint32_t LabelsOfLine(const void* record)
{
    return static_cast<const MDB_uline_type*>(record)->ual.label;
}
} // namespace

// Builds the text for a failed label read, with a dump of the raw record. A missing handle gives
// an empty image path, so that the report does not fail on a null pointer.
std::wstring Map_t::LabelFailureText(const void* record, unsigned long size,
                                     std::uint8_t kind) const
{
    std::wostringstream text;
    text << L"Product id: " << mProductId << L"\nMap id: " << WorkArea().id.map_id << L"\nImage: "
         << (mHandle.Get() ? mHandle->database.Path() : std::wstring()) << L"\nRecord type: "
         << unsigned{kind} << L"\nRecord:\n";
    const auto* bytes = static_cast<const char*>(record);
    glo::HexValueDump(bytes, bytes + size, text, true);
    return text.str();
}

std::wstring Map_t::GetLabel(void* record, unsigned long size, std::uint8_t kind,
                             std::uint32_t options) const
{
    // The buffer is made on first use and shared by later calls on this object, so the text is
    // copied out before returning.
    if (mLabelBuffer.empty())
        mLabelBuffer.resize(gcLabelChars);
    // Without this, a successful call that writes nothing would return the label of the call
    // before.
    mLabelBuffer[0] = L'\0';
    // Drops what an earlier engine call may have left, so that the rethrow below concerns this
    // call only.
    mdb::ClearCallbackException();
    const int status =
        MDB_get_lbl_id_ex(&WorkArea(), record, kind, reinterpret_cast<char*>(mLabelBuffer.data()),
                          static_cast<std::uint32_t>(gcLabelChars * sizeof(wchar_t)),
                          options & ~gcLabelTitleCase, nullptr);
    // What the label callbacks met (the family's TYP file) leaves here, whatever the status.
    mdb::RethrowCallbackException();
    // Tested after the rethrow, so an exception from a callback wins over the plain status that it
    // may have caused.
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t(__FILE__, __LINE__, status, LabelFailureText(record, size, kind));
    // The length is bounded by the buffer, in case the engine fills it with no terminator. Title
    // case is applied afterwards, as that option was masked out of the engine call.
    std::wstring text(mLabelBuffer.data(), wcsnlen(mLabelBuffer.data(), gcLabelChars));
    if (options & gcLabelTitleCase)
        TitleCaseLabel(text, Encoding());
    return text;
}

// Asks for no text, with a null buffer of size 0. The result is the label id that the engine
// writes into the record, which is why the record cannot be const.
void Map_t::GetLabelId(void* record, unsigned long size, std::uint8_t kind,
                       std::uint32_t options) const
{
    const int status = MDB_get_lbl_id_ex(&WorkArea(), record, kind, nullptr, 0, options, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t(__FILE__, __LINE__, status, LabelFailureText(record, size, kind));
}

// Finds the label id first, asking the engine if the record does not have it, and only then looks
// in the cache. The record may therefore come back changed.
std::wstring Map_t::CachedLabel(void* record, unsigned long size, std::uint8_t kind,
                                std::uint32_t (*labelOf)(const void*), std::uint32_t options,
                                bool useCache) const
{
    std::uint32_t labelId = labelOf(record);
    if (labelId == gcLabelsUnknownId)
    {
        GetLabelId(record, size, kind, options);
        labelId = labelOf(record);
    }
    // A label id the engine leaves unknown (a contour line's) names no one text.
    if (labelId == 0 || labelId == gcLabelsUnknownId || !useCache)
        return GetLabel(record, size, kind, options);
    // The options are part of the key because one label gives different texts, such as its
    // abbreviation and its title-cased form.
    const CacheKey_t key{labelId, options};
    std::wstring text;
    // A cache made just now is empty, so the lookup is skipped on first use.
    if (!mLabelCache)
        mLabelCache = std::make_unique<LabelCache_t>();
    else if (mLabelCache->Find(key, text))
        return text;
    text = GetLabel(record, size, kind, options);
    // Reached only when GetLabel has not thrown, so failures are not cached and the next call
    // tries again.
    mLabelCache->Insert(key, text);
    return text;
}

std::wstring Map_t::GetLabel(std::uint32_t labelId, std::uint32_t options) const
{
    // A local copy serves as the record, since the engine call takes a pointer that it may write
    // through.
    std::uint32_t record = labelId;
    try
    {
        return CachedLabel(&record, sizeof record, MDB_LBL_KIND_LABEL, LabelsOfId, options, true);
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"Error while finding label " + std::to_wstring(labelId) + L"\n");
        throw;
    }
}

// The area is not const because CachedLabel may fill in its label id, which the caller then sees.
std::wstring Map_t::GetLabel(mdb_ual_type_tag& area, std::uint32_t options) const
{
    try
    {
        return CachedLabel(&area, sizeof area, MDB_LBL_KIND_AREA, LabelsOfArea, options, true);
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"Error while finding area label\nArea id: " + std::to_wstring(area.id) +
                       L"\nArea lbl id: " + std::to_wstring(area.label) + L"\n");
        throw;
    }
}

std::wstring Map_t::GetLabel(const MDB_upnt_type& point, std::uint32_t options) const
{
    return GetLabelAndId(point, options).first;
}

std::pair<std::wstring, std::uint32_t> Map_t::GetLabelAndId(const MDB_upnt_type& point,
                                                            std::uint32_t options) const
{
    // The caller's point is const, so the engine works on a copy. The id returned is read from the
    // copy after the lookup and can differ from the point's own, while the error text shows the id
    // as it was passed in.
    MDB_upnt_type copy = point;
    try
    {
        std::wstring text =
            CachedLabel(&copy, sizeof copy, MDB_LBL_KIND_POINT, LabelsOfPoint, options, true);
        return {std::move(text), LabelsOfPoint(&copy)};
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"mpl::Map_t::GetLabelAndId\nPoint id: " + std::to_wstring(point.id) +
                       L"\nPoint lbl id: " + std::to_wstring(LabelsOfPoint(&point)) + L"\n");
        throw;
    }
}

// Unlike the overload for points, this one works on the caller's line itself, so a looked-up label
// id stays in it. With gcLabelUncachedLine set, the cache is neither read nor filled.
std::pair<std::wstring, std::uint32_t> Map_t::GetLabelAndId(MDB_uline_type& line,
                                                            std::uint32_t options) const
{
    try
    {
        std::wstring text = CachedLabel(&line, sizeof line, MDB_LBL_KIND_LINE, LabelsOfLine,
                                        options, !(options & gcLabelUncachedLine));
        return {std::move(text), LabelsOfLine(&line)};
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"mpl::Map_t::GetLabelAndId\nLine feature link id: " +
                       std::to_wstring(line.link_id) + L"\n");
        throw;
    }
}

// The full text is read only when the label has no abbreviation, and only the full text is
// title-cased.
std::wstring Map_t::GetLabelAbbrOrText(std::uint32_t labelId) const
{
    std::wstring text = GetLabel(labelId, gcLabelAbbreviation);
    return text.empty() ? GetLabel(labelId, gcLabelTitleCase) : text;
}

// Goes from the index to a label id and then through the cached GetLabel. On failure, GetLabel has
// already added its line to the message, and the postal code's index follows it.
std::wstring Map_t::PostalCode(std::uint32_t postalCodeIndex) const
{
    AssertOpen(__LINE__);
    std::uint32_t labelId = 0;
    const int status = mdb_pcode2lbl_id(&WorkArea(), postalCodeIndex, &labelId);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "mdb_pcode2lbl_id");
    try
    {
        return GetLabel(labelId, 0);
    }
    catch (MdbException_t& e)
    {
        e.AppendToWhat(L"mpl::Map_t::PostalCode\nPostalCodeId: " +
                       std::to_wstring(postalCodeIndex) + L"\n");
        throw;
    }
}

std::vector<std::wstring> Map_t::Copyrights() const
{
    AssertOpen(__LINE__);
    std::vector<std::uint32_t> ids;
    for (std::uint32_t slots = gcLabelsCopyrightSlots;; slots *= 2)
    {
        // Only the newly added slots get the marker; the ids of the read before stay until
        // ReadInfo writes them again.
        ids.resize(slots, gcLabelsUnknownId);
        ReadInfo(slots, &ids);
        if (ids.back() == gcLabelsUnknownId)
            break;
    }
    std::vector<std::wstring> texts;
    for (const std::uint32_t id : ids)
    {
        if (id == gcLabelsUnknownId)
            break;
        // Only the low 24 bits are used as the label id: 0x01000123 asks for label 0x123.
        std::wstring text = GetLabel(id & 0xFFFFFF, gcLabelTitleCase);
        if (text.empty())
            continue;
        // The sign is added only where the text does not begin with it, so it is not doubled.
        // Empty texts were skipped above, which makes text[0] a real character.
        texts.push_back(text[0] == gcLabelsCopyrightSign ? text : L"\u00A9 " + text);
    }
    return texts;
}
} // namespace mpl
