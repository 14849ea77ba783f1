// pagedump SESSION [--page NAME] [--object NAME] [--tab KEY] [--edit "Caption=text"]
//
// Opens the session, binds a page to an object of it, selects the tab, and prints the tabs and
// rows; with --edit it opens the row's editor as a click does, puts the text in, presses Enter
// and prints the editor, the rows after and every call made to the object model. A property is
// named "TYPE/PROPERTY", a filter "TYPE/PROPERTY/FILTER".
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "designer/pages/behaviour/behaviour_page.h"
#include "designer/pages/effects/recording_target.h"
#include "designer/pages/filter/filter_page.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/types/graphic_type_page.h"
#include "designer/pages/workspace/workspace_page.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/panel/engine_fonts.h"
#include "designer/panel/table_page.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"

namespace {

using namespace vesk;
using namespace vesk::designer::panel;

// An empty tab means that none was asked for. The edit has its own flag because an empty text is a
// valid one: "Caption=" puts in nothing.
struct Options {
    std::string session;
    std::string page = "test";
    std::u16string object;
    std::u16string tab;
    std::u16string caption;
    std::u16string text;
    bool edit = false;
};

int Usage();

// printf needs bytes. The string returned is a temporary, so its c_str() may be used only within
// the same full expression, as the calls below do.
std::string U8(std::u16string_view text) {
    return text::ToUtf8(text);
}

// Plays both the container that a page is initialised with and the form that the control manager
// belongs to, without a window. It has no add, delete or edit buttons to offer, and requests to
// refresh, resize or focus do nothing. Run reads the tabs, rows and editors from its manager.
class Host final : public IContainer, public HostForm {
  public:
    void Refresh(std::u16string_view) override {}
    ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override {}
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }
    ControlManager manager;
};

// A page bound to an object of the session, not yet shown.
struct BoundPage {
    // Set for the test page only, which is built over it. Members are destroyed in reverse order,
    // so the store outlives the page.
    std::unique_ptr<RowStore> store;
    std::unique_ptr<IInformation> page;
    // Shows the page in a container. It holds a plain pointer to the page, which stays good when
    // the BoundPage is moved, because the page itself stays where it is on the heap; it must not
    // be called once the page is gone.
    std::function<void(IContainer&)> init;
    // The effect writes of a model object's page, moved into the call log as they are printed.
    std::shared_ptr<std::vector<std::string>> writes = std::make_shared<std::vector<std::string>>();
};

using PageMaker = BoundPage (*)(com::Ptr<cvo::ICvWorkspace> workspace, CallLog& log,
                                std::u16string_view object);

// The test page: the workspace's own effects (it takes no object).
BoundPage TestPage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog& log, std::u16string_view) {
    BoundPage bound;
    bound.store = std::make_unique<WorkspaceEffects>(std::move(workspace), log);
    auto page = std::make_unique<TablePage>(kWorkspaceTestPage, WorkspaceTestTabs(), *bound.store);
    // Taken before the unique_ptr is moved into the result, because the page is needed as a
    // TablePage for Init.
    TablePage* table = page.get();
    bound.init = [table](IContainer& container) { table->Init(container); };
    bound.page = std::move(page);
    return bound;
}

// A model object's page from the pages' factory, given the object the lookup finds by name.
using Lookup = com::Ptr<com::IUnknown> (*)(cvo::ICvWorkspace& workspace, std::u16string_view name);

// Finds an item by exact name in one of the workspace's collections. The getter passed in decides
// the collection type, and Set::Item the element type. Items count from 1 and the first match
// wins. A collection that is null or has no such name gives null, which ModelPage reports; a
// failing call throws.
template <typename Set>
com::Ptr<com::IUnknown> SetNamed(cvo::ICvWorkspace& workspace, std::u16string_view name,
                                 com::HResult (cvo::ICvWorkspace::*get)(Set**)) {
    com::Ptr<Set> sets;
    ThrowIfFailed((workspace.*get)(sets.Put()), "sets");
    std::int32_t count = 0;
    if (sets) ThrowIfFailed(sets->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Set::Item> set;
        ThrowIfFailed(sets->GetItem(i, set.Put()), "Item");
        std::u16string found;
        if (set) ThrowIfFailed(set->GetName(&found), "Name");
        if (found == name) return com::Ptr<com::IUnknown>(set.Get());
    }
    return {};
}

