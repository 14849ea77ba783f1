// An open engine with a current net "main", and the saved files of a net read as text.
#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "build_support.h"
#include "files/net/net_writers.h"
#include "platform/text/utf.h"

namespace vesk::testing {

class NetFileTest : public BuildTest {
  protected:
    // A saved file (UTF-16LE with its mark) as UTF-8; "<none>" when it is missing, "<no mark>"
    // when it does not start with the mark.
    static std::string Saved(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        if (!in) return "<none>";
        const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (raw.size() < 2 || raw[0] != '\xFF' || raw[1] != '\xFE') return "<no mark>";
        std::u16string units;
        for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                                  (static_cast<unsigned char>(raw[i + 1]) << 8)));
        return text::ToUtf8(units);
    }
    static std::string Raw(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A compaction node at (x, y) folding `nodes`.
    static void* Fold(double x, double y, std::initializer_list<void*> nodes,
                      const char16_t* name) {
        FObjectList* list = FCreateList();
        for (void* n : nodes)
            FInsertObjectInList(n, list, 0);
        void* k = FCreateCompactionNode(x, y, list, FObjectName, name, 0);
        FDeleteList(list);
        return k;
    }
    static void* Node(const char16_t* name) { return FGetObjectByName(F_NODE_TYPE, name); }
    static void* Link(const char16_t* name) { return FGetObjectByName(F_LINK_TYPE, name); }
    static double X(void* object) { return RecGetDouble(Common(object), A_OBJAPP_X); }
    static double Y(void* object) { return RecGetDouble(Common(object), A_OBJAPP_Y); }
    static std::u16string NameOf(void* object) {
        const char16_t* n = RecGetString(Common(object), A_OBJAPP_NOM);
        return n != nullptr ? n : u"";
    }
};

} // namespace vesk::testing
