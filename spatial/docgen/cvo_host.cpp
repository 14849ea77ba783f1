/*
 * Adapts the object model's COM calls to the plain C++ interfaces the generator works through.
 * Data sources are looked up by name in the workspace; a connection goes in wrapped in a small COM
 * object and is unwrapped again when it is asked for. Most calls pass through Check, so a failed
 * result leaves as an exception unless a function answers it itself. Taking outdated graphics off
 * the views needs two calls in order: InitUserData marks a class's graphics, and DeleteGraphics
 * later undisplays those whose mark still reads NOT_VALID.
 */
#include "cvo_host.h"

// The connection object the workspace's data sources hold is declared with the object model's
// data sources; its own type must be the one implemented here.
#include "data/data_source_object.h"

#include "cvo_calls.h"
#include "report.h"

#include "platform/com/error_info.h"
#include "platform/com/registry.h"

#include <exception>

namespace vesk::spatial::docgen {
namespace {

using objectmodel::ICvDataConnection;

// Carries a shared connection through the COM interface the workspace accepts. The wrapper is one
// more owner, so the connection stays alive as long as the wrapper does, even after the caller of
// Add has let go of its own pointer.
class DataConnection final : public com::Object<DataConnection, ICvDataConnection> {
  public:
    explicit DataConnection(std::shared_ptr<data::Connection> c) : connection_(std::move(c)) {}
    std::shared_ptr<data::Connection> Connection() override { return connection_; }

  private:
    std::shared_ptr<data::Connection> connection_;
};

// Works for any object with GetName, here document types and graphic types. A failed read throws
// instead of giving an empty name, so two unreadable names cannot compare equal in
// IsExistAssociation.
template <typename Named> std::u16string NameOf(Named& object) {
    std::u16string name;
    Check(object.GetName(&name), "a name cannot be read");
    return name;
}

// The validity mark's user data, made by class as the object model's hosts make it.
com::Ptr<cvo::ICvUserData> ValidityMark() {
    com::Ptr<cvo::ICvUserData> mark;
    Check(com::CreateInstance(cvo::kCvUserDataClass, cvo::ICvUserData::kIid,
                              reinterpret_cast<void**>(mark.Put())),
          "the user data cannot be made");
    // InitUserData and DeleteGraphics each make their own mark object, and this name is all the
    // two have in common. It has to stay the same for both, which is why they share this function.
    Check(mark->PutName(u"VALIDE"), "the user data cannot be named");
    return mark;
}

// Each graphic of the class, in list order.
template <typename F> void ForEachOfClass(cvo::ICvGraphics& graphics, std::int32_t cls, F&& f) {
    std::int32_t count = 0;
    Check(graphics.Count(&count), "the graphics cannot be counted");
    // Items are numbered from 1 to count inclusive. The count is read once, before the loop, so f
    // must not add or remove list members: with 5 graphics and one removed, item 5 would still be
    // asked for.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        Check(graphics.GetItem(i, g.Put()), "a graphic cannot be read");
        std::int32_t own = 0;
        Check(g->GetGraphicClass(&own), "a graphic's class cannot be read");
        if (own == cls) f(*g);
    }
}

} // namespace

std::vector<std::u16string> CvoGraphic::KeyFieldNames() const {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(graphic_->GetType(type.Put()), "the graphic's type cannot be read");
    std::vector<std::u16string> names;
    com::Ptr<cvo::ICvNames> list;
    if (type) Check(type->GetFieldNames(list.Put()), "the type's key fields cannot be read");
    // Stays 0 when the graphic has no type or the type gives no list, so the loop is skipped and
    // the result is empty.
    std::int32_t n = 0;
    if (list) list->Count(&n);
    for (std::int32_t i = 1; i <= n; ++i) {
        com::Ptr<cvo::ICvName> name;
        Check(list->GetItem(i, name.Put()), "a key field cannot be read");
        // A null entry still adds an empty text, which keeps the positions in the result equal to
        // those in the list.
        std::u16string text;
        if (name) name->GetName(&text);
        names.push_back(std::move(text));
    }
    return names;
}

