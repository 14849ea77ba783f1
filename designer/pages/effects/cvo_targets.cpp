/*
 * Gives the effect settings of different model objects one common interface. Each factory function
 * packs an object's calls into CallTarget::Calls and picks a rule for clearing; CallTarget then
 * runs those calls and passes their results to ThrowIfFailed. The functions hold their own
 * com::Ptr, so the object lives at least as long as its target. No effect value is cached: each
 * read goes to the object. Apart from the targets, GraphicTypeSubSymbols collects the sub-symbol
 * names of the symbol that a graphic type's effect names.
 */
#include "designer/pages/effects/cvo_targets.h"

#include <functional>
#include <utility>

#include "cvo/views.h"
#include "designer/pages/effects/effect_labels.h"
#include "designer/panel/cvo_panel.h"

namespace vesk::designer::pages::effects {

namespace {

using panel::ThrowIfFailed;

// What Clear does with an emptied row: take the setting away, store an empty text, or leave the
// object alone.
enum class OnEmpty { Remove, EmptyText, Nothing };

// An effect target over four calls of an object, and the effects an empty row sets to the
// empty text instead of its rule.
class CallTarget final : public EffectTarget {
  public:
    // The four calls of one object. remove may be empty only if the target's rule is not Remove,
    // because Clear calls it under that rule without a test and an empty std::function throws when
    // called.
    struct Calls {
        std::function<com::HResult(std::int32_t, std::int16_t*)> isSet;
        std::function<com::HResult(std::int32_t, com::Variant*)> get;
        std::function<com::HResult(std::int32_t, const com::Variant&)> set;
        std::function<com::HResult(std::int32_t)> remove; // empty: the object removes nothing
    };
    CallTarget(Calls calls, OnEmpty rule, std::vector<std::int32_t> emptyText = {})
        : calls_(std::move(calls)), rule_(rule), emptyText_(std::move(emptyText)) {}

    bool IsSet(std::int32_t effect) override {
        std::int16_t set = 0;
        ThrowIfFailed(calls_.isSet(effect, &set), "IsEffectSet");
        return set != 0;
    }
    com::Variant Get(std::int32_t effect) override {
        com::Variant value;
        ThrowIfFailed(calls_.get(effect, &value), "GetEffect");
        return value;
    }
    void Set(std::int32_t effect, const com::Variant& value) override {
        ThrowIfFailed(calls_.set(effect, value), "SetEffect");
    }
    // Returns whether the object was changed, so false also covers an effect that was already
    // clear.
    bool Clear(std::int32_t effect) override {
        OnEmpty rule = rule_;
        // A code in emptyText_ overrides the target's general rule. For the workspace the rule is
        // Nothing, yet clearing 1077 goes to EmptyText and writes ""; clearing a code other than
        // 1077 and 1078 returns false.
        for (const std::int32_t code : emptyText_)
            if (code == effect) rule = OnEmpty::EmptyText;
        switch (rule) {
        case OnEmpty::Nothing:
            return false;
        case OnEmpty::EmptyText:
            // Writes only if needed. An effect that is not set is still written, since an explicit
            // empty text differs from no setting; IsSet is asked first so that Get runs on set
            // effects only.
            if (IsSet(effect) && ValueText(Get(effect)).empty()) return false;
            Set(effect, com::Variant(u""));
            return true;
        case OnEmpty::Remove:
            // An effect that is not set is not removed again, and the caller learns that nothing
            // changed.
            if (!IsSet(effect)) return false;
            ThrowIfFailed(calls_.remove(effect), "RemoveEffect");
            return true;
        }
        return false;
    }

