/*
 * Wraps the entries of the process-wide data source table as automation objects and fills, lists
 * and empties that table. A DataSource holds a key, not an entry pointer, and looks its entry up
 * again whenever it needs it, so an object that outlives its entry reports an error instead of
 * reading freed memory. Connections come in through Connect, which asks a host's object for its
 * shared connection and stores it in the entry. Rekeyed entries and new connections are announced
 * through the installed renamer, and removals through the dropper, which runs before the table is
 * cleared.
 */
#include "data/data_source_object.h"

#include "cvo/errors.h"
#include "platform/com/error_info.h"
#include "session/model_names.h"

#include <new>
#include <vector>

namespace vesk::objectmodel {
namespace {

constexpr std::int32_t kDataSourceNotFound = 1243;
constexpr std::int32_t kNameAlreadyUsed = 1244;
constexpr std::int32_t kInvalidIdentifier = 1321;

// Holds a share of the connection, so a host that keeps this object keeps the connection alive
// even after the table entry is cleared or given another one.
class DataConnection final : public com::Object<DataConnection, ICvDataConnection,
                                                com::SupportsErrorInfoFor<ICvDataConnection>> {
  public:
    explicit DataConnection(std::shared_ptr<data::Connection> c) : connection_(std::move(c)) {}
    std::shared_ptr<data::Connection> Connection() override { return connection_; }

  private:
    std::shared_ptr<data::Connection> connection_;
};

// Built on first use, so a renamer can be installed from a static initialiser in another source
// file whatever the initialisation order.
DataSourceRenamer& Renamer() {
    static DataSourceRenamer renamer;
    return renamer;
}

DataSourceDropper& Dropper() {
    static DataSourceDropper dropper;
    return dropper;
}

// The test comes first because calling an empty std::function throws.
void Renamed(DataSourceEntry& entry, std::u16string_view from, std::u16string_view to) {
    if (Renamer()) Renamer()(entry, from, to);
}

// Gives the entry the kind and the connection the object holds. An object
// that is no connection leaves the entry without one.
com::HResult Connect(DataSourceEntry& entry, com::IUnknown* object, std::int32_t kind) {
    // The old connection goes before the new object is examined, so each early return below leaves
    // the entry with the new kind and no connection.
    entry.kind = kind;
    entry.connection.reset();
    entry.connectionString.clear();
    // A kind outside 0 to 3 is stored and accepted: kind 7 gives S_OK and an entry that has no
    // connection.
    if (kind < kDaoDatabase || kind > kAdoWithoutParameters) return com::S_OK;
    entry.dao = IsDaoKind(kind);
    if (object == nullptr) return com::S_OK;
    void* found = nullptr;
    const com::HResult hr = object->QueryInterface(ICvDataConnection::kIid, &found);
    // Lacking the interface counts as "no connection", not as a failure; other errors go back to
    // the caller with the entry already emptied.
    if (hr == com::E_NOINTERFACE) return com::S_OK;
    if (com::Failed(hr)) return hr;
    // Takes over the reference QueryInterface added, so it is released when this function returns.
    auto connection = com::Ptr<ICvDataConnection>::Adopt(static_cast<ICvDataConnection*>(found));
    entry.connection = connection->Connection();
    // What the session writes into the source's data-link file.
    if (entry.connection) entry.connectionString = entry.connection->Target();
    return com::S_OK;
}

// Tied to its entry by key_ alone. Methods that need the entry must call Find again each time
// rather than keep the pointer between calls.
class DataSource final : public com::Object<DataSource, cvo::ICvDataSource,
                                            com::SupportsErrorInfoFor<cvo::ICvDataSource>> {
  public:
    explicit DataSource(std::u16string key) : key_(std::move(key)) {}

    com::HResult GetName(std::u16string* out) override {
        return WithEntry(out, [&](DataSourceEntry& e) { *out = e.name; });
    }
    com::HResult PutName(std::u16string_view name) override {
        // A missing entry is reported before the name is looked at, so an object without entry
        // gets kDataSourceNotFound even for an invalid name.
        DataSourceEntry* entry = DataSourceTable::Instance().Find(key_);
        if (entry == nullptr) return Fail(kDataSourceNotFound);
        if (!IsValidDataSourceName(name)) return Fail(kInvalidIdentifier);
        auto& table = DataSourceTable::Instance();
        DataSourceEntry* other = table.Find(name);
        // Finding the entry itself is fine: putting the name it already stands under succeeds and
        // still reaches Renamed.
        if (other != nullptr && other != entry) return Fail(kNameAlreadyUsed);
        // The entry moves under its new name, with the types and attributes reading from it:
        // kept under the old key, the model and the session file would name two sources.
        const std::u16string from = key_;
        if (!table.Rekey(from, std::u16string(name))) return Fail(kNameAlreadyUsed);
        // The pointer found above is still good, because Rekey moves the owning pointer and leaves
        // the entry where it is.
        entry->name = name;
        key_ = name;
        // Told last, once the table, the entry's name and key_ agree, so a renamer that looks the
        // source up under its new name finds it.
        Renamed(*entry, from, key_);
        return com::S_OK;
    }
    com::HResult GetType(std::int32_t* out) override {
        return WithEntry(out, [&](DataSourceEntry& e) { *out = e.kind; });
    }
    com::HResult GetObject(com::IUnknown** out) override {
        DataSourceEntry* entry = DataSourceTable::Instance().Find(key_);
        if (entry == nullptr) return Fail(kDataSourceNotFound);
        if (out == nullptr) return com::E_POINTER;
        *out = nullptr;
        // An unknown kind is answered with S_OK and a null object, while a known kind whose
        // connection never opened is an error.
        if (entry->kind < kDaoDatabase || entry->kind > kAdoWithoutParameters) return com::S_OK;
        if (!entry->connection) return com::E_POINTER;
        *out = NewDataConnection(entry->connection).Detach();
        // Detach hands the reference to the caller, who must release it; null here can only mean
        // the allocation failed.
        return *out == nullptr ? com::E_OUTOFMEMORY : com::S_OK;
    }
    // Reads no entry, so it still answers after the entry has been removed from the table.
    com::HResult GetKeyName(std::u16string* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = key_;
        return com::S_OK;
    }
    com::HResult GetFileName(std::u16string* out) override {
        return WithEntry(out, [&](DataSourceEntry& e) { *out = e.fileName; });
    }
    // Records the name only; the connection already open stays in use.
    com::HResult PutFileName(std::u16string_view name) override {
        DataSourceEntry* entry = DataSourceTable::Instance().Find(key_);
        if (entry == nullptr) return Fail(kDataSourceNotFound);
        entry->fileName = name;
        return com::S_OK;
    }
    com::HResult Change(com::IUnknown* connection, std::int32_t kind) override {
        DataSourceEntry* entry = DataSourceTable::Instance().Find(key_);
        if (entry == nullptr) return Fail(kDataSourceNotFound);
        const com::HResult hr = Connect(*entry, connection, kind);
        // Told even when Connect failed, since the old connection is gone by then and whatever was
        // read through it must be dropped.
        Renamed(*entry, key_, key_);
        return hr;
    }

  private:
    // Shared by the plain getters. A missing entry is reported before a null out pointer, and read
    // runs only when both are present.
    template <class T, class F> com::HResult WithEntry(T* out, F&& read) {
        DataSourceEntry* entry = DataSourceTable::Instance().Find(key_);
        if (entry == nullptr) return Fail(kDataSourceNotFound);
        if (out == nullptr) return com::E_POINTER;
        read(*entry);
        return com::S_OK;
    }
    static com::HResult Fail(std::int32_t number) {
        return cvo::ReportError(kCvDataSourceClass, number);
    }

    std::u16string key_;
};

} // namespace

com::Ptr<ICvDataConnection> NewDataConnection(std::shared_ptr<data::Connection> connection) {
    return com::Ptr<ICvDataConnection>(new (std::nothrow) DataConnection(std::move(connection)));
}

// Does not check that the key has an entry; HeldDataSource is the one that does.
com::Ptr<cvo::ICvDataSource> NewDataSource(std::u16string key) {
    return com::Ptr<cvo::ICvDataSource>(new (std::nothrow) DataSource(std::move(key)));
}

com::Ptr<cvo::ICvDataSource> HeldDataSource(std::u16string_view key) {
    if (DataSourceTable::Instance().Find(key) == nullptr) return nullptr;
    return NewDataSource(std::u16string(key));
}

cvo::ICvDataSource* CreateDataSourceObject() {
    return new (std::nothrow) DataSource(u"");
}

// After the swap the parameter holds the previous renamer, which is what goes back to the caller.
DataSourceRenamer SetDataSourceRenamer(DataSourceRenamer renamer) {
    std::swap(Renamer(), renamer);
    return renamer;
}

DataSourceDropper SetDataSourceDropper(DataSourceDropper dropper) {
    std::swap(Dropper(), dropper);
    return dropper;
}

bool IsValidDataSourceName(std::u16string_view name) {
    // Types name their source in the model file: the model's own name rule keeps it readable.
    return IsValidModelName(name);
}

com::HResult AddDataSource(const com::Guid& reporter, com::IUnknown* connection, std::int32_t kind,
                           std::u16string_view name) {
    if (connection == nullptr) return cvo::ReportError(reporter, kDataSourceNotFound);
    if (!IsValidDataSourceName(name)) return cvo::ReportError(reporter, kInvalidIdentifier);
    auto& table = DataSourceTable::Instance();
    // Insert keeps an entry that already stands under this name, so adding a source twice changes
    // that entry in place: objects and requests holding it see the new connection.
    DataSourceEntry& entry = table.Insert(std::u16string(name), {});
    entry.name = name;
    entry.fileName.clear();
    const com::HResult hr = Connect(entry, connection, kind);
    // Also for a new entry: whatever found no source of that name reads from it now.
    Renamed(entry, name, name);
    return hr;
}

com::HResult GetDataSources(cvo::ICvDataSources** out) {
    if (out == nullptr) return com::E_POINTER;
    auto list =
        com::Ptr<cvo::ICvDataSources>(new (std::nothrow) com::Collection<cvo::ICvDataSources>);
    if (!list) return com::E_OUTOFMEMORY;
    // The list is a snapshot in table order; sources added later do not appear in it.
    for (const auto& key : DataSourceTable::Instance().Keys())
        list->Add(NewDataSource(key).Get());
    *out = list.Detach();
    return com::S_OK;
}

com::HResult GetDataSource(std::u16string_view name, cvo::ICvDataSource** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    auto& table = DataSourceTable::Instance();
    // An entry renamed through its object is no longer under its own name.
    if (const DataSourceEntry* entry = table.Find(name); entry != nullptr && entry->name == name) {
        *out = NewDataSource(std::u16string(name)).Detach();
        return com::S_OK;
    }
    for (const auto& key : table.Keys()) {
        // Find cannot return null here, because the table's key list and its map hold the same
        // keys.
        if (table.Find(key)->name == name) {
            *out = NewDataSource(key).Detach();
            break;
        }
    }
    return com::S_OK;
}

void DeleteDataSources() {
    auto& table = DataSourceTable::Instance();
    if (Dropper()) {
        // Copied because Keys() refers to the table's own vector, which a dropper that touches the
        // table could change during the loop.
        const std::vector<std::u16string> keys = table.Keys();
        for (const std::u16string& key : keys)
            Dropper()(key);
    }
    table.Clear();
}

} // namespace vesk::objectmodel
