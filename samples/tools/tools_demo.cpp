// A host of the tool components: opens the sample session through the workspace, runs a
// command by its text through the commands wrapper and reads its checked state back, lays
// the network out through the algorithm object, and prints the view with the title block of
// a configuration file. Everything is reached through the closed registry by name.
#include "cvo/library.h"
#include "cvo/types.h"
#include "cvo/workspace.h"
#include "library/tool_classes.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "sql_script.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace vesk;
namespace fs = std::filesystem;

namespace {

// Calls a member by name. A failure is printed and the demo goes on with the result as it stands,
// so callers must cope with one that holds no value.
com::Variant Call(com::IDispatch* object, std::u16string_view member,
                  std::initializer_list<com::Variant> args = {}) {
    com::Variant result;
    const std::vector<com::Variant> list(args);
    if (com::Failed(com::CallByName(object, member, list, &result))) {
        // Taken straight after the failed call, so the text belongs to it and not to a later one.
        const auto info = com::TakeErrorInfo();
        std::printf("tools: %s failed: %s\n", text::ToUtf8(member).c_str(),
                    info ? text::ToUtf8(info->description).c_str() : "");
    }
    return result;
}

// Any other type counts as false, even a number that is not zero, so a failed Call does not read
// as yes.
bool IsTrue(const com::Variant& v) {
    return v.Type() == com::VarType::Bool && v.IntegerValue() != 0;
}

com::Variant Object(com::Ptr<com::IUnknown> object) {
    return com::Variant::Dispatch(std::move(object));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vesk_tools_demo SESSION.ini TITLEBLOCKS.txt\n");
        return 2;
    }
    // Made absolute so that the parent folder is never empty: for a bare "demo.ini" parent_path
    // would give nothing to find plant.db and plant.sql by.
    const fs::path session = fs::absolute(argv[1]);
    const fs::path config = fs::absolute(argv[2]);
    const fs::path database = session.parent_path() / "plant.db";
    // The database is built only when it is missing. An existing one is used as it is, so a change
    // to plant.sql shows only after plant.db has been deleted.
    if (!fs::exists(database)) {
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + database.string(), options);
        samples::RunSqlScript(*db, session.parent_path() / "plant.sql");
    }
    // Has to come before the first com::Create, which finds the classes by their registered names.
    if (com::Failed(cvo::Start()) || com::Failed(tools::RegisterToolClasses())) return 1;

    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    if (!workspace) return 1;
    workspace->Initialize(text::FromUtf8(session.string()));
    workspace->OpenSession(0, 0);
    // Starts as no, and the session's state is asked for instead of being taken from the result of
    // OpenSession.
    cvo::VariantBool open = 0;
    workspace->IsSessionOpen(&open);
    std::printf("tools: session open %s\n", open ? "yes" : "no");
    if (!open) return 1;
    com::Ptr<cvo::ICvDocumentType> type;
    workspace->GetDocumentType(u"Network", type.Put());
    com::Ptr<cvo::ICvDocument> document;
    if (type) workspace->OpenDocument(type.Get(), u"North", -1, document.Put());
    com::Ptr<cvo::ICvView> view;
    workspace->GetActiveView(view.Put());
    std::printf("tools: document North %s\n", view ? "shown" : "not shown");
    if (!view) return 1;

    // Commands by text, as the designer's menus run them.
    auto wrapper = com::Create<com::IDispatch>(u"CvToolsComp.CvCommandsWrapper");
    auto algo = com::Create<com::IDispatch>(u"CvToolsComp.CvAlgo");
    if (!wrapper || !algo) return 1;
    // The wrapper needs both the workspace and the algorithm object before the commands below; the
    // algorithm object gets its workspace first.
    Call(wrapper.Get(), u"CvWorkspace", {Object(workspace)});
    Call(algo.Get(), u"Workspace", {Object(workspace)});
    Call(wrapper.Get(), u"CvAlgo", {Object(algo)});
    const char16_t* zoom = u"CVGCommandSetZoomInMode";
    // Asked before and after the command runs, so the output shows whether the checked state
    // follows it.
    std::printf("tools: %s checked before %s\n", text::ToUtf8(zoom).c_str(),
                IsTrue(Call(wrapper.Get(), u"IsCommandChecked", {com::Variant(zoom)})) ? "yes"
                                                                                       : "no");
    Call(wrapper.Get(), u"ExecuteCommand", {com::Variant(zoom)});
    std::printf("tools: %s checked after %s\n", text::ToUtf8(zoom).c_str(),
                IsTrue(Call(wrapper.Get(), u"IsCommandChecked", {com::Variant(zoom)})) ? "yes"
                                                                                       : "no");
    std::printf(
        "tools: tool tip of AlgoHierarchical \"%s\"\n",
        text::ToUtf8(
            Call(wrapper.Get(), u"GetCommandToolTip", {com::Variant(u"AlgoHierarchical")}).Text())
            .c_str());
    Call(wrapper.Get(), u"ExecuteCommand", {com::Variant(u"AlgoHierarchical")});
    Call(wrapper.Get(), u"ExecuteCommand", {com::Variant(u"CVGCommandFitAll")});
    // Goes past Call on purpose: this command is expected to fail, and the error's description is
    // the result wanted, not a printed failure. Without error info the text is empty.
    const com::Variant unknown = [&] {
        com::Variant result;
        const com::Variant arg(u"AlgoFoo");
        com::CallByName(wrapper.Get(), u"IsCommandEnabled", {&arg, 1}, &result);
        return com::Variant(com::TakeErrorInfo().value_or(com::ErrorInfo{}).description);
    }();
    std::printf("tools: AlgoFoo: %s\n", text::ToUtf8(unknown.Text()).c_str());

    // The view printed with the title block of the configuration file.
    auto print = com::Create<com::IDispatch>(u"CvToolsComp.CvPrint");
    Call(print.Get(), u"Initialize", {Object(workspace)});
    const bool read =
        IsTrue(Call(print.Get(), u"ReadConfig", {com::Variant(text::FromUtf8(config.string()))}));
    std::printf("tools: title blocks read %s\n", read ? "yes" : "no");
    // The host puts the block in the bottom right corner at half the view's width.
    const com::Variant blocks = Call(print.Get(), u"titleBlocks");
    // Each step down to the block gives null when there is no such object, and the block then
    // keeps its place and size while the print still runs.
    if (auto list = com::Ptr<com::IUnknown>(blocks.Object()).As<com::IDispatch>()) {
        const com::Variant standard = Call(list.Get(), u"Item", {com::Variant(u"Standard")});
        if (auto block = com::Ptr<com::IUnknown>(standard.Object()).As<com::IDispatch>()) {
            Call(block.Get(), u"Position", {com::Variant(std::int32_t{34})});
            Call(block.Get(), u"Size", {com::Variant(0.5)});
        }
    }
    // Remembers the PDF files already in the current folder. The name of the printed file is not
    // known here, so it is found afterwards as the one not in this list.
    const std::u16string before = [&] {
        std::u16string names;
        for (const auto& e : fs::directory_iterator(fs::current_path()))
            if (e.path().extension() == ".pdf") names += text::FromUtf8(e.path().string());
        return names;
    }();
    Call(print.Get(), u"PrintDirect", {com::Variant(u"Standard"), Object(view)});
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        // Passes over other files and older PDFs, including a title_block_print.pdf of an earlier
        // run.
        if (e.path().extension() != ".pdf" ||
            before.find(text::FromUtf8(e.path().string())) != std::u16string::npos)
            continue;
        // Gives the output a fixed name, replacing an earlier one. If several new PDFs turned up,
        // the last one visited would keep the name.
        fs::rename(e.path(), "title_block_print.pdf");
        std::printf("tools: printed title_block_print.pdf\n");
    }
    cvo::VariantBool modified = 0;
    document->IsModified(&modified);
    std::printf("tools: document modified after printing %s\n", modified ? "yes" : "no");

    // Set before CloseSession so that it already holds when the session closes; Terminate, the
    // counterpart of Initialize, comes last.
    workspace->PutSaveMode(1);
    workspace->CloseSession();
    workspace->Terminate();
    return 0;
}