bool IsExistAssociation(cvo::ICvWorkspaceBuilder& builder, cvo::ICvDocumentType& document_type,
                        cvo::ICvGraphicType& graphic_type) {
    com::Ptr<cvo::ICvAssociations> all;
    Check(builder.GetAssociations(nullptr, nullptr, all.Put()), "the associations cannot be read");
    if (!all) return false;
    // Both names are read once, ahead of the loop, since they are compared with every association.
    const std::u16string document_name = NameOf(document_type);
    const std::u16string graphic_name = NameOf(graphic_type);
    std::int32_t count = 0;
    Check(all->Count(&count), "the associations cannot be counted");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvAssociation> a;
        Check(all->GetItem(i, a.Put()), "an association cannot be read");
        com::Ptr<cvo::ICvGraphicType> g;
        com::Ptr<cvo::ICvDocumentType> d;
        Check(a->GetGraphicType(g.Put()), "an association cannot be read");
        Check(a->GetDocumentType(d.Put()), "an association cannot be read");
        // Both names must match within the same association, and case counts. With A bound to
        // "Line" and B bound to "Node", asking for A with "Node" gives false. An association
        // lacking either side is passed over.
        if (g && d && NameOf(*g) == graphic_name && NameOf(*d) == document_name) return true;
    }
    return false;
}

void InitUserData(cvo::ICvGraphics& graphics, std::int32_t graphic_class) {
    com::Ptr<cvo::ICvUserData> mark;
    ForEachOfClass(graphics, graphic_class, [&](cvo::ICvGraphic& g) {
        // Made at the first matching graphic and reused for the rest, so a list with no graphic of
        // the class creates no user data object.
        if (!mark) mark = ValidityMark();
        Check(g.SetUserDataValue(mark.Get(), com::Variant(u"NOT_VALID")),
              "the validity mark cannot be set");
    });
}

void DeleteGraphics(cvo::ICvGraphics& graphics, std::int32_t graphic_class) {
    // Unlike InitUserData, a failure here is reported and does not reach the caller. It also ends
    // the pass: graphics after the failing one keep their display.
    try {
        com::Ptr<cvo::ICvUserData> mark;
        ForEachOfClass(graphics, graphic_class, [&](cvo::ICvGraphic& g) {
            if (!mark) mark = ValidityMark();
            com::Variant value;
            Check(g.GetUserDataValue(mark.Get(), &value), "the validity mark cannot be read");
            // The type is tested before the text is read, because a graphic may hold no value or
            // one of another type. Such graphics, and those given another text since InitUserData,
            // stay displayed.
            if (value.Type() == com::VarType::Bstr && value.Text() == u"NOT_VALID")
                Check(g.Undisplay(-1), "the graphic cannot be taken off its views");
        });
    } catch (const std::exception& e) {
        Report(u"Class SchematicCGM::DeleteGraphics : ", e.what());
    }
}

bool CvoDataSources::Exists(std::u16string_view name) {
    com::Ptr<cvo::ICvDataSource> source;
    Check(workspace_->GetDataSource(name, source.Put()), "the data sources cannot be read");
    // A name that is not found shows as a null pointer after a successful call; a failed call has
    // already thrown above.
    return source != nullptr;
}

std::shared_ptr<data::Connection> CvoDataSources::Connection(std::u16string_view name) {
    com::Ptr<cvo::ICvDataSource> source;
    Check(workspace_->GetDataSource(name, source.Put()), "the data sources cannot be read");
    if (!source) return nullptr;
    com::Ptr<com::IUnknown> object;
    // A source without a connection answers with a failure: it is closed.
    if (com::Failed(source->GetObject(object.Put())) || !object) {
        // The failure is answered here with nullptr, so its error information is taken too and not
        // left for a later call to find.
        com::TakeErrorInfo();
        return nullptr;
    }
    // The query gives null for an object that is not an ICvDataConnection. A nullptr result can
    // therefore mean an absent source, a closed one or one of another kind; Exists tells the first
    // apart.
    com::Ptr<ICvDataConnection> connection = object.As<ICvDataConnection>();
    return connection ? connection->Connection() : nullptr;
}

