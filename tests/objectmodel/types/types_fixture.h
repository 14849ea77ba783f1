// A model installed as the open session's, with fakes in the layers' hooks that record what
// the type objects asked of them.
#pragma once

#include "cvo/types.h"
#include "layers.h"
#include "objectmodel/schema/model.h"
#include "objects.h"
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk::cvo {

inline std::string A(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

class TypesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TypesLayers layers;
        layers.model = [this] { return open ? &model : nullptr; };
        layers.hasInstances = [this](const schema::ObjectType& t) { return t.Name() == busyType; };
        layers.removeGraphics = [this](const schema::GraphicType& g, const schema::ObjectType* d) {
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
        SetTypesLayers(std::move(layers));
        com::TakeErrorInfo();
    }
    void TearDown() override { SetTypesLayers({}); }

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

} // namespace vesk::cvo
