// A data source built in code and kept in memory, for tests and for building a data set before
// it is written out. Building (Put, AddMap, the network) needs no edit session; changes through
// FeatureClass::Store do, with transactions and savepoints kept as copies.
#pragma once

#include "platform/gis/dataset.h"

namespace vesk::gis::fake {

class Source final : public Dataset {
  public:
    explicit Source(std::string name) : Dataset(std::move(name)) {}

    FeatureClass& AddClass(ClassInfo info, std::vector<Field> fields);
    // Adds a feature as it is, with its object id when it has one (else the next free one).
    ObjectId Put(Feature f);
    // The network, built by the caller and finished with Network::Finish.
    Network& MakeNetwork(std::string name);
    void AddMap(MapDef m) { Dataset::AddMap(std::move(m)); }

  private:
    void BeginTransaction() override;
    void EndTransaction(bool commit) override;
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() override;

    struct Copy {
        std::vector<std::pair<ObjectId, Feature>> rows;
        ObjectId next_oid;
    };
    std::vector<Copy> Snapshot() const;
    void Restore(std::vector<Copy> copies);
    std::vector<Copy> transaction_;
    std::vector<Copy> savepoint_;
};

} // namespace vesk::gis::fake