void CvoDataSources::Add(std::u16string_view name, std::int32_t kind,
                         std::shared_ptr<data::Connection> connection) {
    // This pointer gives up its reference on return. By COM's rules, a workspace that keeps the
    // object holds a reference of its own.
    auto object = com::Make<DataConnection>(std::move(connection));
    Check(workspace_->AddDataSource(object.Get(), kind, name), "the data source was refused");
}

Host CvoHost(com::Ptr<cvo::ICvWorkspace> workspace, DataSources& sources,
             gis::Application* application) {
    Host h;
    h.application = application;
    // Only addresses are stored for the data sources and the application, so both must outlive the
    // Host and its copies. The workspace is different: the two functions below capture its smart
    // pointer by value and keep it alive.
    h.data_sources = &sources;
    h.text = [workspace](std::int32_t message) {
        std::u16string out;
        workspace->LoadString(message, &out);
        return out;
    };
    h.session_open = [workspace] {
        cvo::VariantBool open = 0;
        // COM's true is -1, hence the comparison with 0 and not with 1. A call that fails counts
        // as no open session.
        return !com::Failed(workspace->IsSessionOpen(&open)) && open != 0;
    };
    return h;
}

std::u16string CvoDocument::Name() const {
    std::u16string name;
    Check(document_->GetName(&name), "the document's name cannot be read");
    return name;
}

std::u16string CvoDocument::TypeName() const {
    com::Ptr<cvo::ICvDocumentType> type;
    Check(document_->GetType(type.Put()), "the document's type cannot be read");
    // Stays empty for a document without a type, which is not treated as an error.
    std::u16string name;
    if (type) Check(type->GetName(&name), "the document type's name cannot be read");
    return name;
}

std::int32_t CvoDocument::GraphicCount(std::int32_t graphic_class) const {
    com::Ptr<cvo::ICvGraphics> graphics;
    Check(document_->GetGraphicsByClass(graphic_class, graphics.Put()),
          "the document's graphics cannot be read");
    // Remains 0 when the document gives no collection for the class.
    std::int32_t count = 0;
    if (graphics) Check(graphics->Count(&count), "the document's graphics cannot be counted");
    return count;
}

void CvoDocument::Refresh() {
    Check(document_->Refresh(), "the document cannot be refreshed");
}

std::u16string CvoGraphic::DocumentName() const {
    com::Ptr<cvo::ICvDocument> document;
    Check(graphic_->GetDocument(document.Put()), "the graphic's document cannot be read");
    // The temporary CvoDocument lends its checked name read. A graphic without a document has an
    // empty document name.
    return document ? CvoDocument(document).Name() : std::u16string();
}

std::u16string CvoGraphic::Name() const {
    std::u16string name;
    Check(graphic_->GetName(&name), "the graphic's name cannot be read");
    return name;
}

std::int32_t CvoGraphic::GraphicClass() const {
    std::int32_t cls = 0;
    Check(graphic_->GetGraphicClass(&cls), "the graphic's class cannot be read");
    return cls;
}

std::int32_t CvoGraphic::IncidentLinkCount() const {
    // Asking for the node interface is the test for a node: a graphic that does not offer it, such
    // as a link, has no incident links and gives 0.
    com::Ptr<cvo::ICvNode> node = graphic_.As<cvo::ICvNode>();
    if (!node) return 0;
    com::Ptr<cvo::ICvLinks> links;
    Check(node->GetIncidentLinks(-1, links.Put()), "the node's links cannot be read");
    std::int32_t count = 0;
    if (links) Check(links->Count(&count), "the node's links cannot be counted");
    return count;
}

void CvoGraphic::Unselect() {
    Check(graphic_->Unselect(-1), "the graphic cannot be unselected");
}

} // namespace vesk::spatial::docgen
