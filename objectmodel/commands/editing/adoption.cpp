/*
 * Turns an engine object that a creating tool has finished into a graphic object, or deletes it.
 * The current net gives the document, the current digit type gives the graphic type through the
 * document type's associations, and the host's naming hook gives the name. Adoption then ties the
 * engine object, the graphic object and the document together. Whichever step fails, the engine
 * object is deleted.
 */
#include "commands/editing/adoption.h"

#include "commands/command_hooks.h"
#include "commands/editing/digit_commands.h"
#include "commands/editing/editing_hooks.h"
#include "commands/engine_view.h"
#include "commands/interactor.h"
#include "documents/document.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"
#include "vesk/vesk.h"

#include <array>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kDigitLink = 10;
constexpr int kDigitDrawing = 11;
constexpr int kXPosition = 1168;
constexpr int kYPosition = 1169;

enum class Kind { Node, Link, Drawing };

void DeleteEngineObject(Kind kind, void* object) {
    switch (kind) {
    case Kind::Node:
        FDeleteNode(object);
        break;
    case Kind::Link:
        FDeleteLink(object);
        break;
    case Kind::Drawing:
        FDeleteDrawing(object);
        break;
    }
}

void Redisplay(void* net) {
    FDisplayNet(net, nullptr, 0);
}

// The kind is primed with -1, so an attribute the engine leaves unset reads as 0.0. An integer
// value (kind 1) is widened, so 3 gives 3.0.
double Real(void* object, int code) {
    FEventParameter v{};
    v.kind = -1;
    FGetObjectAttribute(object, code, &v);
    return v.kind == 2 ? v.real : v.kind == 1 ? v.integer : 0.0;
}

int Integer(void* object, int code) {
    FEventParameter v{};
    v.kind = -1;
    FGetObjectAttribute(object, code, &v);
    return v.kind == 1 ? v.integer : 0;
}

// Where an adoption goes: the document of the current net and the graphic type its objects
// take.
struct Destination {
    documents::Document* document = nullptr;
    schema::GraphicType* type = nullptr;
};

// Starts from the engine's current net, not from the context key: the net's name is split into the
// document type and name, which are then looked up. A document in the table that is not open gives
// null.
documents::Document* CurrentDocument(const schema::Model& model) {
    void* net = FGetCurrentNet();
    if (!net) return nullptr;
    const std::optional<DocumentRef> ref = DocumentOfNet(ObjectName(net));
    if (!ref) return nullptr;
    schema::ObjectType* type = model.FindDocumentType(ref->typeName);
    if (!type) return nullptr;
    documents::Document* document = documents::DocumentTable::Instance().Find(*type, ref->name);
    return document && document->IsOpen() ? document : nullptr;
}

// The first association of the document's type whose graphic type is the digit type or
// derives from it and shares its engine group.
schema::GraphicType* AssociatedType(const schema::Model& model, documents::Document& document) {
    // The type wanted is the one the last digitising command stored; with none stored or an
    // unknown name, nothing can be adopted. The group comparison matches the group that command
    // gave the creating tool.
    schema::GraphicType* digit = model.FindGraphicType(CurrentDigitType());
    if (!digit) return nullptr;
    void* group = schema::FindGroup(*digit, false);
    for (const schema::Association& a : model.CollectAssociations(nullptr, &document.Type()))
        if (a.graphicType->IsKindOf(digit) && schema::FindGroup(*a.graphicType, false) == group)
            return a.graphicType;
    return nullptr;
}

// Names the engine object and makes it the graphic object of that name; false when it cannot.
bool Adopt(const Destination& to, void* object, const std::u16string& name) {
    documents::GraphicTable& table = documents::GraphicTable::Instance();
    // A name the type already holds would take the existing object's engine object away.
    if (const documents::GraphicObject* existing = table.Find(*to.type, name))
        if (existing->EngineObject()) return false;
    // The name and the mark go onto the engine object before CreateOrUpdate runs. Its success
    // counts only if the graphic object then holds this very engine object and not another one.
    const std::u16string key(documents::kDigitizedKey);
    FSetObjectAttribute(object, FObjectName, name.c_str());
    FSetUserData(object, key.c_str(), 1, 1);
    documents::GraphicObject* graphic = table.GetOrCreate(*to.type, name);
    bool adopted = false;
    if (graphic) {
        graphic->AttachTo(*to.document);
        adopted = graphic->CreateOrUpdate(true) && graphic->EngineObject() == object;
        // A graphic object left without an engine object is taken out of the table again, so a
        // failed adoption leaves no empty entry under the name. One that holds some engine object
        // stays.
        if (!adopted && !graphic->EngineObject()) table.Remove(*graphic);
    }
    // The mark is only needed during the adoption. On failure it is left on, since the caller
    // deletes the engine object with it.
    if (adopted) FDeleteUserData(object, key.c_str());
    return adopted;
}

// Finds the destination, asks the host for a name and adopts. Each way out other than a successful
// Adopt deletes the engine object.
void AdoptObject(Kind kind, void* object) {
    schema::Model* model = Editing().model();
    documents::Document* document = model ? CurrentDocument(*model) : nullptr;
    if (!document) return DeleteEngineObject(kind, object);
    const Destination to{document, AssociatedType(*model, *document)};
    if (!to.type) {
        DeleteEngineObject(kind, object);
        return Redisplay(FGetCurrentNet());
    }
    const std::u16string& typeName = to.type->Name();
    const std::u16string& documentType = document->Type().Name();
    std::u16string name;
    if (kind == Kind::Link) {
        void* origin = nullptr;
        void* extremity = nullptr;
        FGetNodesConnectedToLink(object, &origin, &extremity);
        // The link's points go to the host as one flat run x1, y1, x2, y2 and so on, in the
        // coordinates of the document's first space. The engine counts points from 1, so a link
        // with 3 points is read at 1, 2 and 3 and gives 6 numbers.
        std::vector<double> points;
        const int count = FGetNumberOfLinkPoints(object);
        for (int i = 1; i <= count; ++i) {
            std::array<double, 2> xy{};
            FGetLinkPointXY(document->FirstSpace(), object, i, xy.data());
            points.insert(points.end(), xy.begin(), xy.end());
        }
        name = Editing().nameOfDigitLink(typeName, documentType, document->Name(), origin,
                                         extremity, Integer(object, FOriginPortNumber),
                                         Integer(object, FExtremityPortNumber), points);
    } else {
        // Nodes and drawings are named from the same arguments, the position included, so only the
        // hook differs. The reference avoids copying the function object.
        const auto& ask =
            kind == Kind::Node ? Editing().nameOfDigitNode : Editing().nameOfDigitDrawing;
        name = ask(typeName, documentType, document->Name(), Real(object, kXPosition),
                   Real(object, kYPosition));
    }
    // An empty name means the host declined, and Adopt is then not tried. A refused name, such as
    // one whose object already has an engine object, ends in the same deletion.
    if (!name.empty() && Adopt(to, object, name)) return;
    DeleteEngineObject(kind, object);
    Redisplay(nullptr);
}

} // namespace

// The engine object may be deleted by the time this returns, so a caller must not go on using the
// pointer without checking. In a mode that is not a creating one the object is left untouched.
void CompleteDigitising(int mode, void* engineObject) {
    if (!engineObject) return;
    if (mode == kDigitNode)
        AdoptObject(Kind::Node, engineObject);
    else if (mode == kDigitLink || mode == kDigitConnectedLink)
        AdoptObject(Kind::Link, engineObject);
    else if (mode == kDigitDrawing)
        AdoptObject(Kind::Drawing, engineObject);
}

} // namespace vesk::objectmodel::commands
