/*
 * Implements the automation object that stands for a document, holding only its type object and
 * its name. Calls that need the open document look it up again each time, so this object can exist
 * before the document is opened and after it is closed. Opening, saving, closing and similar
 * actions run session commands addressed by type and name. Creations and searches of graphics are
 * passed to the functions of document_graphics. View objects come from a hook shared by all
 * documents, and the class is registered so that hosts can create an empty document.
 */
#include "document_object.h"

#include "automation/layers.h"
#include "automation/objects.h"
#include "commands/command_registry.h"
#include "commands/documents/open_documents.h"
#include "cvo/errors.h"
#include "document_commands.h"
#include "document_graphics.h"
#include "documents/archive.h"
#include "documents/document.h"
#include "documents/engine_access.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

#include <new>

namespace vesk::cvo {
namespace {

using documents::Document;
namespace commands = objectmodel::commands;

constexpr std::int32_t kObjectDocumentTypeNotFound = 1228;
constexpr std::int32_t kAttributeNotFound = 1231;
constexpr std::int32_t kObjectDocumentNotFound = 1238;
constexpr std::int32_t kFailLoadDocument = 1303;

// The static inside the function is built at the first call, so hooks can be set during start-up
// whatever the order of initialisation. There is one set for the whole process.
DocumentObjectHooks& Hooks() {
    static DocumentObjectHooks hooks;
    return hooks;
}

// A mode outside 0 to 2 gives an empty text, not an error; RestoreInitialPosition passes that on
// as an empty half of its parameter.
std::u16string_view ModeName(std::int32_t mode) {
    switch (mode) {
    case 0:
        return u"cvDB";
    case 1:
        return u"cvCenter";
    case 2:
        return u"cvNothing";
    default:
        return u"";
    }
}

// The type may be null, as in an object from NewEmptyDocument, so the members test it before use.
// The document itself is never held, so closing it leaves no dangling pointer here.
class CvDocument final
    : public com::DispatchObject<CvDocument, ICvDocument, com::SupportsErrorInfoFor<ICvDocument>,
                                 com::IDispatch> {
  public:
    CvDocument(com::Ptr<ICvDocumentType> type, std::u16string name)
        : type_(std::move(type)), name_(std::move(name)) {}

    // What hosts read by name: the workspace reads documents this way.
    static const com::DispatchTable<CvDocument>& Table() {
        // Built once at the first call and shared by all document objects; the entries bind
        // members, not a particular object.
        static const com::DispatchTable<CvDocument> table = {
            {u"Name", nullptr, com::Bind<&CvDocument::NameValue>},
            {u"Type", nullptr, com::Bind<&CvDocument::TypeValue>},
        };
        return table;
    }
    std::u16string NameValue() const { return name_; }
    // Without a type the host reads Null, not a Dispatch variant around a null pointer.
    com::Variant TypeValue() const {
        return type_ ? com::Variant::Dispatch(com::Ptr<com::IUnknown>(type_.Get()))
                     : com::Variant::Null();
    }

    // Detaching a copy gives the caller a reference of its own while type_ keeps its own. Without
    // a type the result is null and still a success.
    com::HResult GetType(ICvDocumentType** out) override {
        if (!out) return com::E_POINTER;
        *out = com::Ptr<ICvDocumentType>(type_).Detach();
        return com::S_OK;
    }
    com::HResult GetName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }

