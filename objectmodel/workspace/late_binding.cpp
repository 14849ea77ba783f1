// The workspace called by name: scripts and user procedure sets receive it as
// a dispatch object. Each member's arguments are converted from variants in
// declaration order; a trailing out-parameter becomes the call's result.
#include "platform/com/dispatch.h"
#include "workspace/cv_workspace.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace vesk::objectmodel {

namespace {

using com::Variant;

// Holds one converted argument for the length of a call: From converts and reports failure, Get
// hands the value over in the parameter's own type. The primary template stays undefined, so
// binding a member whose parameter type has no specialisation fails to compile.
template <typename T> struct In;

template <> struct In<cvo::Text> {
    // The converted variant ends with From, so the string is kept here, and the slot has to
    // outlive the member call that uses Get.
    std::u16string value;
    bool From(const Variant& v) {
        Variant c;
        if (com::Failed(com::ChangeType(v, com::VarType::Bstr, c))) return false;
        value = c.Text();
        return true;
    }
    cvo::Text Get() const { return value; }
};

template <typename N>
requires std::is_arithmetic_v<N>
struct In<N> {
    N value{};
    bool From(const Variant& v) {
        Variant c;
        // Integers of any width are converted through I4 and floating-point values through R8, so
        // a script's 12.0 reaches an int16_t parameter as 12.
        constexpr auto type = std::is_floating_point_v<N> ? com::VarType::R8 : com::VarType::I4;
        if (com::Failed(com::ChangeType(v, type, c))) return false;
        if constexpr (std::is_floating_point_v<N>) {
            value = c.RealValue();
        } else {
            value = static_cast<N>(c.IntegerValue());
        }
        return true;
    }
    N Get() const { return value; }
};

// The variant is passed on unconverted, so this argument cannot cause a type mismatch.
template <> struct In<const Variant&> {
    Variant value;
    bool From(const Variant& v) {
        value = v;
        return true;
    }
    const Variant& Get() const { return value; }
};

// An interface argument: an object, or nothing.
template <typename I> struct In<I*> {
    com::Ptr<I> value;
    bool From(const Variant& v) {
        // A variant that carries no object passes as a null pointer, which the member must be
        // ready for. A string is refused instead, so a name given in place of an object ends as a
        // type mismatch.
        if (v.Object() == nullptr) return v.Type() != com::VarType::Bstr;
        void* out = nullptr;
        if (com::Failed(v.Object()->QueryInterface(I::kIid, &out))) return false;
        // QueryInterface returned a reference that belongs to us. Adopt takes it over without
        // adding another, and the Ptr releases it when the slots go away after the call.
        value = com::Ptr<I>::Adopt(static_cast<I*>(out));
        return true;
    }
    I* Get() const { return value.Get(); }
};

// Storage for a trailing out-parameter. The value starts zeroed or empty, so a member that
// succeeds without writing to its pointer still gives a defined result.
template <typename T> struct Out {
    T value{};
    T* Get() { return &value; }
    // The variant's kind follows from the C++ type. An int16_t is marked as I2 explicitly, a type
    // with a Get() method is taken for a smart pointer and goes out as an object, and the rest
    // relies on Variant's own constructors.
    void Put(Variant* r) const {
        if constexpr (std::is_same_v<T, Variant>) {
            *r = value;
        } else if constexpr (std::is_same_v<T, std::int16_t>) {
            *r = Variant::Integer(com::VarType::I2, value);
        } else if constexpr (requires { value.Get(); }) {
            *r = Variant::Dispatch(com::Ptr<com::IUnknown>(value.Get()));
        } else {
            *r = Variant(value);
        }
    }
};

// An interface out-parameter: the reference handed back is owned here.
template <typename I> struct Out<I*> {
    com::Ptr<I> value;
    I** Get() { return value.Put(); }
    void Put(Variant* r) const { *r = Variant::Dispatch(com::Ptr<com::IUnknown>(value.Get())); }
};

// Tells outputs from inputs by type alone. An I* stays false and is read as an object argument,
// while an I** is an output. A new kind of output needs a line here, since otherwise Slot would
// pick In for it.
template <typename T> constexpr bool kIsOut = false;
template <> constexpr bool kIsOut<std::u16string*> = true;
template <> constexpr bool kIsOut<std::int32_t*> = true;
template <> constexpr bool kIsOut<std::int16_t*> = true;
template <> [[maybe_unused]] constexpr bool kIsOut<double*> = true;
template <> constexpr bool kIsOut<Variant*> = true;
template <typename I> constexpr bool kIsOut<I**> = true;

// Chooses the storage for a parameter: std::u16string* becomes Out<std::u16string>, I** becomes
// Out<I*>, and cvo::Text becomes In<cvo::Text>.
template <typename A>
using Slot = std::conditional_t<kIsOut<A>, Out<std::remove_pointer_t<A>>, In<A>>;

template <auto F> struct Member;
// Takes the parameter list from the type of the member pointer, so a table row needs no
// description of its arguments. For GetPropertyValue, with three texts and a std::u16string*,
// kCount is 4, kHasOut is true and kInputs is 3.
template <typename... A, com::HResult (CvWorkspace::*F)(A...)> struct Member<F> {
    static constexpr std::size_t kCount = sizeof...(A);
    // The last parameter alone is examined. The index 0 and the added void* keep tuple_element_t
    // valid for a member without parameters, because the type is formed even when kCount > 0 is
    // already false.
    static constexpr bool kHasOut =
        kCount > 0 &&
        kIsOut<std::tuple_element_t<kCount == 0 ? 0 : kCount - 1, std::tuple<A..., void*>>>;
    static constexpr std::size_t kInputs = kCount - (kHasOut ? 1 : 0);

    static com::HResult Invoke(CvWorkspace& self, std::span<const Variant> args, Variant* result) {
        // The count must match exactly, as there are no optional arguments. The check also keeps
        // args[K] in Call within range.
        if (args.size() != kInputs) return com::DISP_E_BADPARAMCOUNT;
        return Call(self, args, result, std::index_sequence_for<A...>{});
    }

    template <std::size_t... I>
    static com::HResult Call(CvWorkspace& self, [[maybe_unused]] std::span<const Variant> args,
                             [[maybe_unused]] Variant* result, std::index_sequence<I...>) {
        // The slots live until Call returns, so the texts and pointers obtained from Get stay
        // valid throughout the member call.
        [[maybe_unused]] std::tuple<Slot<A>...> slots;
        [[maybe_unused]] const auto load =
            [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
                // The output slot has no counterpart in args, so it is skipped and counts as
                // loaded.
                if constexpr (K < kInputs) {
                    return std::get<K>(slots).From(args[K]);
                } else {
                    return true;
                }
            };
        // The fold runs from left to right and stops at the first failed conversion, so the member
        // is never called with partly converted arguments.
        if (!(load(std::integral_constant<std::size_t, I>{}) && ...))
            return com::DISP_E_TYPEMISMATCH;
        const com::HResult hr = (self.*F)(std::get<I>(slots).Get()...);
        if constexpr (kHasOut) {
            // After a failure the caller's result is left untouched, and a caller may pass null
            // when it does not want the value.
            if (com::Succeeded(hr) && result != nullptr) std::get<kCount - 1>(slots).Put(result);
        }
        return hr;
    }
};

// Wraps a member function pointer as a handler of the one signature the table expects.
template <auto F> constexpr com::DispatchHandler<CvWorkspace> M = &Member<F>::Invoke;

using W = CvWorkspace;

} // namespace

