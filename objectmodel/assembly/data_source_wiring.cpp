// What reads from a data source follows its changes: the open documents and
// the requests kept for graphic objects drop the rows they keep of it, so that
// the next use reads the source's current connection, and none keeps an entry
// that is about to be freed.
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "data/data_source_table.h"
#include "documents/object_row.h"

namespace vesk::objectmodel {

void ForgetRowsOfDataSource(std::u16string_view key) {
    const DataSourceEntry* entry = DataSourceTable::Instance().Find(key);
    if (entry == nullptr) return;
    documents::ObjectRows::Instance().Forget(*entry);
    for (documents::Document* document : OpenDocuments())
        document->ForgetRowOf(*entry);
}

} // namespace vesk::objectmodel
