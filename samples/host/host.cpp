// A host program: creates a workspace, listens to its events, opens the
// sample session, opens a document or lists the model's types, and closes.
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace vesk;

// A value as text; objects by their Name.
std::string Text(const com::Variant& v) {
    com::Variant text;
    if (auto* object = v.Object()) {
        auto named = com::Ptr<com::IUnknown>(object).As<com::IDispatch>();
        if (named && com::Succeeded(com::CallByName(named.Get(), u"Name", {}, &text)))
            return text::ToUtf8(text.Text());
        return "(object)";
    }
    if (com::Failed(com::ChangeType(v, com::VarType::Bstr, text))) return "?";
    return text::ToUtf8(text.Text());
}

// Prints every event with its arguments; answers no question.
struct Printer final : com::Object<Printer, cvo::ICvWorkspaceEvents> {
    com::HResult Invoke(std::int32_t id, std::span<const com::Variant> args,
                        com::Variant*) override {
        std::string line = text::ToUtf8(cvo::FindWorkspaceEvent(id)->name);
        for (const com::Variant& a : args)
            line += " \"" + Text(a) + "\"";
        std::printf("event: %s\n", line.c_str());
        return com::S_OK;
    }
};

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "session/plant.ini";
    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    std::uint32_t cookie = 0;
    workspace->Advise(com::Make<Printer>(), &cookie);

    workspace->Initialize(text::FromUtf8(std::filesystem::absolute(file).string()));
    workspace->OpenSession(0, 0);
    cvo::VariantBool open = 0;
    workspace->IsSessionOpen(&open);
    std::printf("host: session open %s\n", open ? "yes" : "no");
    if (!open) return 1;

    com::Ptr<cvo::ICvDocumentTypes> types;
    workspace->GetDocumentTypes(&types);
    std::int32_t count = 0;
    types->Count(&count);
    std::printf("host: %d document types\n", count);
    com::Ptr<cvo::ICvGraphicTypes> graphicTypes;
    workspace->GetGraphicTypes(&graphicTypes);
    graphicTypes->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvGraphicType* type = nullptr;
        graphicTypes->GetItem(i, &type);
        std::printf("host: graphic type %s\n", Text(com::Variant::Dispatch(type)).c_str());
        type->Release();
    }
    workspace->PutSaveMode(1); // close without asking
    workspace->CloseSession();
    workspace->Terminate();
    workspace->Unadvise(cookie);
    return 0;
}
