#pragma once
// The undo actions that reach the adventure collection: an adventure added, an adventure
// marked deleted and a change of an adventure's metadata. They are recorded into the journal
// that records the adventure's own database, beside its record actions, so that one undo
// step restores records, collection state and metadata together. Each holds the adventure's
// id (and the metadata before the change), never a pointer: playing back, it finds the
// adventure through adv::Manager(), and each undo goes through the public operation that
// records the opposite action, which gives the redo.

#include "ADV/adv_AdventureMetadata.h"
#include "ADV/adv_MetadataType.h"
#include "JNL/jnl_Action.h"

#include <string>
#include <utility>

namespace adv
{
// The common base of the adventure actions.
class JournalAction_t : public jnl::Action_t
{
};

// Undone: adv::Manager().Remove(id); adv::KeyNotFound_t when the collection lacks the id.
class AddedAdventure_t : public JournalAction_t
{
public:
    explicit AddedAdventure_t(std::string adventureId) : mAdventureId(std::move(adventureId)) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new AddedAdventure_t(*this); }
    const std::string& AdventureId() const { return mAdventureId; }

private:
    std::string mAdventureId;
};

// Undone: adv::Manager().Reactivate(id); adv::KeyNotFound_t when the collection lacks the id.
class DeletedAdventure_t : public JournalAction_t
{
public:
    explicit DeletedAdventure_t(std::string adventureId) : mAdventureId(std::move(adventureId)) {}
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new DeletedAdventure_t(*this); }
    const std::string& AdventureId() const { return mAdventureId; }

private:
    std::string mAdventureId;
};

// Undone: the adventure of that id gets the metadata back (Adventure_t::Metadata with the
// kind); nothing happens when the collection lacks the id.
class MetadataChanged_t : public JournalAction_t
{
public:
    MetadataChanged_t(std::string adventureId, const AdventureMetadata_t& metadata,
                      const MetadataType_t& kind)
        : mAdventureId(std::move(adventureId)), mMetadata(metadata), mKind(kind)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new MetadataChanged_t(*this); }
    const std::string& AdventureId() const { return mAdventureId; }
    const AdventureMetadata_t& Metadata() const { return mMetadata; }
    MetadataType_t Kind() const { return mKind; }

private:
    std::string mAdventureId;
    AdventureMetadata_t mMetadata;
    MetadataType_t mKind;
};
} // namespace adv
