// An object of a model type whose row is a map of fields, and a user set whose members record
// how they were called.
#pragma once

#include "objectmodel/schema/evaluated_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::schema::testing {

// Writes go straight into the public map, so a test can prepare a row and inspect it afterwards.
// The type is held by reference and must outlive the object.
class RowObject : public EvaluatedObject {
  public:
    RowObject(const ObjectType& type, std::u16string name) : type_(type), name_(std::move(name)) {}
    const ObjectType& Type() const override { return type_; }
    std::u16string Name() const override { return name_; }
    std::vector<std::u16string> KeyValues(std::size_t keyCount) const override {
        // Explicit keys are returned as they are, without comparing their number to keyCount, so a
        // test must supply as many as the attribute has key fields.
        return keys.empty() ? EvaluatedObject::KeyValues(keyCount) : keys;
    }
    std::optional<std::u16string> FieldText(std::u16string_view field) override {
        const auto it = fields.find(std::u16string(field));
        // A missing field is distinct from a field holding empty text. The lookup is
        // case-sensitive: "NAME" does not find "name".
        if (it == fields.end()) return std::nullopt;
        return it->second;
    }
    std::optional<FieldVariant> FieldValue(std::u16string_view field) override {
        const auto text = FieldText(field);
        if (!text) return std::nullopt;
        // The type number depends on the field name alone, 204 for "wkb" and 202 otherwise; the
        // value is text in both cases.
        return FieldVariant{com::Variant(*text), field == u"wkb" ? 204 : 202};
    }
    bool WriteFields(const std::vector<std::u16string>& names,
                     const std::vector<std::u16string>& values) override {
        // The counts are compared before anything is stored, so a refused write changes no field.
        // Names not yet in the map are added.
        if (names.size() != values.size()) return false;
        for (std::size_t i = 0; i < names.size(); ++i)
            fields[names[i]] = values[i];
        return true;
    }

    std::map<std::u16string, std::u16string, std::less<>> fields;
    std::vector<std::u16string> keys; // empty: taken from the name

  private:
    const ObjectType& type_;
    std::u16string name_;
};

// Members: Join(a, b, c) joins its texts with "|"; Value is a property; Fail throws;
// GetGeometry(value, flag) answers the geometry set in the test; Initialize(workspace).
class FakeSet : public com::DispatchObject<FakeSet, com::IDispatch> {
  public:
    std::u16string Join(std::u16string a, std::u16string b, std::u16string c) {
        return a + u"|" + b + u"|" + c;
    }
    std::u16string Echo(std::u16string a) { return a; }
    std::u16string GetValue() const { return value; }
    void PutValue(std::u16string v) { value = std::move(v); }
    // The exception leaves the member as a C++ exception; callers through dispatch see
    // DISP_E_EXCEPTION with this text.
    std::u16string Fail() { throw std::runtime_error("procedure broke"); }
    com::Variant Null() { return com::Variant::Null(); }
    // The call itself succeeds here and its result is an error value, unlike Fail, where the call
    // fails.
    com::Variant ErrorValue() { return com::Variant::Error(com::E_FAIL); }
    double Number() { return 12.5; }
    std::u16string GetGeometry(com::Variant v, bool binary) {
        // The arguments are recorded so that a test can check what arrived, not just what came
        // back.
        ++geometryCalls;
        lastBinary = binary;
        lastValue = v.Text();
        return geometry;
    }
    // Kept as a plain pointer for comparison, so it is meaningful while the test still holds the
    // workspace.
    void Initialize(com::Variant workspace) { initializedWith = workspace.Object(); }

    // One table serves all instances. Value has no method entry, just a getter and a setter, so
    // the number of arguments decides which of them runs.
    static const com::DispatchTable<FakeSet>& Table() {
        static const com::DispatchTable<FakeSet> table{
            {u"Join", com::Bind<&FakeSet::Join>},
            {u"Echo", com::Bind<&FakeSet::Echo>},
            {u"Value", nullptr, com::Bind<&FakeSet::GetValue>, com::Bind<&FakeSet::PutValue>},
            {u"Fail", com::Bind<&FakeSet::Fail>},
            {u"Null", com::Bind<&FakeSet::Null>},
            {u"ErrorValue", com::Bind<&FakeSet::ErrorValue>},
            {u"Number", com::Bind<&FakeSet::Number>},
            {u"GetGeometry", com::Bind<&FakeSet::GetGeometry>},
            {u"Initialize", com::Bind<&FakeSet::Initialize>},
        };
        return table;
    }

    std::u16string value = u"stored";
    std::u16string geometry = u"12.5;40";
    int geometryCalls = 0;
    bool lastBinary = false;
    std::u16string lastValue;
    com::IUnknown* initializedWith = nullptr;
};

inline com::Ptr<FakeSet> MakeSet() {
    return com::Ptr<FakeSet>(new FakeSet);
}

} // namespace vesk::schema::testing