const com::DispatchTable<CvWorkspace>& CvWorkspace::Table() {
    // Built on the first call and shared by all workspaces, which works because the handlers
    // receive their workspace as an argument. A row with a single handler is a method. A row with
    // nullptr first is a property, with its getter next and then, where it can be written, its
    // setter. The getters have no inputs and return their out-parameter.
    static const com::DispatchTable<CvWorkspace> table = {
        {u"Initialize", M<&W::Initialize>},
        {u"Terminate", M<&W::Terminate>},
        {u"OpenSession", M<&W::OpenSession>},
        {u"CloseSession", M<&W::CloseSession>},
        {u"SaveSession", M<&W::SaveSession>},
        {u"RestoreSession", M<&W::RestoreSession>},
        {u"IsSessionOpen", M<&W::IsSessionOpen>},
        {u"BeginWaitCursor", M<&W::BeginWaitCursor>},
        {u"EndWaitCursor", M<&W::EndWaitCursor>},
        {u"SetTraceLevel", M<&W::SetTraceLevel>},
        {u"SaveMode", nullptr, M<&W::GetSaveMode>, M<&W::PutSaveMode>},
        {u"SessionFileName", nullptr, M<&W::GetSessionFileName>, M<&W::PutSessionFileName>},
        {u"HelpFile", nullptr, M<&W::GetHelpFile>, M<&W::PutHelpFile>},
        {u"RefreshToolbars", M<&W::RefreshToolbars>},
        {u"SetStatus", M<&W::SetStatus>},
        {u"ActiveView", nullptr, M<&W::GetActiveView>},
        {u"OpenedDocuments", nullptr, M<&W::GetOpenedDocuments>},
        {u"OpenedViews", nullptr, M<&W::GetOpenedViews>},
        {u"SelectedGraphics", nullptr, M<&W::GetSelectedGraphics>},
        {u"SelectedFlags", nullptr, M<&W::GetSelectedFlags>},
        {u"DocumentTypes", nullptr, M<&W::GetDocumentTypes>},
        {u"GraphicTypes", nullptr, M<&W::GetGraphicTypes>},
        {u"GetDocumentType", M<&W::GetDocumentType>},
        {u"GetGraphicType", M<&W::GetGraphicType>},
        {u"GetFlagModel", M<&W::GetFlagModel>},
        {u"GetPatternModel", M<&W::GetPatternModel>},
        {u"FlagModels", nullptr, M<&W::GetFlagModels>},
        {u"PatternModels", nullptr, M<&W::GetPatternModels>},
        {u"GetSymbol", M<&W::GetSymbol>},
        {u"OpenDocument", M<&W::OpenDocument>},
        {u"OpenFormDocument", M<&W::OpenFormDocument>},
        {u"CreateCommand", M<&W::CreateCommand>},
        {u"UnselectAll", M<&W::UnselectAll>},
        {u"SendDocumentEvent", M<&W::SendDocumentEvent>},
        {u"SendGraphicEvent", M<&W::SendGraphicEvent>},
        {u"SendViewEvent", M<&W::SendViewEvent>},
        {u"SendEvent", M<&W::SendEvent>},
        {u"GetInteractorMode", M<&W::GetInteractorMode>},
        {u"SetInteractorMode", M<&W::SetInteractorMode>},
        {u"SetEffect", M<&W::SetEffect>},
        {u"GetEffect", M<&W::GetEffect>},
        {u"IsEffectSet", M<&W::IsEffectSet>},
        {u"TileViews", M<&W::TileViews>},
        {u"UnsetTileArea", M<&W::UnsetTileArea>},
        {u"PrintSetup", M<&W::PrintSetup>},
        {u"GetHighlightingEffect", M<&W::GetHighlightingEffect>},
        {u"SetHighlightingEffect", M<&W::SetHighlightingEffect>},
        {u"RemoveHighlightingEffect", M<&W::RemoveHighlightingEffect>},
        {u"IsHighlightingEffectSet", M<&W::IsHighlightingEffectSet>},
        {u"LoadString", M<&W::LoadString>},
        {u"AddDataSource", M<&W::AddDataSource>},
        {u"AddUserProcedures", M<&W::AddUserProcedures>},
        {u"AddUserAttributes", M<&W::AddUserAttributes>},
        {u"DataSources", nullptr, M<&W::GetDataSources>},
        {u"UserAttributeSets", nullptr, M<&W::GetUserAttributeSets>},
        {u"UserProcedureSets", nullptr, M<&W::GetUserProcedureSets>},
        {u"GetDataSource", M<&W::GetDataSource>},
        {u"CreateFlagModel", M<&W::CreateFlagModel>},
        {u"CreatePatternModel", M<&W::CreatePatternModel>},
        {u"CreateGraphicType", M<&W::CreateGraphicType>},
        {u"CreateDocumentType", M<&W::CreateDocumentType>},
        {u"CreateAssociation", M<&W::CreateAssociation>},
        {u"CreateBehavior", M<&W::CreateBehavior>},
        {u"SaveWorkspace", M<&W::SaveWorkspace>},
        {u"Behaviors", nullptr, M<&W::GetBehaviors>},
        {u"Execute", M<&W::Execute>},
        {u"GetContextAttribute", M<&W::GetContextAttribute>},
        {u"SetContextAttribute", M<&W::SetContextAttribute>},
        {u"GetPropertyValue", M<&W::GetPropertyValue>},
        {u"SetPropertyValue", M<&W::SetPropertyValue>},
        {u"GetUserData", M<&W::GetUserData>},
        {u"SetUserData", M<&W::SetUserData>},
    };
    return table;
}

com::HResult CvWorkspace::GetIdOfName(std::u16string_view name, com::DispId* id) {
    return Table().GetIdOfName(name, id);
}

// The id has to come from GetIdOfName, which uses the same table. The argument count and types are
// checked later, in Member::Invoke and Call.
com::HResult CvWorkspace::Invoke(com::DispId id, com::InvokeKind kind,
                                 std::span<const com::Variant> args, com::Variant* result) {
    return Table().Invoke(*this, id, kind, args, result);
}

} // namespace vesk::objectmodel