    // No lookup comes first, as the document need not be open yet. An empty failure text means
    // success; otherwise the text goes into the error as its detail, under 1303.
    com::HResult Open() override {
        commands::OpenDocumentCommand command(true);
        command.ExecuteEvent(commands::kMetaTypeDocument, TypeName(), name_, u"");
        // A document that could not read its data is not open: the data source says why.
        if (!command.Failure().empty())
            return ReportErrorDetail(kCvDocumentClass, kFailLoadDocument, command.Failure());
        return com::S_OK;
    }
    com::HResult Save() override { return RunOnDocument<commands::SaveDocumentCommand>(); }
    com::HResult Close() override { return RunOnDocument<commands::CloseDocumentCommand>(); }
    com::HResult NewView() override { return RunOnDocument<commands::NewViewCommand>(); }
    // A refresh that could not read the data changed nothing and says so.
    com::HResult Refresh() override {
        // Written out instead of using RunOnDocument because the command must outlive its run to
        // be asked whether it failed.
        commands::RefreshDocumentCommand command;
        command.Initialize(u"");
        command.ExecuteEvent(commands::kMetaTypeDocument, TypeName(), name_, u"");
        return command.Failed() ? DocumentFailure(kFailLoadDocument) : com::S_OK;
    }

    // The value -1 stands for all classes; the null test of out is left to the member called.
    com::HResult GetGraphics(ICvGraphics** out) override { return GetGraphicsByClass(-1, out); }
    com::HResult GetViews(ICvViews** out) override {
        if (!out) return com::E_POINTER;
        Document* document = Find();
        // An open document without a net is reported like one that is not open, with 1238.
        if (document == nullptr || document->Net() == nullptr)
            return DocumentFailure(kObjectDocumentNotFound);
        auto list = com::Make<com::Collection<ICvViews>>();
        for (void* space : documents::TakeList(FGetSpacesAssociatedWithNet(document->Net()))) {
            FEventParameter name{};
            // The kind starts at -1, so a call that leaves it untouched cannot pass the test for
            // 3, the kind whose text is read. Spaces without a readable name are skipped.
            name.kind = -1;
            if (!FGetSpaceAttribute(space, FObjectName, &name) || name.kind != 3 || !name.text)
                continue;
            // With no hook installed the list stays empty and the call still succeeds.
            if (!Hooks().view) continue;
            const std::u16string viewName(reinterpret_cast<const char16_t*>(name.text));
            if (com::Ptr<ICvView> view = Hooks().view(this, viewName)) list->Add(view.Get());
        }
        return HandOut<ICvViews>(list, out);
    }
    com::HResult GetGraphicsByType(ICvGraphicType* type, ICvGraphics** out) override {
        if (!out) return com::E_POINTER;
        return GraphicsByType(TypeName(), name_, type, out);
    }
    com::HResult GetGraphicsByClass(std::int32_t graphicClass, ICvGraphics** out) override {
        if (!out) return com::E_POINTER;
        return GraphicsByClass(TypeName(), name_, graphicClass, out);
    }
    // The two nodes alone lead to the links; the type and name of this document play no part in
    // the search.
    com::HResult GetLinksBetweenNodes(ICvNode* node1, ICvNode* node2, std::int32_t orientation,
                                      std::int32_t, std::int32_t, ICvLinks** out) override {
        if (!out) return com::E_POINTER;
        return LinksBetweenNodes(node1, node2, orientation, out);
    }

