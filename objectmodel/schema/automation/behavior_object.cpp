// CvBehavior: names one binding of the model's behaviours by (event, meta type, type name) and
// reaches it, or the binding it inherits, on every call.
#include "cvo/errors.h"
#include "layers.h"
#include "objectmodel/schema/names.h"
#include "objects.h"
#include "registration.h"

namespace vesk::cvo {
namespace {

// Numbered failures of this class go through here, so they are all reported under
// kCvBehaviorClass. Null out pointers and unreadable commands return a plain HRESULT instead.
com::HResult FailBehavior(std::int32_t number) {
    return ReportError(kCvBehaviorClass, number);
}

const schema::Behavior* FindExact(schema::Model& model, std::u16string_view event,
                                  std::int32_t metaType, std::u16string_view typeName) {
    return model.Behaviors().Find(event, metaType, typeName);
}

// The binding of the key, else of the type's parents nearest first, else the default one.
const schema::Behavior* FindAction(schema::Model& model, std::u16string_view event,
                                   std::int32_t metaType, std::u16string_view typeName) {
    // For a type C with parent B and grandparent A, the keys tried are C, B, A and then the
    // default. The first hit wins, so a nearer binding hides a farther one.
    if (const schema::Behavior* b = FindExact(model, event, metaType, typeName)) return b;
    // A null from ResolveType, for instance for a meta type it does not handle, skips the parents
    // and leaves only the default to try.
    if (const schema::ObjectType* type = ResolveType(typeName, metaType))
        for (const schema::ObjectType* at = type->Parent(); at; at = at->Parent())
            if (const schema::Behavior* b = FindExact(model, event, metaType, at->Name())) return b;
    // With an empty type name the first lookup has already tried this key, so it is not repeated.
    return typeName.empty() ? nullptr : FindExact(model, event, metaType, u"");
}

// Keeps only a key and no pointer into the model. Binding() resolves the key afresh on each call,
// so the object may outlive the binding it named.
class CvBehavior final
    : public com::Object<CvBehavior, ICvBehavior, com::SupportsErrorInfoFor<ICvBehavior>> {
  public:
    CvBehavior(std::u16string event, std::int32_t metaType, std::u16string typeName)
        : event_(std::move(event)), metaType_(metaType), typeName_(std::move(typeName)) {}

    com::HResult GetCommand(ICvCommand** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        const schema::Behavior* b = Binding();
        if (!b) return FailBehavior(1233);
        // A binding without a command class is a success with a null result; only a missing
        // binding is an error.
        if (b->commandClass.empty()) return com::S_OK;
        // The command the dispatcher runs for the binding reached, borrowed.
        *out = BehaviorCommandObject(*b).Detach();
        return com::S_OK;
    }
    com::HResult PutCommand(ICvCommand* command) override {
        // This may be an inherited binding. The change then lands on the parent's or default entry
        // and is seen by the other types that reach it.
        const schema::Behavior* b = Binding();
        if (!b) return FailBehavior(1233);
        std::u16string className, parameters;
        // Both texts are read before the model is touched, so a command that cannot supply them
        // leaves the binding as it was. A null command skips the reads and leaves className empty,
        // which leads to the erase below.
        if (command != nullptr && (com::Failed(command->GetName(&className)) ||
                                   com::Failed(command->GetParameter(&parameters))))
            return com::E_INVALIDARG;
        // The erase matches by address and not by key, because the reached binding may be stored
        // under a parent's name or the default key.
        if (className.empty()) {
            // A binding without a command is no binding.
            CurrentModel()->Behaviors().EraseIf(
                [&](const schema::Behavior& each) { return &each == b; });
        } else {
            CurrentModel()->Behaviors().SetCommand(*b, className, parameters);
        }
        NotifyBehaviorsChanged();
        return com::S_OK;
    }
    com::HResult GetEventName(std::u16string* out) override { return Copy(event_, out); }
    com::HResult PutEventName(std::u16string_view name) override {
        return Move(name, metaType_, typeName_, false);
    }
    com::HResult GetMetaType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = metaType_;
        return com::S_OK;
    }
    com::HResult PutMetaType(std::int32_t metaType) override {
        return Move(event_, metaType, typeName_, false);
    }
    com::HResult GetTypeName(std::u16string* out) override { return Copy(typeName_, out); }
    com::HResult PutTypeName(std::u16string_view name) override {
        return Move(event_, metaType_, name, false);
    }
    // Replaces all three parts in one step, so no half-changed key is looked up on the way, as
    // would happen with three single setters.
    com::HResult Set(std::u16string_view event, std::int32_t metaType,
                     std::u16string_view typeName) override {
        return Move(event, metaType, typeName, true);
    }
    com::HResult Delete() override {
        if (!Binding()) return FailBehavior(1233);
        CurrentModel()->Behaviors().EraseIf([&](const schema::Behavior& b) {
            return b.event == event_ && b.metaType == metaType_ && b.typeName == typeName_;
        });
        // Cleared only after EraseIf, whose predicate compares against these members. The meta
        // type keeps its value.
        event_.clear();
        typeName_.clear();
        NotifyBehaviorsChanged();
        return com::S_OK;
    }

  private:
    // Null means no current model or no hit on the whole search path; the callers report both as
    // 1233.
    const schema::Behavior* Binding() const {
        schema::Model* model = CurrentModel();
        return model ? FindAction(*model, event_, metaType_, typeName_) : nullptr;
    }
    static com::HResult Copy(const std::u16string& value, std::u16string* out) {
        if (!out) return com::E_POINTER;
        *out = value;
        return com::S_OK;
    }
    // Moves the binding reached now to the new key. Set refuses a key that already reaches a
    // binding; the single renames refuse only the key of another exact binding, which would
    // leave two bindings under one key.
    com::HResult Move(std::u16string_view event, std::int32_t metaType,
                      std::u16string_view typeName, bool refuseReached) {
        const schema::Behavior* b = Binding();
        if (!b) return FailBehavior(1233);
        if (!schema::IsValidModelName(event) || !schema::IsValidModelName(typeName))
            return FailBehavior(1321);
        // A non-null binding proves that there is a current model, so this dereference needs no
        // test of its own.
        schema::Model& model = *CurrentModel();
        // Without this test, Set with an unchanged key would find its own binding and fail with
        // 1234.
        const bool same = event == event_ && metaType == metaType_ && typeName == typeName_;
        if (!same) {
            const schema::Behavior* there = refuseReached
                                                ? FindAction(model, event, metaType, typeName)
                                                : FindExact(model, event, metaType, typeName);
            // Set to type C is refused even if only C's parent has a binding for the event; a
            // single rename to C fails only if C itself has one. An object for C that inherits B's
            // binding may be renamed to B, since there == b.
            if (there && (refuseReached || there != b)) return FailBehavior(1234);
        }
        model.Behaviors().Rekey(*b, event, metaType, typeName);
        // The stored key follows the model's, so the next Binding() finds the moved entry under
        // its new key.
        event_ = event;
        metaType_ = metaType;
        typeName_ = typeName;
        NotifyBehaviorsChanged();
        return com::S_OK;
    }

    std::u16string event_;
    std::int32_t metaType_;
    std::u16string typeName_;
};

} // namespace

com::IUnknown* NewEmptyBehavior() {
    return static_cast<ICvBehavior*>(new (std::nothrow) CvBehavior(u"", 0, u""));
}

com::Ptr<ICvBehavior> NewBehaviorObject(std::u16string event, std::int32_t metaType,
                                        std::u16string typeName) {
    return com::Make<CvBehavior>(std::move(event), metaType, std::move(typeName));
}

} // namespace vesk::cvo
