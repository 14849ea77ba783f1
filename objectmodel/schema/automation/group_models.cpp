/*
 * Reads and changes the flag and pattern models of the engine group behind a graphic type, and the
 * flag model of a single property. The functions that take a type ask schema::FindGroup for the
 * group, and those that also take a name turn it into an engine handle with ByName. The engine is
 * changed only after these lookups succeed, so a message number is returned before anything is
 * touched.
 */
#include "group_models.h"

#include "effect_table.h"

#include "objectmodel/schema/engine_group.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

constexpr int kFlagModelType = 2001;
constexpr int kPatternModelType = 2007;
constexpr int kGroupClass = 1172;

// The view need not end in a null unit, so the name is copied into keep, which supplies one. The
// returned pointer points into keep and is valid only while keep lives unchanged.
const FChar* GroupText(std::u16string_view name, std::u16string& keep) {
    keep = name;
    return reinterpret_cast<const FChar*>(keep.c_str());
}

void* ByName(int type, std::u16string_view name) {
    std::u16string keep;
    return FGetObjectByName(type, GroupText(name, keep));
}

} // namespace

// Flag and pattern models have separate engine getters, so the caller must say through pattern
// which sort of handle it passes.
std::u16string ModelName(void* model, bool pattern) {
    FEventParameter value{};
    value.kind = -1;
    if (pattern)
        FGetPatternModelAttribute(model, FObjectName, &value);
    else
        FGetFlagModelAttribute(model, FObjectName, &value);
    return TextOfValue(value);
}

std::vector<void*> GroupFlagModels(schema::GraphicType& type) {
    std::vector<void*> out;
    void* group = schema::FindGroup(type, true);
    FObjectList* list = group ? FGetGroupFlagModels(group) : nullptr;
    for (FListCell* c = list ? list->first : nullptr; c; c = c->next)
        out.push_back(c->value);
    // The handles were copied into out above, so the result outlives the list.
    if (list) FDeleteList(list);
    return out;
}

void* FindGroupFlagModel(void* group, std::u16string_view name) {
    void* found = nullptr;
    FObjectList* list = FGetGroupFlagModels(group);
    for (FListCell* c = list ? list->first : nullptr; c; c = c->next)
        if (ModelName(c->value, false) == name) found = c->value;
    if (list) FDeleteList(list);
    return found;
}

std::int32_t AttachFlagModel(schema::GraphicType& type, std::u16string_view name,
                             std::int32_t mode) {
    void* group = schema::FindGroup(type, true);
    if (!group) return 1267;
    // A name already in the group answers 0 before mode is looked at, so attaching it again with
    // another mode keeps the existing flag as it is.
    if (FindGroupFlagModel(group, name)) return 0;
    void* model = ByName(kFlagModelType, name);
    if (!model) return 1263;
    FCreateFlag(model, mode, group, 0);
    return 0;
}

std::int32_t DetachFlagModel(schema::GraphicType& type, std::u16string_view name) {
    void* group = schema::FindGroup(type, true);
    // Without a group nothing can be attached, so this counts as done: 0, where AttachFlagModel
    // answers 1267. The name is not looked up in that case.
    if (!group) return 0;
    void* model = ByName(kFlagModelType, name);
    if (!model) return 1263;
    FDeleteFlag(model, group);
    return 0;
}

std::int32_t SetGroupPatternModel(schema::GraphicType& type, std::u16string_view name) {
    void* group = schema::FindGroup(type, true);
    if (!group) return 1267;
    void* model = ByName(kPatternModelType, name);
    if (!model) return 1222;
    // The engine draws patterns along links only and refuses the model silently elsewhere.
    FEventParameter kind{};
    kind.kind = -1;
    FGetGroupAttribute(group, kGroupClass, &kind);
    // The integer is read only once kind says that one was filled in. As the model is looked up
    // earlier, an unknown name on a type that is not a link answers 1222, not 1225.
    if (!(kind.kind == 1 && kind.integer == F_LINK_TYPE)) return 1225;
    FSetGroupAttribute(group, FPatternModel, model);
    return 0;
}

std::int32_t RemoveGroupPatternModel(schema::GraphicType& type, std::u16string_view name) {
    void* group = schema::FindGroup(type, true);
    if (!group) return 0;
    if (!ByName(kPatternModelType, name)) return 1222;
    FUnsetGroupAttribute(group, FPatternModel);
    return 0;
}

void SetPropertyFlagModel(void* property, std::u16string_view name) {
    FUnsetPropertyAttribute(property, FDisplayFlagModel);
    if (name.empty()) return;
    if (void* model = ByName(kFlagModelType, name))
        FSetPropertyAttribute(property, FDisplayFlagModel, model, 0);
}

void* PropertyFlagModel(void* property) {
    FEventParameter value{};
    // The preset -1 differs from the 4 tested below, so a value the engine leaves unfilled reads
    // as no model.
    value.kind = -1;
    FGetPropertyAttribute(property, FDisplayFlagModel, &value);
    return value.kind == 4 ? value.object : nullptr;
}

void* GroupPatternModel(schema::GraphicType& type) {
    void* group = schema::FindGroup(type, true);
    if (!group) return nullptr;
    FEventParameter value{};
    value.kind = -1;
    FGetGroupAttribute(group, FPatternModel, &value);
    return value.kind == 4 ? value.object : nullptr;
}

} // namespace vesk::cvo
