// The generator over the object model itself: its connection becomes the workspace's data
// source "CVSTmpDataSource", found again rather than added twice, and its texts are the
// library's.
#include "cvo_host.h"
#include "docgen_fixture.h"

#include "platform/com/registry.h"

namespace vesk::spatial::docgen::testing {
namespace {

class DocGenObjectModel : public DocGenFixture {};

TEST_F(DocGenObjectModel, TheDatabaseIsAWorkspaceDataSource) {
    com::Ptr<cvo::ICvWorkspace> workspace;
    ASSERT_FALSE(com::Failed(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                                 reinterpret_cast<void**>(workspace.Put()))));
    auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    ASSERT_TRUE(builder);
    builder->DeleteDataSources();
    CvoDataSources sources(workspace);
    const Host host = CvoHost(workspace, sources, app_.get());
    EXPECT_EQ(host.text(kAskOverwriteDocument),
              u"Document already exist. Do you want to overwrite it ?");
    EXPECT_EQ(host.text(kAskRefreshDocument), u"Update document from dataset ");

    std::ofstream(dir_ / "session.ini") << "[SCHEMATIC_WORKSPACE]\n";
    Generator first(host);
    first.Initialize(Settings());
    ASSERT_NE(first.GetConnection(), nullptr);
    com::Ptr<cvo::ICvDataSource> source;
    ASSERT_FALSE(com::Failed(workspace->GetDataSource(u"CVSTmpDataSource", source.Put())));
    ASSERT_TRUE(source);
    std::int32_t kind = 0;
    source->GetType(&kind);
    EXPECT_EQ(kind, kConnectionWithoutParameters);
    EXPECT_EQ(sources.Connection(u"CVSTmpDataSource").get(), first.GetConnection());

    // A second generator takes the registered source as it is.
    Generator second(host);
    second.Initialize(Settings());
    EXPECT_EQ(second.GetConnection(), first.GetConnection());
    com::Ptr<cvo::ICvDataSources> all;
    workspace->GetDataSources(all.Put());
    std::int32_t count = 0;
    all->Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(ui_.Calls().empty());
    builder->DeleteDataSources();
}

} // namespace
} // namespace vesk::spatial::docgen::testing
