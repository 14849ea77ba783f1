/*
 * A data source held in memory, with each class keeping its rows in a map ordered by object id.
 * Transactions and savepoints are full copies of all rows: beginning one takes a Snapshot, and
 * undoing it puts that copy back through Restore. Edits made through FeatureClass arrive in
 * Insert, Update and Remove, while Source::Put adds rows directly, without an edit session.
 */
#include "platform/gis/fake.h"

#include <map>

namespace vesk::gis::fake {
namespace {

class MemoryClass final : public FeatureClass {
  public:
    MemoryClass(Dataset& d, ClassInfo info, std::vector<Field> fields)
        : FeatureClass(d, std::move(info), std::move(fields)) {}

    std::optional<Feature> Find(ObjectId oid) override {
        auto it = rows.find(oid);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }

    std::unique_ptr<FeatureCursor> Search(const Envelope* within) override {
        struct Cursor final : FeatureCursor {
            // The cursor points into the live map, so it must not be used after a Restore, nor
            // after the row it stands on has been deleted.
            const std::map<ObjectId, Feature>* rows;
            std::map<ObjectId, Feature>::const_iterator at;
            std::optional<Envelope> within;
            bool Next(Feature& out) override {
                for (; at != rows->end(); ++at) {
                    // A row without a shape has empty bounds, which intersect nothing, so it
                    // appears only in a search without an area.
                    if (within && !at->second.shape.Bounds().Intersects(*within)) continue;
                    out = at->second;
                    // Moves on before returning, so at stands on the next row to examine when Next
                    // is called again.
                    ++at;
                    return true;
                }
                return false;
            }
        };
        auto c = std::make_unique<Cursor>();
        c->rows = &rows;
        c->at = rows.begin();
        // The area is copied, so the caller's envelope need not outlive the call.
        if (within) c->within = *within;
        return c;
    }

    std::int64_t Count() override { return static_cast<std::int64_t>(rows.size()); }

    ObjectId Put(Feature f) {
        if (!f.HasOid()) f.oid = next_oid;
        if (rows.contains(f.oid))
            throw Error("class \"" + Info().name + "\": object id " + std::to_string(f.oid) +
                        " is used twice");
        // Keeps next_oid above the ids in use: after a row is put with id 10, the next one without
        // an id gets 11. Deleting does not lower it.
        next_oid = std::max(next_oid, f.oid + 1);
        f.class_id = Id();
        ObjectId oid = f.oid;
        rows.emplace(oid, std::move(f));
        return oid;
    }

    std::map<ObjectId, Feature> rows;
    ObjectId next_oid = 1;

  protected:
    ObjectId Insert(const Feature& f) override {
        Feature copy = f;
        // Dropping the id makes Put assign the next free one.
        copy.oid = -1;
        return Put(std::move(copy));
    }
    void Update(const Feature& f) override { Row(f.oid) = f; }
    void Remove(ObjectId oid) override {
        // Called for its check alone: it throws NotFound for an unknown id, where erase would do
        // nothing.
        Row(oid);
        rows.erase(oid);
    }

  private:
    Feature& Row(ObjectId oid) {
        auto it = rows.find(oid);
        if (it == rows.end())
            throw NotFound("class \"" + Info().name + "\": feature " + std::to_string(oid) +
                           " does not exist");
        return it->second;
    }
};

} // namespace

FeatureClass& Source::AddClass(ClassInfo info, std::vector<Field> fields) {
    return Dataset::AddClass(
        std::make_unique<MemoryClass>(*this, std::move(info), std::move(fields)));
}

ObjectId Source::Put(Feature f) {
    auto* c = dynamic_cast<MemoryClass*>(ClassById(f.class_id));
    if (!c) throw NotFound("class " + std::to_string(f.class_id) + " does not exist");
    return c->Put(std::move(f));
}

Network& Source::MakeNetwork(std::string name) {
    SetNetwork(std::make_unique<Network>(std::move(name)));
    // The network was just made as a non-const object, so casting away the const of GetNetwork
    // lets the caller fill it.
    return const_cast<Network&>(*GetNetwork());
}

std::vector<Source::Copy> Source::Snapshot() const {
    std::vector<Copy> out;
    for (int i = 0; i < ClassCount(); ++i) {
        auto& c = static_cast<MemoryClass&>(ClassAt(i));
        out.push_back({{c.rows.begin(), c.rows.end()}, c.next_oid});
    }
    return out;
}

// Copies are matched to classes by position, so classes must not be added or removed between
// Snapshot and Restore. next_oid goes back too, so ids given out since the snapshot are used
// again.
void Source::Restore(std::vector<Copy> copies) {
    for (int i = 0; i < ClassCount(); ++i) {
        auto& c = static_cast<MemoryClass&>(ClassAt(i));
        auto& rows = copies[static_cast<std::size_t>(i)].rows;
        c.rows = std::map<ObjectId, Feature>(rows.begin(), rows.end());
        c.next_oid = copies[static_cast<std::size_t>(i)].next_oid;
    }
}

void Source::BeginTransaction() {
    transaction_ = Snapshot();
}
void Source::EndTransaction(bool commit) {
    if (!commit) Restore(std::move(transaction_));
    transaction_.clear();
    // A session may end with an operation still open, so its savepoint is dropped here as well.
    savepoint_.clear();
}
void Source::Savepoint() {
    savepoint_ = Snapshot();
}
void Source::ReleaseSavepoint() {
    savepoint_.clear();
}
void Source::RollbackToSavepoint() {
    Restore(std::move(savepoint_));
    savepoint_.clear();
}

} // namespace vesk::gis::fake
