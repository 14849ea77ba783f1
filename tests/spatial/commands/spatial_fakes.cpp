/*
 * Scripts the layout-algorithm fake as a table from member names to handlers. A call to a listed
 * accessor makes a child FakeAlgo that answers through the same table, so a command object reacts
 * like its parent. Parent and children write to one shared log, which keeps calls across all of
 * them in order. Assigned values and numbered parameters go into public fields for the tests to
 * read.
 */
#include "spatial_fakes.h"

namespace vesk::spatial::testing {

// The entry is written before the result pointer is looked at, so a call that wants no result is
// still recorded. The answer depends on the ending of the name: on command1, "ResetEnabled" gives
// the enabled flag and "StatusText" gives "command1 StatusText". Names with another ending, such
// as "Reset", leave the result untouched.
com::HResult FakeAlgo::Logged(FakeAlgo& self, std::u16string_view member, com::Variant* r) {
    self.log_.push_back(self.who_ + " " + Utf8(member));
    if (r == nullptr) return com::S_OK;
    if (member.ends_with(u"Enabled"))
        *r = com::Variant::Boolean(self.enabled);
    else if (member.ends_with(u"Checked"))
        *r = com::Variant::Boolean(self.dialogChecked);
    else if (member.ends_with(u"Text"))
        *r = com::Variant(text::FromUtf8(self.who_) + u" " + std::u16string(member));
    return com::S_OK;
}

com::HResult FakeAlgo::Child(FakeAlgo& self, Args, com::Variant* r) {
    // Which accessor was called is not passed: one child per call order is enough, as each
    // text is looked up once and kept by the wrapper.
    const std::string name = "command" + std::to_string(self.children_.size() + 1);
    // The child takes the same log by reference. The first accessor called on a new object gives
    // "command1", the second "command2", whichever accessors they are.
    auto child = com::Ptr<FakeAlgo>(new FakeAlgo(self.log_, name));
    // Copied once, here: changing the parent's flag later does not reach children already given
    // out.
    child->enabled = self.enabled;
    self.children_[name] = child;
    self.log_.push_back(self.who_ + " gives " + name);
    if (r != nullptr)
        *r = com::Variant::Dispatch(
            com::Ptr<com::IUnknown>(static_cast<com::IDispatch*>(child.Get())));
    return com::S_OK;
}

#define VESK_LOGGED(name)                                                                          \
    com::DispatchMember<FakeAlgo> {                                                                \
        u"" name, [](FakeAlgo& self, Args, com::Variant* r) { return Logged(self, u"" name, r); }  \
    }

// The table is built on the first call and then shared by all instances; the language makes that
// first build safe across threads.
const com::DispatchTable<FakeAlgo>& FakeAlgo::Table() {
    static const com::DispatchTable<FakeAlgo> table = {
        {u"FindLoops", &Child},
        {u"FindPath", &Child},
        {u"FindTree", &Child},
        {u"Orthogonal", &Child},
        {u"Hierarchical", &Child},
        {u"Backbone", &Child},
        {u"Magnetic", &Child},
        {u"Clarify", &Child},
        {u"Rotation", &Child},
        VESK_LOGGED("ShowDialogParameters"),
        VESK_LOGGED("DialogParametersEnabled"),
        VESK_LOGGED("DialogParametersChecked"),
        VESK_LOGGED("DialogParametersStatusText"),
        VESK_LOGGED("DialogParametersToolTipText"),
        VESK_LOGGED("Reset"),
        VESK_LOGGED("ResetEnabled"),
        VESK_LOGGED("ResetStatusText"),
        VESK_LOGGED("ResetToolTipText"),
        VESK_LOGGED("InitParametersFromDialog"),
        VESK_LOGGED("ExecuteOnActiveView"),
        VESK_LOGGED("IsEnabled"),
        VESK_LOGGED("ToolTipText"),
        VESK_LOGGED("StatusText"),
        {u"SetParameter",
         [](FakeAlgo& self, Args args, com::Variant*) {
             // Appended rather than keyed by number, so order, repeats and the variant's type stay
             // visible to a test.
             self.parameters.emplace_back(static_cast<std::int32_t>(args[0].IntegerValue()),
                                          args[1]);
             return com::S_OK;
         }},
        {u"Workspace", nullptr, nullptr,
         [](FakeAlgo& self, Args args, com::Variant*) {
             // A null object clears the workspace; otherwise the object is asked for its
             // ICvWorkspace interface.
             self.workspace =
                 args[0].Object() != nullptr
                     ? com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>()
                     : nullptr;
             return com::S_OK;
         }},
        {u"HelpFile", nullptr, nullptr,
         [](FakeAlgo& self, Args args, com::Variant*) {
             self.helpFile = args[0].Text();
             return com::S_OK;
         }},
    };
    return table;
}

} // namespace vesk::spatial::testing
