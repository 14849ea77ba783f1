// The water sample's schematic session opened in a folder of its own (the current folder while
// a case runs, where the symbol files go), over the fixture's in-memory map, which is the
// running map application.
#pragma once

#include "docgen_fixture.h"

#include "cvo/workspace.h"
#include "platform/com/registry.h"
#include "spatial/commands/application.h"

#include <cstdlib>

namespace vesk::spatial::docgen::testing {

// Font and size are the same for all markers, so two of them differ by character code and colour
// alone.
inline gis::Symbol Marker(int code, std::uint32_t color) {
    gis::Symbol s;
    s.kind = gis::SymbolKind::CharacterMarker;
    s.font = "Water";
    s.code = code;
    s.size = 10;
    s.color = color;
    return s;
}

// A plain line symbol; the style number is passed on as given.
inline gis::Symbol Line(std::uint32_t color, int style, double width) {
    gis::Symbol s;
    s.kind = gis::SymbolKind::SimpleLine;
    s.color = color;
    s.style = style;
    s.width = width;
    return s;
}

// SetUp() leaves the workspace initialised but no session open, so a case calls OpenSession()
// itself, after StyleTheMap() if the session is to see the styled layers.
class DocGenSession : public DocGenFixture {
  protected:
    void SetUp() override {
        const char* source = std::getenv("VESK_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        // The session works on copies, which keeps the sample files in the source tree unchanged.
        for (const char* f : {"water.ini", "water.par", "water.ctx", "water.mdl"})
            std::filesystem::copy_file(std::filesystem::path(source) / "samples/spatial" / f,
                                       dir_ / f);
        // Remembered before the folder changes, as TearDown() has to go back to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        app_->MakeRunning();
        ASSERT_FALSE(
            com::Failed(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                            reinterpret_cast<void**>(workspace_.Put()))));
        workspace_->Initialize(text::FromUtf8((dir_ / "water.ini").string()));
        // A second interface of the same workspace object, so it is released together with
        // workspace_ in TearDown().
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
    }
    void OpenSession() {
        workspace_->OpenSession(0, 0);
        // Starts as false, so a call that fails without writing a result counts as not open. True
        // is -1 in COM, not 1.
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_EQ(open, -1);
    }
    // GoogleTest runs this even after a fatal failure in SetUp(), hence the check for a workspace.
    // The session is closed and both pointers released before the application is reset.
    void TearDown() override {
        if (workspace_) {
            workspace_->PutSaveMode(1);
            workspace_->CloseSession();
            workspace_->Terminate();
        }
        workspace_ = nullptr;
        builder_ = nullptr;
        Application::Reset();
        std::filesystem::current_path(previous_);
    }

    // Renderers on the fixture's layers, and two more layers with awkward names.
    void StyleTheMap() {
        // Layers() gives a const view, and the cases need to change the map in place.
        auto& layers = const_cast<std::vector<gis::Layer>&>(app_->Document().ActiveMap().Layers());
        auto unique = std::make_shared<gis::Renderer>();
        unique->kind = gis::RendererKind::UniqueValue;
        unique->fields = {"subtype"};
        unique->delimiter = ", ";
        unique->AddValue({"1", "Tee", "Kind", Marker(108, 0x0000FF)});
        unique->AddValue({"2_", "Bend", "", Marker(39, 0x00FF00)});
        layers[0].renderer = unique;
        auto single = std::make_shared<gis::Renderer>();
        single->symbol = Marker(110, 0xFF0000);
        layers[2].renderer = single; // Valves
        auto breaks = std::make_shared<gis::Renderer>();
        breaks->kind = gis::RendererKind::ClassBreaks;
        breaks->field = "nothing";
        breaks->breaks = {{10, "0 - 10", Line(0x0000FF, 1, 2)}, {20, "10 - 20", Line(0xFF, 4, 3)}};
        layers[3].renderer = breaks; // Pipes
        // A copied layer shares its renderer through the pointer, so Valves and the two added
        // layers all draw with the same single symbol.
        gis::Layer odd = layers[2];
        // Slash and colon can't stand in a Windows file name, which matters where names made from
        // layers end up as files.
        odd.name = "A/B: C";
        layers.push_back(odd);
        gis::Layer dashed = layers[2];
        dashed.name = "Valves-#2";
        layers.push_back(dashed);
    }

    std::filesystem::path previous_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
};

} // namespace vesk::spatial::docgen::testing