// Makes the page the factory knows as infoName, looks its object up and leaves the showing to
// init. Nothing is shown here, so an unknown page or object ends in an exception before any tab or
// row exists.
BoundPage ModelPage(std::u16string_view infoName, Lookup lookup,
                    com::Ptr<cvo::ICvWorkspace> workspace, std::u16string_view object) {
    // Static, so it outlives this call and the page made with it.
    static OpenApplication application;
    BoundPage bound;
    // The lambda holds its own reference to the workspace, so the page can ask for it after this
    // function has returned.
    designer::pages::PageContext context{application, [workspace] { return workspace; }};
    std::unique_ptr<designer::panel::ModelPage> page = designer::pages::MakePage(infoName, context);
    if (!page) throw std::runtime_error("no page " + text::ToUtf8(infoName));
    auto writes = bound.writes;
    // Wraps a page's effect target in one that records into the vector of this BoundPage, which
    // PrintCalls later empties. The target is handed the vector itself and no share in it; the
    // shared pointer captured here keeps the vector alive for as long as the decorator exists.
    const designer::pages::effects::TargetDecorator record =
        [writes](std::unique_ptr<designer::pages::effects::EffectTarget> target) {
            return std::make_unique<designer::pages::effects::RecordingTarget>(std::move(target),
                                                                               *writes);
        };
    // Has to be in place before init runs, so that writes made while the page is shown are
    // recorded too. A page of another class fails both casts and gets no recorder, and its writes
    // vector then stays empty.
    if (auto* p = dynamic_cast<designer::pages::WorkspacePage*>(page.get())) p->decorate = record;
    if (auto* p = dynamic_cast<designer::pages::GraphicTypePage*>(page.get())) p->decorate = record;
    // A lookup may answer null for an unknown name. It is turned into an error here, so Init is
    // not given a null object.
    const com::Ptr<com::IUnknown> found = lookup(*workspace, object);
    if (!found)
        throw std::runtime_error("the session has no object \"" + text::ToUtf8(object) + "\"");
    designer::panel::ModelPage* shown = page.get();
    // Capturing found keeps a reference to the object for as long as init exists, not just until
    // the page is shown.
    bound.init = [shown, found](IContainer& container) { shown->Init(container, {found, {}}); };
    bound.page = std::move(page);
    return bound;
}

// The behaviour page, bound to the behaviour named "event" or "event-type" (the tree's label).
BoundPage BehaviourPageOf(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                          std::u16string_view object) {
    const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    com::Ptr<cvo::ICvBehaviors> all;
    if (!builder || com::Failed(builder->GetBehaviors(all.Put())) || !all)
        throw std::runtime_error("the workspace lists no behaviours");
    std::int32_t count = 0;
    all->Count(&count);
    com::Ptr<cvo::ICvBehavior> found;
    // Items count from 1, and the loop stops at the first behaviour whose label matches.
    for (std::int32_t i = 1; i <= count && !found; ++i) {
        com::Ptr<cvo::ICvBehavior> behaviour;
        all->GetItem(i, behaviour.Put());
        std::u16string event, type;
        behaviour->GetEventName(&event);
        behaviour->GetTypeName(&type);
        // An event "Click" without a type is matched by "Click"; with the type "Zoom" it is
        // matched by "Click-Zoom". The comparison is exact, so the event alone does not find a
        // typed behaviour.
        if ((type.empty() ? event : event + u"-" + type) == object) found = behaviour;
    }
    if (!found) throw std::runtime_error("no behaviour " + U8(object));
    BoundPage bound;
    auto page =
        std::make_unique<designer::behaviour::BehaviourPage>([workspace] { return workspace; });
    auto* behaviourPage = page.get();
    bound.init = [behaviourPage, found](IContainer& container) {
        PageArgs args;
        args.first = com::Ptr<com::IUnknown>(found);
        behaviourPage->Init(container, args);
    };
    bound.page = std::move(page);
    return bound;
}

