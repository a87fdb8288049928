#pragma once
// The description of an adventure that a waypoint can carry.
//
// Stream form: the adventure id as a narrow text; the description, the title and the type
// as wide texts in the stream's current encoding (which the caller sets); the difficulty as
// a 32-bit number. The description comes before the title.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <cstdint>
#include <string>

namespace odb
{
class AdventureMetadata_t
{
public:
    AdventureMetadata_t() = default;
    AdventureMetadata_t(const std::string& id, const std::wstring& title,
                        const std::wstring& description, const std::wstring& type,
                        std::uint32_t difficulty)
        : mId(id), mTitle(title), mDescription(description), mType(type), mDifficulty(difficulty)
    {
    }

    const std::string& Id() const { return mId; }
    const std::wstring& Title() const { return mTitle; }
    const std::wstring& Description() const { return mDescription; }
    const std::wstring& Type() const { return mType; }
    std::uint32_t Difficulty() const { return mDifficulty; }

    bool operator==(const AdventureMetadata_t&) const = default;

    // Reads into a fresh value and assigns it only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::string mId;
    std::wstring mTitle;
    std::wstring mDescription;
    std::wstring mType;
    std::uint32_t mDifficulty = 0;
};
} // namespace odb
