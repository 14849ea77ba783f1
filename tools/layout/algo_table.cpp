// The members of the algorithm object and its command objects by name: the commands wrapper
// and hosts call them so.
#include "layout/algo.h"
#include "layout/algo_names.h"

namespace vesk::tools {
namespace {

using Args = std::span<const com::Variant>;

// Builds a read-only property entry that hands out the command object of kind K. The kind is a
// template argument and not a capture, so the handler holds no state and reaches the command
// through self alone. Name and kind are given separately because they can differ: Clarify is
// served by K::Separate and Magnetic by K::Grid.
template <algo::Kind K> com::DispatchMember<Algo> CommandGetter(std::u16string_view name) {
    return {name, nullptr, [](Algo& self, Args, com::Variant* out) {
                // Without an out there is nowhere to put the result, so Command is not called at
                // all. The cast to IDispatch settles which base pointer goes into the Variant as
                // its IUnknown.
                if (out != nullptr)
                    *out = com::Variant::Dispatch(com::Ptr<com::IUnknown>(
                        static_cast<com::IDispatch*>(self.Command(K).Get())));
                return com::S_OK;
            }};
}

// Copies the characters, so the Variant is built from a string of its own and not from a view.
com::Variant Text(std::u16string_view text) {
    return com::Variant(std::u16string(text));
}

} // namespace

const com::DispatchTable<Algo>& Algo::Table() {
    using K = algo::Kind;
    // Built on the first call and shared by every Algo, which is why the handlers take the object
    // as self. The handlers after a name serve a call, a read and a write, in that order, and
    // nullptr marks a form the member does not offer. DialogParametersEnabled is therefore called,
    // while Workspace can only be written.
    static const com::DispatchTable<Algo> table = {
        {u"Workspace", nullptr, nullptr,
         [](Algo& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             // An argument that holds no object reaches PutWorkspace as null; any other is first
             // asked for ICvWorkspace.
             self.PutWorkspace(
                 args[0].Object() != nullptr
                     ? com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>()
                     : nullptr);
             return com::S_OK;
         }},
        CommandGetter<K::FindLoops>(u"FindLoops"),
        CommandGetter<K::FindPath>(u"FindPath"),
        CommandGetter<K::FindTree>(u"FindTree"),
        CommandGetter<K::Orthogonal>(u"Orthogonal"),
        CommandGetter<K::Hierarchical>(u"Hierarchical"),
        CommandGetter<K::Backbone>(u"Backbone"),
        CommandGetter<K::Separate>(u"Clarify"),
        CommandGetter<K::Grid>(u"Magnetic"),
        {algo::kShowDialog,
         [](Algo& self, Args, com::Variant*) {
             self.ShowDialogParameters();
             return com::S_OK;
         }},
        {algo::kDialogEnabled,
         [](Algo& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant::Boolean(self.DialogParametersEnabled());
             return com::S_OK;
         }},
        {algo::kDialogChecked,
         [](Algo& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant::Boolean(self.DialogParametersChecked());
             return com::S_OK;
         }},
        {algo::kDialogStatus,
         [](Algo&, Args, com::Variant* out) {
             if (out != nullptr) *out = Text(u"Sets the parameters of the layouts");
             return com::S_OK;
         }},
        {algo::kDialogToolTip,
         [](Algo&, Args, com::Variant* out) {
             if (out != nullptr) *out = Text(u"Layout parameters");
             return com::S_OK;
         }},
        CommandGetter<K::Rotation>(u"Rotation"),
        {algo::kDoReset,
         [](Algo& self, Args, com::Variant*) {
             self.Reset();
             return com::S_OK;
         }},
        {algo::kResetEnabled,
         [](Algo& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant::Boolean(self.ResetEnabled());
             return com::S_OK;
         }},
        {algo::kResetStatus,
         [](Algo&, Args, com::Variant* out) {
             if (out != nullptr) *out = Text(u"Takes away the highlighting of the searches");
             return com::S_OK;
         }},
        {algo::kResetToolTip,
         [](Algo&, Args, com::Variant* out) {
             if (out != nullptr) *out = Text(u"Reset");
             return com::S_OK;
         }},
        {u"SetParameter",
         [](Algo& self, Args args, com::Variant*) {
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             com::Variant id;
             // The id is converted to I4 before SetParameter runs, since || stops at the first
             // failure; the value in args[1] goes on unconverted. An unusable id and a pair that
             // SetParameter refuses both end in E_INVALIDARG, so the caller cannot tell them
             // apart.
             if (com::Failed(com::ChangeType(args[0], com::VarType::I4, id)) ||
                 !algo::SetParameter(self.Parameters(),
                                     static_cast<std::int32_t>(id.IntegerValue()), args[1]))
                 return com::E_INVALIDARG;
             return com::S_OK;
         }},
        {u"HelpFile", nullptr, nullptr,
         [](Algo& self, Args args, com::Variant*) {
             com::Variant text;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             // Converts into a separate Variant, so a failed conversion leaves helpFile as it was.
             if (com::Failed(com::ChangeType(args[0], com::VarType::Bstr, text)))
                 return com::DISP_E_TYPEMISMATCH;
             self.helpFile = text.Text();
             return com::S_OK;
         }},
    };
    return table;
}

const com::DispatchTable<AlgoCommand>& AlgoCommand::Table() {
    // One table for every AlgoCommand, whatever its kind. IsEnabled and the two texts are read as
    // properties here, unlike their counterparts on Algo, which are calls.
    static const com::DispatchTable<AlgoCommand> table = {
        {algo::kInitParameters,
         [](AlgoCommand& self, Args, com::Variant*) {
             // This entry answers S_OK in any case; ExecuteOnActiveView below is the one member
             // here that passes on a result code of its own.
             self.InitParametersFromDialog();
             return com::S_OK;
         }},
        {algo::kExecuteOnActiveView,
         [](AlgoCommand& self, Args, com::Variant*) { return self.ExecuteOnActiveView(); }},
        {algo::kIsEnabled, nullptr,
         [](AlgoCommand& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant::Boolean(self.IsEnabled());
             return com::S_OK;
         }},
        {algo::kToolTipText, nullptr,
         [](AlgoCommand& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant(self.ToolTipText());
             return com::S_OK;
         }},
        {algo::kStatusText, nullptr,
         [](AlgoCommand& self, Args, com::Variant* out) {
             if (out != nullptr) *out = com::Variant(self.StatusText());
             return com::S_OK;
         }},
    };
    return table;
}

} // namespace vesk::tools
