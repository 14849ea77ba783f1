// Building a new schema document from a provider, refreshing one from its provider, and
// deleting one. What the user is asked and what is shown come through DocumentHost, so the
// flows run the same under the dialogs and under tests.
#pragma once

#include "platform/data/connection.h"
#include "spatial/plugin/provider.h"
#include "spatial/plugin/schema_store.h"
#include "spatial/plugin/schema_types.h"

#include <optional>
#include <string>

namespace vesk::plugin {

struct NewDocumentChoice {
    std::string type_name;
    std::string schema_name;
};

enum class Answer { Yes, No, Cancel };

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // The new-document dialog over the offered types; nothing when cancelled.
    virtual std::optional<NewDocumentChoice>
    ChooseNewDocument(const std::vector<SchemaType>& offered) = 0;
    virtual Answer Ask(const std::string& question) = 0;
    virtual void Show(const std::string& message) = 0;
    // Opens (or brings forward) the document of a stored schema.
    virtual void Display(const std::string& type_name, int schema_id) = 0;
};

struct FlowContext {
    data::Connection* connection = nullptr;
    const SchemaTypes* types = nullptr;
    gis::Application* host_application = nullptr;
    DocumentHost* host = nullptr;
};

// The identifier of the stored schema; nothing when the user or the provider called it off or
// storing failed (told to the host).
std::optional<int> CreateNewDocument(const FlowContext& context, bool from_selection);

struct StoredDocument {
    std::string type_name;
    std::string schema_id; // the document's name
    std::string provider;  // NAME_DLL_CLASS
    std::string schema_name;
    std::string version_name;
    std::string selection_set;
};

// Stores the provider's data for the document's selection again; true when the document is
// then to be refreshed: also after a store that failed (told to the host), false when the
// document is no stored schema or its provider cannot be made (told to the host).
bool RefreshFromProvider(const FlowContext& context, const StoredDocument& document);

// Deletes a schema's rows in one transaction; false (told to the host) for an identifier that
// is not one or a database failure, with nothing deleted.
bool DeleteSchema(const FlowContext& context, const std::string& schema_id);

} // namespace vesk::plugin