    com::HResult CreateNode(ICvGraphicType* type, std::u16string_view name, double x, double y,
                            VariantBool visualize, ICvNode** out) override {
        // The class, the interface name and the type of out belong together: Create casts the
        // result by the last of them.
        CreateRequest r = Request(schema::kGraphicNode, type, name, visualize, "ICvNode");
        r.x = x, r.y = y;
        return Create(r, out);
    }
    com::HResult CreateLink(ICvGraphicType* type, std::u16string_view name, ICvNode* fromNode,
                            ICvNode* toNode, std::int32_t fromPort, std::int32_t toPort,
                            VariantBool visualize, ICvLink** out) override {
        // The nodes may be null: an end that is not loaded passes the checks for a link, though
        // not for a sub-link.
        CreateRequest r = Request(schema::kGraphicLink, type, name, visualize, "ICvLink");
        r.fromNode = fromNode, r.toNode = toNode, r.fromPort = fromPort, r.toPort = toPort;
        return Create(r, out);
    }
    com::HResult CreateSubLink(ICvGraphicType* type, std::u16string_view name,
                               ICvLink* referenceLink, ICvNode* fromNode, ICvNode* toNode,
                               std::int32_t fromPort, std::int32_t toPort, VariantBool visualize,
                               ICvSubLink** out) override {
        // The reference link is the one that carries the sub-link, and both nodes must be loaded,
        // or the creation ends in 1320 or 1252.
        CreateRequest r = Request(schema::kGraphicSubLink, type, name, visualize, "ICvSubLink");
        r.referenceLink = referenceLink, r.fromNode = fromNode, r.toNode = toNode;
        r.fromPort = fromPort, r.toPort = toPort;
        return Create(r, out);
    }
    com::HResult CreateDrawing(ICvGraphicType* type, std::u16string_view name, double x, double y,
                               VariantBool visualize, ICvDrawing** out) override {
        CreateRequest r = Request(schema::kGraphicDrawing, type, name, visualize, "ICvDrawing");
        r.x = x, r.y = y;
        return Create(r, out);
    }
    com::HResult CreateNodeOnLink(ICvGraphicType* type, std::u16string_view name,
                                  ICvLink* referenceLink, std::int32_t mode, double position,
                                  VariantBool visualize, ICvNodeOnLink** out) override {
        CreateRequest r =
            Request(schema::kGraphicNodeOnLink, type, name, visualize, "ICvNodeOnLink");
        // The mode is given to the object before it is built, the position is applied afterwards,
        // and there are no coordinates.
        r.referenceLink = referenceLink, r.positionMode = mode, r.position = position;
        return Create(r, out);
    }

