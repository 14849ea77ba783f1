// The schematic side over the object model: a workspace and its graphics as the narrow
// handles the link tools read. The workspace's document events make what was learnt of its
// graphics stale.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/unknown.h"
#include "schematic.h"

#include <cstdint>
#include <memory>

namespace vesk::spatial::link {

// Throws SchematicFailure for a failed result.
void Check(com::HResult hr);

class CvoGraphic final : public Graphic {
  public:
    explicit CvoGraphic(com::Ptr<cvo::ICvGraphic> graphic) : graphic_(std::move(graphic)) {}
    std::u16string TypeName() const override;
    std::u16string Name() const override;
    std::u16string DocumentName() const override;
    std::u16string UserData(std::u16string_view key) const override;
    void SetUserData(std::u16string_view key, std::u16string_view value) override;
    void Select() override;
    void Refresh() override;
    cvo::ICvGraphic& Object() const { return *graphic_; }

  private:
    com::Ptr<cvo::ICvGraphic> graphic_;
};

class CvoSchematic final : public Schematic {
  public:
    explicit CvoSchematic(com::Ptr<cvo::ICvWorkspace> workspace);
    ~CvoSchematic() override;
    CvoSchematic(const CvoSchematic&) = delete;
    CvoSchematic& operator=(const CvoSchematic&) = delete;

    cvo::ICvWorkspace& Workspace() const { return *workspace_; }
    std::vector<std::u16string> GraphicTypeNames() const override;
    bool HasGraphicType(std::u16string_view name) const override;
    std::vector<GraphicPtr> GraphicsOfType(std::u16string_view name) const override;
    std::optional<std::u16string> ActiveDocumentName() const override;
    void UnselectAll() override;
    std::vector<GraphicPtr> SelectedGraphics(bool activeViewOnly) const override;
    void FitSelectionInFirstViews() override;
    std::uint64_t Generation() const override { return *generation_; }

  private:
    class Sink;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    std::shared_ptr<std::uint64_t> generation_;
    com::Ptr<Sink> sink_;
    std::uint32_t cookie_ = 0;
};

// The graphics of an object-model list as handles.
std::vector<GraphicPtr> GraphicsOf(cvo::ICvGraphics* list);

} // namespace vesk::spatial::link
