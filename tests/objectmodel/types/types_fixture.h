// A model installed as the open session's, with fakes in the layers' hooks that record what
// the type objects asked of them.
#pragma once

#include "cvo/types.h"
#include "data/data_source_object.h"
#include "layers.h"
#include "objectmodel/schema/model.h"
#include "objects.h"
#include "platform/com/error_info.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk::cvo {

// Narrows each UTF-16 unit to one char, so only ASCII text comes through unchanged. Two different
// non-ASCII names could end up equal here.
inline std::string A(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// Nothing is copied: the result points at the same characters and is valid only as long as text
// is.
inline const FChar* F(const char16_t* text) {
    return reinterpret_cast<const FChar*>(text);
}

// What read gives for each item of a collection (which the call adopts), in order.
template <typename Coll, typename Read> auto Items(Coll* raw, Read read) {
    // Adopting takes over the caller's reference, so the collection is released on return. A null
    // collection leaves n at 0 and gives an empty vector.
    auto list = com::Ptr<Coll>::Adopt(raw);
    std::vector<decltype(read(std::declval<typename Coll::Item&>()))> out;
    std::int32_t n = 0;
    if (list) list->Count(&n);
    // Collection indexes start at 1. Each item is released straight after read, so read must
    // return a value of its own and not a pointer into the item.
    for (std::int32_t i = 1; i <= n; ++i) {
        typename Coll::Item* item = nullptr;
        list->GetItem(i, &item);
        out.push_back(read(*item));
        item->Release();
    }
    return out;
}

template <typename Coll> std::vector<std::string> NamesOf(Coll* raw) {
    return Items(raw, [](auto& item) {
        std::u16string name;
        item.GetName(&name);
        return A(name);
    });
}

// The hooks capture this fixture, so TearDown has to replace them with empty ones before the
// object goes. Tests steer the hooks through open and busyType and read what was asked from calls.
class TypesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TypesLayers layers;
        // Looks at open on each call, so a test can set it to false halfway and the type objects
        // then find no model.
        layers.model = [this] { return open ? &model : nullptr; };
        layers.hasInstances = [this](const schema::ObjectType& t) { return t.Name() == busyType; };
        layers.removeGraphics = [this](const schema::GraphicType& g, const schema::ObjectType* d) {
            // A null document type is written as "*", so removing graphic type G gives "remove G
            // *", and with document type D it gives "remove G D".
            calls.push_back("remove " + A(g.Name()) + " " + (d ? A(d->Name()) : "*"));
        };
        layers.closeDocuments = [this](const schema::ObjectType& d) {
            calls.push_back("close " + A(d.Name()));
        };
        layers.propertyRenamed = [this](std::u16string_view t, std::u16string_view o,
                                        std::u16string_view n) {
            calls.push_back("property " + A(t) + " " + A(o) + " " + A(n));
        };
        layers.typeRenamed = [this](int meta, std::u16string_view o, std::u16string_view n) {
            calls.push_back("type " + std::to_string(meta) + " " + A(o) + " " + A(n));
        };
        layers.procedureSetRenamed = [this](std::u16string_view o, std::u16string_view n) {
            calls.push_back("procedures " + A(o) + " " + A(n));
        };
        layers.dataSourceObject = objectmodel::HeldDataSource;
        SetTypesLayers(std::move(layers));
        // Drops error information left over from an earlier test, so that LastError does not
        // report it as this test's.
        com::TakeErrorInfo();
    }
    void TearDown() override {
        SetTypesLayers({});
        objectmodel::DataSourceTable::Instance().Clear();
    }
    // A data source of the session's table, without a connection.
    static void AddSource(std::u16string name) {
        objectmodel::DataSourceTable::Instance().Insert(name, {.name = name});
    }

    // The description of the error the last failing call left.
    static std::string LastError() {
        const auto info = com::TakeErrorInfo();
        return info ? A(info->description) : std::string("(none)");
    }

    schema::Model model;
    bool open = true;
    std::u16string busyType;
    std::vector<std::string> calls;
};

// The same with an open engine.
class EngineTypesFixture : public TypesFixture {
  protected:
    // The engine opens after the layers are installed and closes before they are removed. A return
    // value other than VESK_VERSION fails the setup, and the test body does not run.
    void SetUp() override {
        TypesFixture::SetUp();
        ASSERT_EQ(FOpenVesk(nullptr), VESK_VERSION);
    }
    void TearDown() override {
        FCloseVesk();
        TypesFixture::TearDown();
    }
};

} // namespace vesk::cvo
