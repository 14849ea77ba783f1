/*
 * Links the model tree window with the pages of its information panel, in both directions. Calls
 * from the window go by page number to the page object in that slot; starting a page first makes
 * it the panel manager's page and then lets it fill the panel. Calls from the pages come back
 * through the container methods, which reach the attached window for its buttons and its refresh,
 * and give null or do nothing until a window is attached.
 */
#include "panel_host.h"

#include "cvo/workspace.h"
#include "tree_window.h"

namespace vesk::designer::tree {

namespace {

constexpr std::u16string_view kTab = u"Information";
constexpr std::u16string_view kNameRow = u"Name";
constexpr std::u16string_view kOwnerRow = u"Owner";
constexpr std::u16string_view kPageRow = u"Page";

// The name of a model object, whichever kind it is.
std::u16string NameOf(const com::Ptr<com::IUnknown>& object) {
    // The first interface the object answers decides which name is read, so the order of the tests
    // counts for an object that has several. A null object or one of no listed kind gives an empty
    // name.
    std::u16string name;
    if (!object) return name;
    if (auto t = object.As<cvo::ICvElementType>())
        t->GetName(&name);
    else if (auto p = object.As<cvo::ICvProperty>())
        p->GetName(&name);
    else if (auto a = object.As<cvo::ICvAttribute>())
        a->GetName(&name);
    else if (auto d = object.As<cvo::ICvUserData>())
        d->GetName(&name);
    else if (auto f = object.As<cvo::ICvFlagModel>())
        f->GetName(&name);
    else if (auto m = object.As<cvo::ICvPatternModel>())
        m->GetName(&name);
    else if (auto s = object.As<cvo::ICvUserSet>())
        s->GetName(&name);
    else if (auto d = object.As<cvo::ICvDataSource>())
        d->GetName(&name);
    else if (auto b = object.As<cvo::ICvBehavior>())
        b->GetEventName(&name);
    else if (auto w = object.As<cvo::ICvWorkspace>())
        w->GetSessionFileName(&name);
    return name;
}

} // namespace

PlaceholderPage::PlaceholderPage(Page page)
    : table_(
          std::u16string(tree::InfoName(page)),
          {{std::u16string(kTab),
            {{std::u16string(kNameRow)}, {std::u16string(kOwnerRow)}, {std::u16string(kPageRow)}}}},
          *this) {}

void PlaceholderPage::Init(panel::IContainer& container, const PageArgs& args) {
    values_.clear();
    // The user data page gets its graphic type first; every other page its object first.
    const bool ownerFirst = table_.InfoName() == u"InfoAssociatedUserData";
    // For the user data page the arguments are {graphic type, user data}, so the name row takes
    // the second and the owner row the first. A page that gets one object, such as an attribute's,
    // has an empty owner row.
    values_[std::u16string(kNameRow)] = NameOf(ownerFirst ? args.second : args.first);
    values_[std::u16string(kOwnerRow)] = NameOf(ownerFirst ? args.first : args.second);
    values_[std::u16string(kPageRow)] = table_.InfoName();
    // The table gets its texts through Read, so the values are in place before it starts.
    table_.Init(container);
}

std::u16string PlaceholderPage::Read(std::u16string_view caption) {
    // The map's transparent comparison finds a view without building a string; a caption with no
    // value reads as empty text.
    const auto found = values_.find(caption);
    return found != values_.end() ? found->second : std::u16string();
}

PanelHost::PanelHost(panel::Application& application) {
    manager_.SetCvcvo(&application);
    // Counting starts at 1 because slot 0 belongs to Page::None and stays null. PageOf
    // dereferences without a test, so callers rule out None first.
    for (int p = 1; p < kPageCount; ++p)
        pages_[static_cast<std::size_t>(p)] = std::make_unique<PlaceholderPage>(Page(p));
}

void PanelHost::SetPage(Page page, std::unique_ptr<ModelPage> object) {
    // Both tests keep slots 1 and up filled: a null object is ignored and the page already there
    // stays.
    if (page != Page::None && object) pages_[static_cast<std::size_t>(page)] = std::move(object);
}

void PanelHost::Init(Page page, const PageArgs& args) {
    if (page == Page::None) return;
    ModelPage& object = PageOf(page);
    manager_.SetInfo(&object);
    object.Init(*this, args);
}

void PanelHost::Save(Page page) {
    if (page != Page::None) PageOf(page).Save();
}

panel::IInformationExt* PanelHost::Ext(Page page) const {
    if (page == Page::None) return nullptr;
    // Buttons are an optional second interface of a page: this cast gives null for a page without
    // it, and the click methods then do nothing.
    return dynamic_cast<panel::IInformationExt*>(pages_[static_cast<std::size_t>(page)].get());
}

bool PanelHost::HasButtons(Page page) const {
    return Ext(page) != nullptr;
}

void PanelHost::ClickOnAdd(Page page) {
    if (auto* ext = Ext(page)) ext->ClickOnAdd();
}

void PanelHost::ClickOnEdit(Page page) {
    if (auto* ext = Ext(page)) ext->ClickOnEdit();
}

void PanelHost::ClickOnDelete(Page page) {
    if (auto* ext = Ext(page)) ext->ClickOnDelete();
}

void PanelHost::ClickOnFlag(Page page) {
    if (auto* ext = Ext(page)) ext->ClickOnFlag();
}

void PanelHost::HideEditors() {
    manager_.HideInformation();
    // The preview belongs to the page that shows it.
    for (forms::Placement* preview : {manager_.Frame(), manager_.PicturePreview()})
        if (preview != nullptr) preview->SetVisible(false);
    manager_.grid.SetVisible(false);
    manager_.tabStrip.SetVisible(false);
}

void PanelHost::Refresh(std::u16string_view name) {
    if (window_ == nullptr) return;
    // The window takes its key by reference and may shorten it, so it gets a copy of its own.
    std::u16string key(name);
    window_->Refresh(key);
}

forms::Button* PanelHost::BtnAdd() {
    return window_ != nullptr ? window_->BtnAdd() : nullptr;
}

forms::Button* PanelHost::BtnDelete() {
    return window_ != nullptr ? window_->BtnDelete() : nullptr;
}

forms::Button* PanelHost::BtnEdit() {
    return window_ != nullptr ? window_->BtnEdit() : nullptr;
}

forms::Button* PanelHost::BtnAddFlag() {
    return window_ != nullptr ? window_->BtnAddFlag() : nullptr;
}

void PanelHost::Resize() {
    // Calling an empty std::function would throw, and the host may not have set one.
    if (resize) resize();
}

} // namespace vesk::designer::tree
