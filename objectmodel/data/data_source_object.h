// Data sources as automation objects: the data source object a host reads
// and changes a table entry through, the connection object a host hands in,
// and the workspace's members that fill, list and empty the table (kept here
// as free functions until the workspace exists).
#pragma once

#include "cvo/collections.h"
#include "data/data_source_table.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

using cvo::kCvDataSourceClass;

// An open database connection as an automation object. One kind of object
// serves every data-source kind: the back end decides the dialect, not the kind.
struct ICvDataConnection : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDataConnection");
    virtual std::shared_ptr<data::Connection> Connection() = 0;
};

com::Ptr<ICvDataConnection> NewDataConnection(std::shared_ptr<data::Connection> connection);

// A data source object for the entry under key.
com::Ptr<cvo::ICvDataSource> NewDataSource(std::u16string key);
// The data source object of the entry under key; null when the table has none.
com::Ptr<cvo::ICvDataSource> HeldDataSource(std::u16string_view key);
// An object of no entry without a reference yet, as the class registry takes them.
cvo::ICvDataSource* CreateDataSourceObject();

// Called when an entry gets a new connection (from == to) or a new key, so
// that types and attributes reading from it under from read from it under to
// and drop what they hold of it.
using DataSourceRenamer =
    std::function<void(DataSourceEntry& entry, std::u16string_view from, std::u16string_view to)>;
DataSourceRenamer SetDataSourceRenamer(DataSourceRenamer renamer);
// Called for each entry about to be freed, while it is still in the table.
using DataSourceDropper = std::function<void(std::u16string_view key)>;
DataSourceDropper SetDataSourceDropper(DataSourceDropper dropper);

// A name types and attributes can refer to: a valid model name.
bool IsValidDataSourceName(std::u16string_view name);

// The workspace's members; errors are reported for the class given.
com::HResult AddDataSource(const com::Guid& reporter, com::IUnknown* connection, std::int32_t kind,
                           std::u16string_view name);
com::HResult GetDataSources(cvo::ICvDataSources** out);
// No entry of that name: S_OK and no object.
com::HResult GetDataSource(std::u16string_view name, cvo::ICvDataSource** out);
// Tells the dropper of every entry, then empties the table.
void DeleteDataSources();

} // namespace vesk::objectmodel