// The object is the workspace itself, so the lookup ignores the name and a given --object has no
// effect.
BoundPage WorkspacePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&, std::u16string_view) {
    return ModelPage(
        u"InfoWorkspace",
        [](cvo::ICvWorkspace& w, std::u16string_view) { return com::Ptr<com::IUnknown>(&w); },
        std::move(workspace), u"");
}

// The lookup is a plain function pointer, so the lambda can capture nothing and gets the workspace
// and the name as arguments. A failing call throws with the method's name; a null result goes back
// to ModelPage, which reports the missing object.
BoundPage DocumentTypePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                           std::u16string_view object) {
    return ModelPage(
        u"InfoDocumentType",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            com::Ptr<cvo::ICvDocumentType> type;
            ThrowIfFailed(w.GetDocumentType(name, type.Put()), "GetDocumentType");
            return com::Ptr<com::IUnknown>(type.Get());
        },
        std::move(workspace), object);
}

// The page made here takes the recorder set in ModelPage, so its effect writes appear among the
// model calls.
BoundPage GraphicTypePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                          std::u16string_view object) {
    return ModelPage(
        u"InfoGraphicType",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            com::Ptr<cvo::ICvGraphicType> type;
            ThrowIfFailed(w.GetGraphicType(name, type.Put()), "GetGraphicType");
            return com::Ptr<com::IUnknown>(type.Get());
        },
        std::move(workspace), object);
}

BoundPage UserAttributePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                            std::u16string_view object) {
    return ModelPage(
        u"InfoUserAttribute",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            // The set is found by walking the collection and comparing names; the collection type
            // is deduced from the member pointer.
            return SetNamed(w, name, &cvo::ICvWorkspace::GetUserAttributeSets);
        },
        std::move(workspace), object);
}

BoundPage UserProcedurePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                            std::u16string_view object) {
    return ModelPage(
        u"InfoUserProcedure",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            return SetNamed(w, name, &cvo::ICvWorkspace::GetUserProcedureSets);
        },
        std::move(workspace), object);
}

BoundPage FlagModelPage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                        std::u16string_view object) {
    return ModelPage(
        u"InfoFlagModel",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            com::Ptr<cvo::ICvFlagModel> model;
            ThrowIfFailed(w.GetFlagModel(name, model.Put()), "GetFlagModel");
            return com::Ptr<com::IUnknown>(model.Get());
        },
        std::move(workspace), object);
}

BoundPage PatternModelPage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                           std::u16string_view object) {
    return ModelPage(
        u"InfoPatternModel",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            com::Ptr<cvo::ICvPatternModel> model;
            ThrowIfFailed(w.GetPatternModel(name, model.Put()), "GetPatternModel");
            return com::Ptr<com::IUnknown>(model.Get());
        },
        std::move(workspace), object);
}

BoundPage DataSourcePage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                         std::u16string_view object) {
    return ModelPage(
        u"InfoDataSource",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            com::Ptr<cvo::ICvDataSource> source;
            ThrowIfFailed(w.GetDataSource(name, source.Put()), "GetDataSource");
            return com::Ptr<com::IUnknown>(source.Get());
        },
        std::move(workspace), object);
}

