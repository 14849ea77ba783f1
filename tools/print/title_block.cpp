/*
 * Exposes title blocks and their attributes to late-bound callers and guards their collections
 * against duplicate names. The Property template turns a data member into a table entry with a
 * getter and a converting setter, and each Table function lists such entries for its class.
 * AddAttribut is the one entry that is a method; it unpacks its argument and passes it to the C++
 * AddAttribut, so both ways of adding share the same check.
 */
#include "print/title_block.h"

#include "errors/component_error.h"

namespace vesk::tools {
namespace {

// A field read and written by name through late binding.
template <typename Object, typename Field, Field Object::*Member>
com::DispatchMember<Object> Property(std::u16string_view name) {
    // The second slot is the method to call, null for a property; the getter and then the setter
    // follow.
    return {name, nullptr,
            [](Object& self, std::span<const com::Variant>, com::Variant* out) {
                // A caller that wants no result is not an error.
                if (out == nullptr) return com::S_OK;
                // The field's type picks the variant type at compile time, so a bool arrives as a
                // Boolean and a 16-bit field as I2.
                if constexpr (std::is_same_v<Field, bool>) {
                    *out = com::Variant::Boolean(self.*Member);
                } else if constexpr (std::is_same_v<Field, std::int16_t>) {
                    *out = com::Variant::Integer(com::VarType::I2, self.*Member);
                } else {
                    *out = com::Variant(self.*Member);
                }
                return com::S_OK;
            },
            [](Object& self, std::span<const com::Variant> args, com::Variant*) {
                // An assignment carries exactly one value.
                if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                if constexpr (std::is_same_v<Field, com::Variant>) {
                    // A Variant field takes whatever type the caller sends, without conversion.
                    self.*Member = args[0];
                    return com::S_OK;
                } else {
                    constexpr com::VarType kType =
                        std::is_same_v<Field, bool>           ? com::VarType::Bool
                        : std::is_same_v<Field, std::int16_t> ? com::VarType::I2
                        : std::is_same_v<Field, std::int32_t> ? com::VarType::I4
                        : std::is_same_v<Field, double>       ? com::VarType::R8
                                                              : com::VarType::Bstr;
                    com::Variant converted;
                    // Conversion goes into a temporary, so a value that does not convert returns
                    // its error and leaves the field as it was. The text "12" assigned to
                    // FieldSize is stored as the number 12.
                    const com::HResult hr = com::ChangeType(args[0], kType, converted);
                    if (com::Failed(hr)) return hr;
                    if constexpr (std::is_same_v<Field, std::u16string>) {
                        self.*Member = converted.Text();
                    } else if constexpr (std::is_same_v<Field, double>) {
                        self.*Member = converted.RealValue();
                    } else if constexpr (std::is_same_v<Field, bool>) {
                        // Automation's True is -1, so the test is for nonzero rather than for 1.
                        self.*Member = converted.IntegerValue() != 0;
                    } else {
                        // The value was already converted to the field's own width, so this cast
                        // cuts nothing off.
                        self.*Member = static_cast<Field>(converted.IntegerValue());
                    }
                    return com::S_OK;
                }
            }};
}

} // namespace

const com::DispatchTable<TitleBlockAttribut>& TitleBlockAttribut::Table() {
    using T = TitleBlockAttribut;
    // Built on the first call and shared by all objects of the class; the entries hold no object,
    // which is passed in as self.
    static const com::DispatchTable<T> table = {
        Property<T, com::Variant, &T::value>(u"Value"),
        Property<T, std::int16_t, &T::numPort>(u"NumPort"),
        Property<T, std::u16string, &T::attName>(u"AttName"),
        Property<T, std::u16string, &T::label>(u"Label"),
        Property<T, double, &T::textSize>(u"TextSize"),
        Property<T, std::int16_t, &T::fieldSize>(u"FieldSize"),
        Property<T, bool, &T::locked>(u"Locked"),
        Property<T, std::int16_t, &T::font>(u"Font"),
        Property<T, std::int32_t, &T::textAlignment>(u"TextAlignment"),
    };
    return table;
}

const com::DispatchTable<TitleBlock>& TitleBlock::Table() {
    using T = TitleBlock;
    static const com::DispatchTable<T> table = {
        Property<T, double, &T::size>(u"Size"),
        Property<T, std::int32_t, &T::position>(u"Position"),
        Property<T, std::u16string, &T::name>(u"Name"),
        Property<T, std::u16string, &T::titleAttribut>(u"TitleAttribut"),
        Property<T, std::u16string, &T::cgmName>(u"CGMName"),
        {u"AddAttribut",
         [](T& self, std::span<const com::Variant> args, com::Variant* out) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             com::Ptr<TitleBlockAttribut> attribut(OurObject<TitleBlockAttribut>(args[0]));
             // An argument that is not one of our attribute objects is refused here, because
             // AddAttribut uses its pointer without a test.
             if (!attribut) return com::DISP_E_TYPEMISMATCH;
             const com::HResult hr = self.AddAttribut(std::move(attribut));
             // True is handed back only after a successful add; a duplicate name returns the
             // failure and leaves the result untouched.
             if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Boolean(true);
             return hr;
         }},
    };
    return table;
}

// The attribute must not be null. Names are compared exactly, so this check treats "Date" and
// "DATE" as different, and a repeated name raises component error 1005 before the collection is
// touched.
com::HResult TitleBlock::AddAttribut(com::Ptr<TitleBlockAttribut> attribut) {
    for (const auto& existing : attributs_.Items())
        if (existing->attName == attribut->attName) return RaiseComponentError(1005);
    // Copied beforehand, since the order in which arguments are evaluated is not fixed and the
    // move could empty attribut before its name is read.
    const std::u16string key = attribut->attName;
    return attributs_.Add(key, std::move(attribut));
}

// Follows the same pattern as AddAttribut: a non-null block, an exact comparison of names, and
// component error 1009 for one already present.
com::HResult AddTitleBlock(TitleBlocks& blocks, com::Ptr<TitleBlock> block) {
    for (const auto& existing : blocks.Items())
        if (existing->name == block->name) return RaiseComponentError(1009);
    const std::u16string key = block->name;
    return blocks.Add(key, std::move(block));
}

} // namespace vesk::tools
