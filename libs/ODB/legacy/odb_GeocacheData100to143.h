#pragma once
// The geocache part of an old waypoint record (data versions 1.00 to 1.43): listing texts,
// the two ratings as texts, and logs and travel bugs as lists of lists.
//
// Stream form, from data version 1.11 (nothing before): cache name, placed by (optional
// texts), owners, cache type, container, difficulty, the difficulty a second time (the reader
// keeps this one), terrain, country, state (optional texts), short and long descriptions,
// encoded hints (optional text), log lists, travel bug lists, cache id, available, archived.
// Lists are a u32 count and their elements; optional texts a presence byte and the text.
// Texts are UTF-8.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_PositionWithAlt.h"
#include "GLO/glo_Optional.h"

#include <string>
#include <vector>

namespace odb
{
class GeocacheData_t;

class GeocacheData100to143_t
{
public:
    using OptionalText_t = glo::Optional_t<std::wstring>;

    struct Person_t
    {
        std::wstring id;
        std::wstring name;
    };

    struct Description_t
    {
        std::wstring text;
        bool html = false;
    };

    struct Text_t
    {
        std::wstring text;
        std::wstring encoded;
    };

    struct Log_t
    {
        OptionalText_t date;
        OptionalText_t type;
        std::vector<Person_t> finders;
        std::vector<Text_t> texts;
        std::vector<geo::PositionWithAlt_t> logWpts;
        OptionalText_t id;
    };

    struct TravelBug_t
    {
        OptionalText_t name;
        std::wstring id;
        std::wstring reference;
    };

    GeocacheData100to143_t() = default;
    // Empty texts and the unknown rating 0.0 stay unknown; a rating becomes the text a
    // stream gives in its default format ("1.5", "2"). The logs and the travel bugs each
    // become one inner list, also when there are none.
    explicit GeocacheData100to143_t(const GeocacheData_t& data);

    // Reads into a fresh record and assigns it only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    OptionalText_t cacheName;
    OptionalText_t placedBy;
    std::vector<Person_t> owners;
    OptionalText_t cacheType;
    OptionalText_t container;
    OptionalText_t difficulty;
    OptionalText_t terrain;
    OptionalText_t country;
    OptionalText_t state;
    std::vector<Description_t> shortDescriptions;
    std::vector<Description_t> longDescriptions;
    OptionalText_t encodedHints;
    std::vector<std::vector<Log_t>> logs;
    std::vector<std::vector<TravelBug_t>> travelBugs;
    std::wstring cacheId;
    std::wstring available;
    std::wstring archived;
};
} // namespace odb