// "A/B/C" cut at its slashes.
std::vector<std::u16string> PathOf(std::u16string_view object) {
    // Starts with one empty part, so the result is never empty: "" gives one empty part, "A/"
    // gives "A" and an empty one, and "A//B" gives three. There is no escape for a slash, so a
    // name containing one cannot be reached.
    std::vector<std::u16string> parts(1);
    for (const char16_t c : object) {
        if (c == u'/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Goes from the graphic type to its property. An unknown type or property that the model answers
// with null comes back as null, while a failing call throws.
com::Ptr<cvo::ICvProperty> PropertyNamed(cvo::ICvWorkspace& w, std::u16string_view type,
                                         std::u16string_view name) {
    com::Ptr<cvo::ICvGraphicType> graphicType;
    ThrowIfFailed(w.GetGraphicType(type, graphicType.Put()), "GetGraphicType");
    if (!graphicType) return {};
    com::Ptr<cvo::ICvProperty> property;
    ThrowIfFailed(graphicType->GetProperty(name, property.Put()), "GetProperty");
    return property;
}

BoundPage PropertyPage(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                       std::u16string_view object) {
    return ModelPage(
        u"InfoProperty",
        [](cvo::ICvWorkspace& w, std::u16string_view name) {
            const auto path = PathOf(name);
            // Anything but TYPE/PROPERTY is treated as an object not found, and ModelPage names
            // the whole text in its error.
            if (path.size() != 2) return com::Ptr<com::IUnknown>();
            return com::Ptr<com::IUnknown>(PropertyNamed(w, path[0], path[1]).Get());
        },
        std::move(workspace), object);
}

// The filter of that name among the property's filters of either kind.
template <typename Filters, typename Filter>
com::Ptr<cvo::ICvPropertyFilter> FilterNamed(Filters* filters, std::u16string_view name) {
    // A null collection leaves the count at 0 and so gives null. Both kinds of filter come back as
    // the shared ICvPropertyFilter, which lets the caller go on without knowing the kind.
    std::int32_t count = 0;
    if (filters) ThrowIfFailed(filters->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<Filter> filter;
        ThrowIfFailed(filters->GetItem(i, filter.Put()), "Item");
        std::u16string found;
        if (filter) ThrowIfFailed(filter->GetName(&found), "Name");
        if (found == name) return com::Ptr<cvo::ICvPropertyFilter>(filter.Get());
    }
    return {};
}

// The filter page as the filter-effect window hosts it, without the window.
BoundPage FilterPageOf(com::Ptr<cvo::ICvWorkspace> workspace, CallLog&,
                       std::u16string_view object) {
    // Builds the page directly instead of through ModelPage, because it needs two objects, the
    // filter and its property, and a page kind chosen by the property's type.
    const auto path = PathOf(object);
    if (path.size() != 3)
        throw std::runtime_error("a filter is named TYPE/PROPERTY/FILTER, not \"" + U8(object) +
                                 "\"");
    const com::Ptr<cvo::ICvProperty> property = PropertyNamed(*workspace, path[0], path[1]);
    if (!property) throw std::runtime_error("no property " + U8(path[0]) + "/" + U8(path[1]));
    // The type decides which interface the property is asked for and which filter collection is
    // read. A type that is neither discrete nor bounded leaves the filter null and ends in the "no
    // filter" error.
    std::int32_t type = 0;
    ThrowIfFailed(property->GetType(&type), "Type");
    com::Ptr<cvo::ICvPropertyFilter> filter;
    if (type == cvo::cvDiscretePropertyType) {
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        ThrowIfFailed(property.As<cvo::ICvDiscreteProperty>()->GetFilters(filters.Put()),
                      "Filters");
        filter =
            FilterNamed<cvo::ICvDiscreteFilters, cvo::ICvDiscreteFilter>(filters.Get(), path[2]);
    } else if (type == cvo::cvBoundedPropertyType) {
        com::Ptr<cvo::ICvBoundedFilters> filters;
        ThrowIfFailed(property.As<cvo::ICvBoundedProperty>()->GetFilters(filters.Put()), "Filters");
        filter = FilterNamed<cvo::ICvBoundedFilters, cvo::ICvBoundedFilter>(filters.Get(), path[2]);
    }
    if (!filter) throw std::runtime_error("no filter " + U8(object));
    static OpenApplication application;
    designer::pages::filter::FilterServices services;
    services.workspace = [workspace] { return workspace; };
    BoundPage bound;
    // Only the two handled types get this far, so a type that is not discrete is bounded here.
    auto page = std::make_unique<designer::pages::filter::FilterPage>(
        type == cvo::cvDiscretePropertyType ? designer::pages::filter::kDiscreteFilter
                                            : designer::pages::filter::kBoundedFilter,
        std::move(services));
    auto* shown = page.get();
    bound.init = [shown, filter, property](IContainer& container) {
        // The order matters: the filter is the page's first argument and the property it belongs
        // to the second.
        shown->Init(container, {com::Ptr<com::IUnknown>(filter.Get()),
                                com::Ptr<com::IUnknown>(property.Get())});
    };
    bound.page = std::move(page);
    return bound;
}

// The pages by name; each page of a model object adds its line.
struct PageEntry {
    std::string_view name;
    PageMaker make;
};
// A new page needs a function of the PageMaker form and a line here; Run and the usage text both
// read this table. The name "test" is also the default in Options, so the two must change
// together.
constexpr PageEntry kPages[] = {
    {"test", TestPage},
    {"workspace", WorkspacePage},
    {"documenttype", DocumentTypePage},
    {"graphictype", GraphicTypePage},
    {"userattribute", UserAttributePage},
    {"userprocedure", UserProcedurePage},
    {"behaviour", BehaviourPageOf},
    {"flagmodel", FlagModelPage},
    {"patternmodel", PatternModelPage},
    {"datasource", DataSourcePage},
    {"property", PropertyPage},
    {"filter", FilterPageOf},
};

// Returns the exit code for a wrong command line, 2, apart from the 1 of a failed run, so that
// callers can return its result directly.
int Usage() {
    std::fprintf(stderr, "usage: pagedump SESSION [--page NAME] [--object NAME] [--tab KEY] "
                         "[--edit \"Caption=text\"]\npages:");
    for (const PageEntry& entry : kPages)
        std::fprintf(stderr, " %.*s", static_cast<int>(entry.name.size()), entry.name.data());
    std::fprintf(stderr, "\n");
    return 2;
}

// An editor without a case of its own is named "none" too.
const char* EditorName(Editor editor) {
    switch (editor) {
    case Editor::CmbList:
        return "drop-down list";
    case Editor::CmbEdit:
        return "editable combo";
    case Editor::TxtAscii:
        return "text box";
    case Editor::TxtUnicode:
        return "Unicode text box";
    case Editor::None:
        break;
    }
    return "none";
}

void PrintTabs(ControlManager& m) {
    std::printf("tabs:");
    // The tab strip counts from 1, unlike the grid and the combo lists. The selected tab has an
    // asterisk: "tabs: general* effects".
    for (int i = 1; i <= m.tabStrip.Count(); ++i)
        std::printf(" %s%s", U8(m.tabStrip.Item(i).key).c_str(),
                    i == m.tabStrip.SelectedIndex() ? "*" : "");
    std::printf("\n");
}

void PrintRows(ControlManager& m) {
    for (int row = 0; row < m.grid.Rows(); ++row) {
        // A bold first cell marks a section heading, which is printed in brackets and has no
        // value. In other rows column 0 is the caption and column 1 the value.
        if (m.grid.BoldAt(row, 0)) {
            std::printf("  [%s]\n", U8(m.grid.TextMatrix(row, 0)).c_str());
            continue;
        }
        std::printf("  %s = \"%s\"\n", U8(m.grid.TextMatrix(row, 0)).c_str(),
                    U8(m.grid.TextMatrix(row, 1)).c_str());
    }
}

// Appends the recorded effect writes to the log, so they are printed after the calls already in
// it, whatever order they were made in. Both are emptied at the end, so the next print shows only
// what happened since.
void PrintCalls(CallLog& log, std::vector<std::string>& writes) {
    for (std::string& write : writes)
        log.Add(std::move(write));
    writes.clear();
    for (const std::string& call : log.Calls())
        std::printf("  %s\n", call.c_str());
    log.Clear();
}

// Prints the state the click left behind: the editor with its place and text, then the extra
// controls that are visible. These may show even when the row has no editor of its own.
void PrintEditor(ControlManager& m) {
    const Editor editor = m.EdtControl();
    std::printf("editor: %s", EditorName(editor));
    if (editor != Editor::None) {
        const forms::Rect& place = m.ControlOf(editor).Place();
        std::printf(" at %d,%d %dx%d twips holding \"%s\"", place.left, place.top, place.width,
                    place.height, U8(m.TextOf(editor)).c_str());
    }
    const auto extra = [](const forms::Placement& control, const char* name) {
        if (control.Visible()) std::printf(", %s", name);
    };
    extra(m.btnExt, "extension button");
    extra(m.btnEdt, "edit-symbol button");
    extra(m.btnBrw, "browse button");
    extra(m.picColor, "colour swatch");
    std::printf("\n");
    // Choices are listed for the drop-down list only, where the text of an edit must equal one of
    // them; the editable combo takes free text.
    if (editor == Editor::CmbList) {
        std::printf("choices:");
        for (int i = 0; i < m.cmbList.ListCount(); ++i)
            std::printf(" \"%s\"", U8(m.cmbList.List(i)).c_str());
        std::printf("\n");
    }
}

// What a user does: clicks the value, puts the text in, presses Enter, moves on.
bool Edit(ControlManager& m, const Options& options) {
    const int row = m.GetRow(options.caption);
    if (row < 0) {
        std::fprintf(stderr, "pagedump: no row \"%s\" on this tab\n", U8(options.caption).c_str());
        return false;
    }
    m.grid.UserClick(row, 1);
    // Printed before the text goes in, so the output shows what the editor held when it opened.
    PrintEditor(m);
    switch (m.EdtControl()) {
    case Editor::None:
        std::fprintf(stderr, "pagedump: the row is not edited in place\n");
        return false;
    case Editor::CmbList: {
        int index = -1;
        // Runs to the end without stopping, so of several equal choices the last one is taken.
        for (int i = 0; i < m.cmbList.ListCount(); ++i)
            if (m.cmbList.List(i) == options.text) index = i;
        if (index < 0) {
            std::fprintf(stderr, "pagedump: \"%s\" is no choice of the row\n",
                         U8(options.text).c_str());
            return false;
        }
        m.cmbList.UserSelect(index);
        m.cmbList.UserKey(forms::kKeyReturn);
        break;
    }
    case Editor::CmbEdit:
        m.cmbEdit.UserType(options.text);
        m.cmbEdit.UserKey(forms::kKeyReturn);
        break;
    case Editor::TxtAscii:
        m.txtAscii.SetText(options.text);
        m.txtAscii.UserKey(forms::kKeyReturn);
        m.txtAscii.UserLeave();
        break;
    case Editor::TxtUnicode:
        m.txtUnicode.SetText(options.text);
        m.txtUnicode.UserKey(forms::kKeyReturn);
        break;
    }
    return true;
}

// Opens the session, shows the page and prints it, edits if asked, and closes the session. The
// result is the exit code: 0 when all went well, 1 when the session does not open or the edit
// fails, and that of Usage for an unknown page, which is found out before the object model is
// touched.
int Run(const Options& options) {
    const PageEntry* entry = nullptr;
    for (const PageEntry& known : kPages)
        if (known.name == options.page) entry = &known;
    if (entry == nullptr) return Usage();
    // Declared before the workspace, so it is still there when the workspace reference is released
    // at the end.
    win::HeadlessHost host;
    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    if (!workspace) {
        std::fprintf(stderr, "pagedump: the object model makes no workspace\n");
        return 1;
    }
    // A relative path is resolved against the current directory here, before it reaches the object
    // model.
    const std::u16string session =
        text::FromUtf8(std::filesystem::absolute(options.session).string());
    cvo::VariantBool open = 0;
    // The calls run in this order and stop at the first failure. A successful OpenSession is not
    // taken as proof: the session must also report itself open, and 0 is the false value of a
    // VariantBool.
    if (com::Failed(workspace->Initialize(session)) || com::Failed(workspace->OpenSession(0, 0)) ||
        com::Failed(workspace->IsSessionOpen(&open)) || open == 0) {
        std::fprintf(stderr, "pagedump: cannot open the session %s\n", options.session.c_str());
        workspace->Terminate();
        return 1;
    }
    int status = 0;
    {
        // This block ends before the session is closed, so the page, the manager and the
        // references they hold are gone by then. The page is declared last and goes first, before
        // the log, window and lists it works with.
        CallLog log;
        Host window;
        ControlManager& m = window.manager;
        OpenApplication application;
        CvoPanelWorkspace lists(workspace);
        EngineFonts fonts;
        // The manager gets its application, lists, fonts, form and grid place before the page is
        // made and shown through it.
        m.SetCvcvo(&application);
        m.SetCvWorkspace(&lists);
        m.SetCvFont(&fonts);
        m.SetCurrentForm(&window);
        m.SetGridPlace({0, 0, 6000, 6000});
        BoundPage bound = entry->make(workspace, log, options.object);
        IInformation& page = *bound.page;
        m.SetInfo(&page);
        bound.init(window);
        // Comes after init, which shows the page first; without --tab the page keeps the tab init
        // left it on.
        if (!options.tab.empty()) page.InitTab(options.tab);
        std::printf("page: %s\n", U8(page.InfoName()).c_str());
        PrintTabs(m);
        std::printf("rows:\n");
        PrintRows(m);
        std::printf("model calls:\n");
        // Prints the calls made while loading and empties the log, so the print after the edit
        // shows the calls of the edit alone.
        PrintCalls(log, *bound.writes);
        if (options.edit) {
            std::printf("edit: %s = \"%s\"\n", U8(options.caption).c_str(),
                        U8(options.text).c_str());
            if (Edit(m, options)) {
                std::printf("rows after:\n");
                PrintRows(m);
                std::printf("modified: %s\n", application.Modified() ? "yes" : "no");
                std::printf("model calls:\n");
                PrintCalls(log, *bound.writes);
            } else {
                // A failed edit only sets the exit code; the session is still closed below.
                status = 1;
            }
        }
        // Detaches the page from the manager before the block ends, because the page is destroyed
        // before the window that owns the manager.
        m.SetInfo(nullptr);
    }
    workspace->PutSaveMode(1);
    workspace->CloseSession();
    workspace->Terminate();
    return status;
}

} // namespace

// The try covers the whole body, so an exception from reading the arguments or from a page's
// lookup ends as one message and exit code 1.
int main(int argc, char** argv) try {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that comes last without its value fails this test and the ones after it, and
        // ends in the usage text.
        if (arg == "--page" && i + 1 < argc) {
            options.page = argv[++i];
        } else if (arg == "--object" && i + 1 < argc) {
            options.object = text::FromUtf8(argv[++i]);
        } else if (arg == "--tab" && i + 1 < argc) {
            options.tab = text::FromUtf8(argv[++i]);
        } else if (arg == "--edit" && i + 1 < argc) {
            const std::u16string edit = text::FromUtf8(argv[++i]);
            // Cut at the first equals sign: "Name=a=b" puts "a=b" into the row "Name". A caption
            // that itself contains one cannot be given.
            const std::size_t at = edit.find(u'=');
            if (at == std::u16string::npos) return Usage();
            options.caption = edit.substr(0, at);
            options.text = edit.substr(at + 1);
            options.edit = true;
        } else if (!arg.starts_with("--") && options.session.empty()) {
            // The first argument that is not an option is the session; a second one finds it
            // already set and gives the usage text.
            options.session = arg;
        } else {
            return Usage();
        }
    }
    if (options.session.empty()) return Usage();
    return Run(options);
} catch (const std::exception& error) {
    std::fprintf(stderr, "pagedump: %s\n", error.what());
    return 1;
}
