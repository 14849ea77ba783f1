// The members of the property toggles by name: the popup's items call them so.
#include "properties/property_management.h"

namespace vesk::tools {
namespace {

using T = PropertyManagement;
using Args = std::span<const com::Variant>;

// The first texts of the arguments; the rest (optional ones) stay empty.
bool Texts(Args args, std::size_t from, std::size_t to, std::u16string* out) {
    // Covers arguments from "from" up to but not including "to", and out needs room for that many
    // strings. On a failure the texts before the bad one have already been written.
    for (std::size_t i = from; i < to && i < args.size(); ++i) {
        com::Variant text;
        if (com::Failed(com::ChangeType(args[i], com::VarType::Bstr, text))) return false;
        out[i - from] = text.Text();
    }
    return true;
}

// The question is a template argument, so the instance is a plain function that captures nothing,
// and one body serves the three questions.
template <com::HResult (T::*Ask)(std::u16string_view, std::u16string_view, bool*)>
com::HResult AskBool(T& self, Args args, com::Variant* out) {
    std::u16string names[2];
    // A third argument is accepted but not read.
    if (args.size() < 2 || args.size() > 3) return com::DISP_E_BADPARAMCOUNT;
    if (!Texts(args, 0, 2, names)) return com::DISP_E_TYPEMISMATCH;
    bool answer = false;
    const com::HResult hr = (self.*Ask)(names[0], names[1], &answer);
    // The result is written only on success, and a caller that wants none may pass null.
    if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Boolean(answer);
    return hr;
}

com::HResult AsBool(const com::Variant& value, bool* out) {
    com::Variant b;
    const com::HResult hr = com::ChangeType(value, com::VarType::Bool, b);
    // A failed conversion leaves *out alone, so a bad assignment keeps the property's old value
    // and a bad argument keeps its default.
    if (com::Succeeded(hr)) *out = b.IntegerValue() != 0;
    return hr;
}

// Builds the table entry of a readable and writable property: its name, no method, a getter and a
// setter. The member pointer is a template argument, which lets both lambdas do without captures.
template <typename Field, Field T::*Member> com::DispatchMember<T> Property(std::u16string_view n) {
    return {n, nullptr,
            [](T& self, Args, com::Variant* out) {
                if (out == nullptr) return com::S_OK;
                if constexpr (std::is_same_v<Field, bool>)
                    *out = com::Variant::Boolean(self.*Member);
                else
                    *out = com::Variant(self.*Member);
                return com::S_OK;
            },
            [](T& self, Args args, com::Variant*) {
                if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                // The type is chosen at compile time; the string branch would not compile for a
                // bool field.
                if constexpr (std::is_same_v<Field, bool>) {
                    return AsBool(args[0], &(self.*Member));
                } else {
                    // Converted into a local first, so the field changes only when the conversion
                    // worked.
                    std::u16string text;
                    if (!Texts(args, 0, 1, &text)) return com::DISP_E_TYPEMISMATCH;
                    self.*Member = std::move(text);
                    return com::S_OK;
                }
            }};
}

} // namespace

const com::DispatchTable<PropertyManagement>& PropertyManagement::Table() {
    // Built on the first call and shared by all instances. The handlers therefore get the object
    // as an argument and keep nothing themselves.
    static const com::DispatchTable<T> table = {
        {u"Initialize",
         [](T& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             // A value without an object is passed on as null, which ends the following of the
             // current workspace.
             self.Initialize(args[0].Object() != nullptr
                                 ? com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>()
                                 : nullptr);
             return com::S_OK;
         }},
        {u"ToggleStatus",
         [](T& self, Args args, com::Variant*) {
             std::u16string names[2];
             // Exactly the type and property that the popup's command text supplies.
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             if (!Texts(args, 0, 2, names)) return com::DISP_E_TYPEMISMATCH;
             return self.ToggleStatus(names[0], names[1]);
         }},
        {u"ToggleStatus_IsChecked", AskBool<&T::ToggleStatus_IsChecked>},
        {u"ToggleStatus_IsEnabled", AskBool<&T::ToggleStatus_IsEnabled>},
        {u"ToggleDisplayMode",
         [](T& self, Args args, com::Variant*) {
             std::u16string names[2];
             bool value = false;
             if (args.size() < 2 || args.size() > 3) return com::DISP_E_BADPARAMCOUNT;
             if (!Texts(args, 0, 2, names)) return com::DISP_E_TYPEMISMATCH;
             // Optional: with two arguments value stays false, as in the method's own default.
             if (args.size() == 3 && com::Failed(AsBool(args[2], &value)))
                 return com::DISP_E_TYPEMISMATCH;
             return self.ToggleDisplayMode(names[0], names[1], value);
         }},
        {u"ToggleDisplayMode_IsChecked", AskBool<&T::ToggleDisplayMode_IsChecked>},
        {u"ToggleDisplayMode_IsEnabled",
         [](T&, Args args, com::Variant* out) {
             // The count is checked as for the other questions, but the names are not converted
             // since the answer does not depend on them.
             if (args.size() < 2 || args.size() > 3) return com::DISP_E_BADPARAMCOUNT;
             if (out != nullptr) *out = com::Variant::Boolean(true);
             return com::S_OK;
         }},
        {u"ExecutePopupMenu",
         [](T& self, Args args, com::Variant*) {
             // Captions left out stay empty, which ExecutePopupMenu takes as "keep the stored
             // one".
             std::u16string texts[4];
             if (args.size() < 2 || args.size() > 4) return com::DISP_E_BADPARAMCOUNT;
             if (!Texts(args, 0, 4, texts)) return com::DISP_E_TYPEMISMATCH;
             return self.ExecutePopupMenu(texts[0], texts[1], texts[2], texts[3]);
         }},
        {u"StartPopupMenuOnClickOnProperty",
         [](T& self, Args args, com::Variant*) {
             std::u16string texts[2];
             if (args.size() > 3) return com::DISP_E_BADPARAMCOUNT;
             // Only the first two arguments are captions; the third is the click number and is
             // converted on its own below.
             if (!Texts(args, 0, std::min<std::size_t>(args.size(), 2), texts))
                 return com::DISP_E_TYPEMISMATCH;
             // The same default as in the method's declaration. This call passes the number
             // explicitly, so the two have to be changed together.
             com::Variant click(std::int32_t{1});
             if (args.size() == 3 && com::Failed(com::ChangeType(args[2], com::VarType::I4, click)))
                 return com::DISP_E_TYPEMISMATCH;
             self.StartPopupMenuOnClickOnProperty(texts[0], texts[1],
                                                  static_cast<std::int32_t>(click.IntegerValue()));
             return com::S_OK;
         }},
        {u"StopPopupMenuOnClickOnProperty",
         [](T& self, Args, com::Variant*) {
             // Arguments are ignored, whatever their number.
             self.StopPopupMenuOnClickOnProperty();
             return com::S_OK;
         }},
        Property<bool, &T::popupWithStatus>(u"PopupWithStatus"),
        Property<std::u16string, &T::commandNameDisplay>(u"CommandNameDisplay"),
        Property<std::u16string, &T::commandNameEnabled>(u"CommandNameEnabled"),
        Property<bool, &T::autoUndisplay>(u"AutoUndisplay"),
    };
    return table;
}

} // namespace vesk::tools