    com::HResult SetModified(VariantBool modified) override {
        // A document that is not open is passed over without an error, unlike in IsModified. Any
        // value other than 0 counts as true, so both 1 and -1 set the flag.
        if (Document* document = Find()) document->SetModified(modified != 0);
        return com::S_OK;
    }
    com::HResult Redraw(std::int32_t mode) override {
        Document* document = Find();
        if (document == nullptr || document->Net() == nullptr)
            return DocumentFailure(kObjectDocumentNotFound);
        // The mode of the caller goes to the engine unchanged, whereas the redraw after a creation
        // passes 0.
        for (void* space : documents::TakeList(FGetSpacesAssociatedWithNet(document->Net())))
            FDisplayNet(nullptr, space, FDisplayMode, mode, 0);
        return com::S_OK;
    }
    com::HResult IsArchiveExist(VariantBool* out) override {
        if (!out) return com::E_POINTER;
        // The answer is written only when the document is found; on an error out keeps what it
        // held. True is written as kVariantTrue.
        return OnDocument([&](Document& document) {
            *out = documents::ArchiveExists(document) ? com::kVariantTrue : 0;
        });
    }
    com::HResult DeleteArchive() override {
        return OnDocument([](Document& document) { documents::DeleteArchives(document); });
    }
    com::HResult IsModified(VariantBool* out) override {
        if (!out) return com::E_POINTER;
        return OnDocument(
            [&](Document& document) { *out = document.IsModified() ? com::kVariantTrue : 0; });
    }
    // The parameters arrive in the reverse of the order the command reads. With modeIfNotSet = 2
    // and modeIfSet = 1 the text becomes "cvCenter#cvNothing".
    com::HResult RestoreInitialPosition(std::int32_t modeIfNotSet,
                                        std::int32_t modeIfSet) override {
        Document* document = Find();
        // With no open document or no space there is nothing to move, which counts as success.
        if (document == nullptr || document->FirstSpace() == nullptr) return com::S_OK;
        // The command reads the mode of objects with a recorded position first.
        const std::u16string text =
            std::u16string(ModeName(modeIfSet)) + u"#" + std::u16string(ModeName(modeIfNotSet));
        const commands::CreatedCommand made =
            commands::CreateCommand(u"CVGCommandInitialPosition", text);
        // If the command cannot be created the call also ends quietly with success.
        if (made.status != commands::CreateStatus::Created) return com::S_OK;
        // This command is addressed by the name of the first space, where the other commands here
        // get the name of the document.
        const std::u16string view = SpaceNameOf(document->FirstSpace());
        made.command->ExecuteEvent(commands::kMetaTypeDocument, TypeName(), view, u"");
        return com::S_OK;
    }
    com::HResult GetNode(std::u16string_view name, ICvNode** out) override {
        return ByName(F_NODE_TYPE, name, out);
    }
    com::HResult GetLink(std::u16string_view name, ICvLink** out) override {
        return ByName(F_LINK_TYPE, name, out);
    }
    com::HResult GetDrawing(std::u16string_view name, ICvDrawing** out) override {
        return ByName(F_DRAWING_TYPE, name, out);
    }
    com::HResult RefreshLegend(std::int32_t displayMode) override {
        return OnDocument([&](Document& document) {
            // A missing net means there is no legend to refresh and is a success, while Redraw
            // reports 1238 for it.
            if (document.Net() == nullptr) return;
            // A hidden legend is left alone: displaying it would make it appear.
            for (void* space : documents::TakeList(FGetSpacesAssociatedWithNet(document.Net())))
                if (FIsLegendVisible(space)) FDisplayLegend(space, displayMode);
        });
    }
    // The errors come in the order 1228 for the type, 1238 for the document and 1231 for the
    // attribute.
    com::HResult GetAttributeValue(std::u16string_view attribute, std::u16string* out) override {
        if (!out) return com::E_POINTER;
        Document* document = nullptr;
        if (const com::HResult hr = Lookup(kObjectDocumentNotFound, &document); com::Failed(hr))
            return hr;
        std::optional<std::u16string> value = document->DocumentAttribute(attribute);
        // Only an absent value is an error; an attribute holding an empty text is returned as
        // such.
        if (!value) return DocumentFailure(kAttributeNotFound);
        *out = std::move(*value);
        return com::S_OK;
    }
    com::HResult GetSaveMode(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        return OnDocument([&](Document& document) { *out = document.SaveMode(); });
    }
    com::HResult PutSaveMode(std::int32_t mode) override {
        return OnDocument([&](Document& document) { document.SetSaveMode(mode); });
    }
    com::HResult GetGraphicsByUserData(ICvUserDatas* names, ICvValues* values, ICvGraphicType* type,
                                       ICvGraphics** out) override {
        if (!out) return com::E_POINTER;
        // A null type is allowed and widens the search to the types associated with the document
        // type.
        return GraphicsByUserData(TypeName(), name_, names, values, type, out);
    }

  private:
    // Asks the type object at each call and keeps no copy; without a type the name is empty.
    std::u16string TypeName() const {
        std::u16string name;
        if (type_) type_->GetName(&name);
        return name;
    }
    // The pointer is valid only while the document stays open, so callers use it within one call
    // and do not store it.
    Document* Find() const { return commands::FindOpenDocument(TypeName(), name_); }
    // The type first (1228), then the document (the given number).
    com::HResult Lookup(std::int32_t documentError, Document** out) const {
        // Having no model is reported as an unknown type, so 1228 covers both cases.
        schema::Model* model = CurrentModel();
        if (model == nullptr || model->FindDocumentType(TypeName()) == nullptr)
            return DocumentFailure(kObjectDocumentTypeNotFound);
        *out = Find();
        return *out ? com::S_OK : DocumentFailure(documentError);
    }

    // Runs use on the open document, or reports why there is none.
    template <typename Use> com::HResult OnDocument(Use use) const {
        Document* document = nullptr;
        if (const com::HResult hr = Lookup(kObjectDocumentNotFound, &document); com::Failed(hr))
            return hr;
        // The callable runs before this returns and is not kept, which is why callers may capture
        // their out pointer by reference.
        use(*document);
        return com::S_OK;
    }
    // Returns S_OK whatever the command did, as its outcome is not read. An action that has to
    // report failure needs its own code, as in Open and Refresh.
    template <typename Command> com::HResult RunOnDocument() {
        Command command;
        command.Initialize(u"");
        command.ExecuteEvent(commands::kMetaTypeDocument, TypeName(), name_, u"");
        return com::S_OK;
    }

