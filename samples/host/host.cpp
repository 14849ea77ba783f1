// A host program: creates a workspace, listens to its events, opens a
// session, lists the model's types, opens a document when one is named and
// counts what it holds, and closes.
#include "cvo/library.h"
#include "cvo/types.h"
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

using namespace vesk;

// The object model speaks UTF-16; the host's files and terminal UTF-8. The standard
// library's path converts between the two.
std::string ToUtf8(std::u16string_view text) {
    return std::filesystem::path(text).string();
}
std::u16string FromUtf8(std::string_view text) {
    return std::filesystem::path(text).u16string();
}

// A value as text; objects by their Name.
std::string Text(const com::Variant& v) {
    com::Variant text;
    if (auto* object = v.Object()) {
        if (auto type = com::Ptr<com::IUnknown>(object).As<cvo::ICvElementType>()) {
            std::u16string name;
            type->GetName(&name);
            return ToUtf8(name);
        }
        auto named = com::Ptr<com::IUnknown>(object).As<com::IDispatch>();
        if (named && com::Succeeded(com::CallByName(named.Get(), u"Name", {}, &text)))
            return ToUtf8(text.Text());
        return "(object)";
    }
    if (v.Type() == com::VarType::Dispatch || v.Type() == com::VarType::Unknown ||
        v.Type() == com::VarType::Null)
        return "(no object)";
    if (com::Failed(com::ChangeType(v, com::VarType::Bstr, text))) return "?";
    return ToUtf8(text.Text());
}

// Prints every event with its arguments; answers no question.
struct Printer final : com::Object<Printer, cvo::ICvWorkspaceEvents> {
    com::HResult Invoke(std::int32_t id, std::span<const com::Variant> args,
                        com::Variant*) override {
        std::string line = ToUtf8(cvo::FindWorkspaceEvent(id)->name);
        for (const com::Variant& a : args)
            line += " \"" + Text(a) + "\"";
        std::printf("event: %s\n", line.c_str());
        return com::S_OK;
    }
};

// The engine objects of one kind in the document's net.
int CountInNet(const std::u16string& netName, int type) {
    void* net = FGetObjectByName(F_NET_TYPE, netName.c_str());
    if (net == nullptr) return 0;
    FObjectList* list = FGetObjectsInNetByType(net, type);
    const int count = list != nullptr ? list->count : 0;
    FDeleteList(list);
    return count;
}

// Opens the document of that type and name through the workspace and prints
// what its net holds; false when it did not open.
bool OpenAndCount(cvo::ICvWorkspace& workspace, const std::u16string& typeName,
                  const std::u16string& name) {
    com::Ptr<cvo::ICvDocumentType> type;
    workspace.GetDocumentType(typeName, type.Put());
    if (!type) return false;
    com::Ptr<cvo::ICvDocument> document;
    workspace.OpenDocument(type.Get(), name, 0, document.Put());
    const std::u16string net = typeName + u"::#::" + name;
    if (FGetObjectByName(F_NET_TYPE, net.c_str()) == nullptr) return false;
    std::printf("host: document %s opened: %d nodes, %d links\n", ToUtf8(net).c_str(),
                CountInNet(net, F_NODE_TYPE), CountInNet(net, F_LINK_TYPE));
    return true;
}

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "session/plant.ini";
    // The library starts when it is loaded; asking for it here also keeps the
    // linker from leaving out a library whose classes are only reached by name.
    if (const com::HResult hr = cvo::Start(); com::Failed(hr)) {
        std::fprintf(stderr, "host: the object model did not start (%08x)\n",
                     static_cast<unsigned>(hr));
        return 1;
    }
    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    if (!workspace) return 1;
    std::uint32_t cookie = 0;
    workspace->Advise(com::Make<Printer>(), &cookie);

    workspace->Initialize(FromUtf8(std::filesystem::absolute(file).string()));
    workspace->OpenSession(0, 0);
    cvo::VariantBool open = 0;
    workspace->IsSessionOpen(&open);
    std::printf("host: session open %s\n", open ? "yes" : "no");
    if (!open) return 1;

    com::Ptr<cvo::ICvDocumentTypes> types;
    workspace->GetDocumentTypes(types.Put());
    std::int32_t count = 0;
    types->Count(&count);
    std::printf("host: %d document types\n", count);
    com::Ptr<cvo::ICvGraphicTypes> graphicTypes;
    workspace->GetGraphicTypes(graphicTypes.Put());
    graphicTypes->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvGraphicType* type = nullptr;
        graphicTypes->GetItem(i, &type);
        std::printf("host: graphic type %s\n", Text(com::Variant::Dispatch(type)).c_str());
        type->Release();
    }
    if (argc > 3 && !OpenAndCount(*workspace, FromUtf8(argv[2]), FromUtf8(argv[3]))) {
        std::printf("host: document %s %s not opened\n", argv[2], argv[3]);
        return 1;
    }
    workspace->PutSaveMode(1); // close without asking
    workspace->CloseSession();
    workspace->Terminate();
    workspace->Unadvise(cookie);
    return 0;
}