  private:
    Calls calls_;
    OnEmpty rule_;
    // Codes that Clear sets to the empty text whatever rule_ says.
    std::vector<std::int32_t> emptyText_;
};

// The effect members every object with graphic settings has under the same names.
template <typename T> CallTarget::Calls PlainCalls(com::Ptr<T> object) {
    // The entries fill Calls by position, so their order must follow its fields: isSet, get, set,
    // remove. Each function keeps its own counted pointer.
    return {
        [object](std::int32_t e, std::int16_t* out) { return object->IsEffectSet(e, out); },
        [object](std::int32_t e, com::Variant* out) { return object->GetEffect(e, out); },
        [object](std::int32_t e, const com::Variant& v) { return object->SetEffect(e, v); },
        [object](std::int32_t e) { return object->RemoveEffect(e); },
    };
}

// As PlainCalls, with the sub-symbol's name put before the effect code. The name is copied into
// each function, so the caller's text need not outlive the target.
template <typename T> CallTarget::Calls SubSymbolCalls(com::Ptr<T> object, std::u16string sub) {
    return {
        [object, sub](std::int32_t e, std::int16_t* out) {
            return object->IsSubSymbolEffectSet(sub, e, out);
        },
        [object, sub](std::int32_t e, com::Variant* out) {
            return object->GetSubSymbolEffect(sub, e, out);
        },
        [object, sub](std::int32_t e, const com::Variant& v) {
            return object->SetSubSymbolEffect(sub, e, v);
        },
        [object, sub](std::int32_t e) { return object->RemoveSubSymbolEffect(sub, e); },
    };
}

constexpr std::int32_t kPatternText = 1109;
// The same code as kSymbolName in GraphicTypeSubSymbols, but clearing differs by object: a pattern
// model gets an empty text, a graphic type has the effect removed.
constexpr std::int32_t kPatternSymbolName = 1021;
constexpr std::int32_t kDefaultFlagSymbol = 1077;
constexpr std::int32_t kDefaultNodeSymbol = 1078;

} // namespace

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvGraphicType> type) {
    return std::make_unique<CallTarget>(PlainCalls(std::move(type)), OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvProperty> property) {
    return std::make_unique<CallTarget>(PlainCalls(std::move(property)), OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvPropertyFilter> filter) {
    return std::make_unique<CallTarget>(PlainCalls(std::move(filter)), OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvFlagModel> model) {
    return std::make_unique<CallTarget>(PlainCalls(std::move(model)), OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvPatternModel> model) {
    // Clearing 1109 or 1021 stores "", clearing another effect removes it.
    return std::make_unique<CallTarget>(PlainCalls(std::move(model)), OnEmpty::Remove,
                                        std::vector{kPatternText, kPatternSymbolName});
}

std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvWorkspace> workspace) {
    // The null remove is allowed because no path of Clear reaches it here: the rule is Nothing,
    // and the two listed codes go to EmptyText.
    CallTarget::Calls calls{
        [workspace](std::int32_t e, std::int16_t* out) { return workspace->IsEffectSet(e, out); },
        [workspace](std::int32_t e, com::Variant* out) { return workspace->GetEffect(e, out); },
        [workspace](std::int32_t e, const com::Variant& v) { return workspace->SetEffect(e, v); },
        nullptr,
    };
    return std::make_unique<CallTarget>(std::move(calls), OnEmpty::Nothing,
                                        std::vector{kDefaultFlagSymbol, kDefaultNodeSymbol});
}

std::unique_ptr<EffectTarget> HighlightingOf(com::Ptr<cvo::ICvWorkspace> workspace) {
    // Unlike the workspace's plain effects, highlighting effects have a remove call, so these rows
    // follow the Remove rule.
    CallTarget::Calls calls{
        [workspace](std::int32_t e, std::int16_t* out) {
            return workspace->IsHighlightingEffectSet(e, out);
        },
        [workspace](std::int32_t e, com::Variant* out) {
            return workspace->GetHighlightingEffect(e, out);
        },
        [workspace](std::int32_t e, const com::Variant& v) {
            return workspace->SetHighlightingEffect(e, v);
        },
        [workspace](std::int32_t e) { return workspace->RemoveHighlightingEffect(e); },
    };
    return std::make_unique<CallTarget>(std::move(calls), OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> SubSymbolOf(com::Ptr<cvo::ICvGraphicType> type,
                                          std::u16string subSymbol) {
    return std::make_unique<CallTarget>(SubSymbolCalls(std::move(type), std::move(subSymbol)),
                                        OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> SubSymbolOf(com::Ptr<cvo::ICvPropertyFilter> filter,
                                          std::u16string subSymbol) {
    return std::make_unique<CallTarget>(SubSymbolCalls(std::move(filter), std::move(subSymbol)),
                                        OnEmpty::Remove);
}

std::unique_ptr<EffectTarget> PoleOf(com::Ptr<cvo::ICvGraphicType> type, std::u16string flagModel) {
    // Pole effects are addressed by flag model name and effect code together, so one target covers
    // the poles of a single flag model on this type.
    CallTarget::Calls calls{
        [type, flagModel](std::int32_t e, std::int16_t* out) {
            return type->IsPoleEffectSet(flagModel, e, out);
        },
        [type, flagModel](std::int32_t e, com::Variant* out) {
            return type->GetPoleEffect(flagModel, e, out);
        },
        [type, flagModel](std::int32_t e, const com::Variant& v) {
            return type->SetPoleEffect(flagModel, e, v);
        },
        [type, flagModel](std::int32_t e) { return type->RemovePoleEffect(flagModel, e); },
    };
    return std::make_unique<CallTarget>(std::move(calls), OnEmpty::Remove);
}

std::vector<std::u16string> GraphicTypeSubSymbols(cvo::ICvGraphicType& type,
                                                  cvo::ICvWorkspace& workspace) {
    constexpr std::int32_t kSymbolName = 1021;
    std::vector<std::u16string> names;
    // The chain runs from the effect to its symbol name, the symbol and its sub-symbols. An unset
    // effect, an empty name, a null symbol or a null collection ends it with an empty list; a
    // failed call goes to ThrowIfFailed instead.
    std::int16_t set = 0;
    ThrowIfFailed(type.IsEffectSet(kSymbolName, &set), "IsEffectSet");
    if (set == 0) return names;
    com::Variant value;
    ThrowIfFailed(type.GetEffect(kSymbolName, &value), "GetEffect");
    const std::u16string name = ValueText(value);
    if (name.empty()) return names;
    com::Ptr<cvo::ICvSymbol> symbol;
    ThrowIfFailed(workspace.GetSymbol(name, symbol.Put()), "GetSymbol");
    if (!symbol) return names;
    com::Ptr<cvo::ICvSymbols> subs;
    ThrowIfFailed(symbol->GetSubSymbols(subs.Put()), "SubSymbols");
    if (!subs) return names;
    std::int32_t count = 0;
    ThrowIfFailed(subs->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvSymbol> sub;
        ThrowIfFailed(subs->GetItem(i, sub.Put()), "Item");
        std::u16string subName;
        // A null sub-symbol still adds an empty name, which keeps positions in step with the
        // collection: item i is at names[i - 1]. With three items and the second null, the list is
        // first name, "", third name.
        if (sub) ThrowIfFailed(sub->GetName(&subName), "Name");
        names.push_back(std::move(subName));
    }
    return names;
}

} // namespace vesk::designer::pages::effects