    // The request borrows the type pointer and the name view, so it must not outlive the call that
    // fills it. Members not set here keep their defaults, such as position mode 2084.
    static CreateRequest Request(std::int32_t cls, ICvGraphicType* type, std::u16string_view name,
                                 VariantBool visualize, const char* result) {
        CreateRequest r;
        r.graphicClass = cls;
        r.type = type;
        r.name = name;
        r.visualize = visualize != 0;
        r.resultInterface = result;
        return r;
    }
    // The result passes through a void pointer, so the cast is right only if resultInterface names
    // exactly I: "ICvNode" with an ICvNode**. On failure out becomes null, because CreateGraphic
    // leaves made empty.
    template <typename I> com::HResult Create(const CreateRequest& r, I** out) {
        if (!out) return com::E_POINTER;
        void* made = nullptr;
        const com::HResult hr = CreateGraphic(TypeName(), name_, r, &made);
        *out = static_cast<I*>(made);
        return hr;
    }
    template <typename I> com::HResult ByName(int engineType, std::u16string_view name, I** out) {
        if (!out) return com::E_POINTER;
        void* found = nullptr;
        const com::HResult hr = GraphicByName(TypeName(), name_, engineType, name, &found);
        *out = static_cast<I*>(found);
        return hr;
    }
    // A name that cannot be read comes back empty; GetViews skips such a space instead.
    static std::u16string SpaceNameOf(void* space) {
        FEventParameter name{};
        name.kind = -1;
        if (!FGetSpaceAttribute(space, FObjectName, &name) || name.kind != 3 || !name.text)
            return {};
        return std::u16string(reinterpret_cast<const char16_t*>(name.text));
    }

    com::Ptr<ICvDocumentType> type_;
    std::u16string name_;
};

} // namespace

// The earlier hooks are moved out before the new ones take their place and are returned, so that a
// caller can put them back later.
DocumentObjectHooks SetDocumentObjectHooks(DocumentObjectHooks hooks) {
    DocumentObjectHooks previous = std::move(Hooks());
    Hooks() = std::move(hooks);
    return previous;
}

// This refers to the live hooks, not to a copy: a later SetDocumentObjectHooks shows through the
// same reference.
const DocumentObjectHooks& GetDocumentObjectHooks() {
    return Hooks();
}

com::Ptr<ICvDocument> NewDocumentObject(std::u16string_view typeName, std::u16string_view name) {
    return NewDocumentObject(NewDocumentTypeObject(std::u16string(typeName)), name);
}

// The name is copied into the object, so the view need only last for this call. Neither the
// session nor the list of open documents is consulted.
com::Ptr<ICvDocument> NewDocumentObject(com::Ptr<ICvDocumentType> type, std::u16string_view name) {
    return com::Make<CvDocument>(std::move(type), std::u16string(name));
}

// If memory runs out this returns null instead of throwing. The cast goes through ICvDocument
// because the class has several interface bases, and this one must supply the IUnknown.
com::IUnknown* NewEmptyDocument() {
    return static_cast<ICvDocument*>(new (std::nothrow) CvDocument(nullptr, u""));
}

com::HResult RegisterDocumentClass() {
    // One name carries a version and the other does not; both lead to the same class identifier
    // and the same factory function.
    return com::RegisterClass(
        {kCvDocumentClass, u"CVO.CvDocument.2.2", u"CVO.CvDocument", NewEmptyDocument});
}

// Takes the identifier used in RegisterDocumentClass, so the two must change together.
void UnregisterDocumentClass() {
    com::UnregisterClass(kCvDocumentClass);
}

} // namespace vesk::cvo
