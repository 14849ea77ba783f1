// Title blocks: a symbol printed in a corner of the page whose label ports show values such
// as the document's name or the date. A block holds its text zones (attributes) by name.
#pragma once

#include "platform/com/dispatch.h"
#include "print/keyed_list.h"

#include <cstdint>
#include <string>

namespace vesk::tools {

// Corners of the page (top 12, 22, 32; bottom 14, 24, 34: left, centre, right).
inline constexpr std::int32_t kTitleBlockBottomCenter = 24;
// Alignment of a printed value on its port.
inline constexpr std::int32_t kAlignmentHalfLeft = 13;

inline constexpr char16_t kTitleBlockAttributProgId[] = u"CvToolsComp.CvTitleBlockAttribut";
inline constexpr char16_t kTitleBlockProgId[] = u"CvToolsComp.CvTitleBlock";

// One text zone of a title block.
class TitleBlockAttribut final : public com::DispatchObject<TitleBlockAttribut, com::IDispatch> {
  public:
    static const com::DispatchTable<TitleBlockAttribut>& Table();

    com::Variant value;
    std::int16_t numPort = 0;
    std::u16string attName;
    std::u16string label;
    double textSize = 0.02;
    std::int16_t fieldSize = 20;
    bool locked = false;
    std::int16_t font = 1;
    std::int32_t textAlignment = kAlignmentHalfLeft;
};

// One title block.
class TitleBlock final : public com::DispatchObject<TitleBlock, com::IDispatch> {
  public:
    static const com::DispatchTable<TitleBlock>& Table();

    // Component error 1005 for a name already there exactly; the collection's duplicate-key
    // error for one that differs only in letter case.
    com::HResult AddAttribut(com::Ptr<TitleBlockAttribut> attribut);
    const KeyedList<TitleBlockAttribut>& Attributs() const { return attributs_; }

    std::u16string name;
    std::u16string cgmName;
    std::u16string titleAttribut;
    double size = 1;
    std::int32_t position = kTitleBlockBottomCenter;

  private:
    KeyedList<TitleBlockAttribut> attributs_;
};

// The object of a value when it is one of this library's T; null otherwise.
template <typename T> T* OurObject(const com::Variant& value) {
    if (value.Object() == nullptr) return nullptr;
    const auto dispatch = com::Ptr<com::IUnknown>(value.Object()).As<com::IDispatch>();
    return dynamic_cast<T*>(dispatch.Get());
}

// The title blocks known to a printing object, by name.
using TitleBlocks = KeyedList<TitleBlock>;

// Component error 1009 for a name already there exactly, else as KeyedList::Add.
com::HResult AddTitleBlock(TitleBlocks& blocks, com::Ptr<TitleBlock> block);

} // namespace vesk::tools
