/*
 * Writes a Model as the text that the reader in model_file_reader.cpp takes in, and saves it as
 * little-endian UTF-16 with a byte order mark. ModelWriter appends to one string: the version,
 * then types, associations, behaviours and parameters, then END. This order matters, since the
 * reader resolves names against what it has read: parents go before children, types before
 * associations, and attributes before those that use them. Values pass through Escape, which keeps
 * them from being taken as comments or joined lines.
 */
#include "objectmodel/schema/model_file.h"

#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "platform/file/safe_save.h"
#include "platform/text/format.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace vesk::schema {
namespace {

// A value as the line reader gives it back: "/" after "/" or "\" is written "\/", so it starts
// no comment, and a final backslash is doubled, so it joins no line.
std::u16string Escape(std::u16string_view value) {
    // The reader skips blank lines, so an empty value written as one would shift the values after
    // it by a line.
    if (value.empty()) return u"NULL";
    std::u16string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'/' && i > 0 && (value[i - 1] == u'/' || value[i - 1] == u'\\'))
            out.push_back(u'\\');
        out.push_back(value[i]);
    }
    if (out.back() == u'\\') out.push_back(u'\\');
    return out;
}

class ModelWriter {
  public:
    explicit ModelWriter(const Model& model) : model_(model) {}

    std::u16string Write() {
        // Must come first: the reader looks for the version in the first logical line alone.
        Line(u"VERSION = 220");
        Banner(u"DOCUMENT_TYPE");
        WriteTypes(model_.DocumentTypes(), u"DOCUMENT_TYPE");
        Banner(u"GRAPHIC_TYPE");
        WriteTypes(model_.GraphicTypes(), u"GRAPHIC_TYPE");
        Banner(u"ASSOCIATION");
        for (const ObjectType* documentType : model_.DocumentTypes())
            for (const Association& a : model_.CollectAssociations(nullptr, documentType)) {
                Line(u"");
                Line(u"ASSOCIATION");
                Line(u"{");
                Value(3, documentType->Name());
                Value(3, a.graphicType->Name());
                Line(u"}");
            }
        Banner(u"BEHAVIOR");
        for (const Behavior& b : model_.Behaviors()) {
            if (b.commandClass.empty()) continue; // bound to nothing yet: no behaviour to keep
            Line(u"");
            Line(u"BEHAVIOR");
            Line(u"{");
            Value(3, b.event);
            // An undefined meta type goes out as NULL, which reads back as an empty name and so as
            // kMetaTypeUndefined.
            Value(3, b.metaType == kMetaTypeUndefined ? u"" : MetaTypeName(b.metaType));
            Value(3, b.typeName);
            // The reader takes the class as a piece ("\\" and "\#" escaped) and the
            // parameters after the first "#" as they stand.
            const std::u16string commandClass = EscapePiece(b.commandClass);
            // Class "A#B" with parameters "x#y" gives "A\#B#x#y", which SplitDefinition with two
            // pieces takes apart again into the same two texts.
            Value(3, b.parameters.empty() ? commandClass : commandClass + u"#" + b.parameters);
            Line(u"}");
        }
        WriteParameters();
        Line(u"END");
        // Leaves out_ moved from, so a writer serves for one call.
        return std::move(out_);
    }

  private:
    void Line(std::u16string_view text) { out_.append(text).push_back(u'\n'); }
    void Value(int indent, std::u16string_view value) {
        out_.append(static_cast<std::size_t>(indent), u' ');
        Line(Escape(value));
    }

    // Both borders and the title line are 64 wide and start with "//", so the reader drops them as
    // comments. For BEHAVIOR, 8 long, at is 26: 2 + 26 + 8 = 36, then 26 blanks fill up to 62.
    // Longer titles are cut, so middle stays within 62 and the subtraction can't wrap.
    void Banner(std::u16string_view title) {
        std::u16string rule(u"//");
        rule.append(60, u'-').append(u"//");
        std::u16string middle(u"//");
        const std::size_t at = title.size() < 60 ? (60 - title.size()) / 2 : 0;
        middle.append(at, u' ').append(title.substr(0, 60 - at));
        middle.append(62 - middle.size(), u' ').append(u"//");
        Line(u"");
        Line(u"");
        Line(rule);
        Line(middle);
        Line(rule);
    }

    template <typename T>
    void WriteTypes(const std::vector<T*>& types, std::u16string_view keyword) {
        std::unordered_map<const ObjectType*, std::vector<T*>> children;
        for (T* type : types)
            children[type->Parent()].push_back(type);
        // Depth first, so a type follows its parent and siblings keep the order of types.
        // children[type] may insert while an outer loop runs over another vector of the map; that
        // is fine, because unordered_map keeps references to its elements valid on a rehash.
        std::function<void(T*)> write = [&](T* type) {
            WriteType(*type, keyword);
            for (T* child : children[type])
                write(child);
        };
        for (T* root : children[nullptr])
            write(root);
    }

    void WriteType(const ObjectType& type, std::u16string_view keyword) {
        Line(u"");
        Line(keyword);
        Line(u"{");
        Value(3, type.Name());
        Value(3, type.IsDocumentType() && type.InstanceClass() == u"CVGSchema"
                     ? u"CVGDocument"
                     : type.InstanceClass());
        Value(3, type.Parent() ? type.Parent()->Name() : u"");
        Value(3, type.OwnQueryDefinition());
        Value(3, Join(type.OwnKeyFields(), u","));
        WriteAttributes(type);
        // A type that is no document type must be a GraphicType, or the cast below is undefined.
        if (!type.IsDocumentType()) {
            const auto& graphic = static_cast<const GraphicType&>(type);
            WriteBindings(type, u"PROPERTY", graphic.Properties());
            WriteBindings(type, u"USERDATA", graphic.UserData());
        }
        Line(u"}");
    }

    // Every attribute after the attributes it uses; a cycle, which the reader never builds,
    // is written in table order.
    void WriteAttributes(const ObjectType& type) {
        const auto own = type.OwnAttributes();
        if (own.empty()) return;
        std::unordered_set<const Attribute*> placed, visiting;
        std::vector<std::size_t> order;
        // With own holding A, which uses B, and then B, visit(0) first calls visit(1), and order
        // becomes 1, 0. Entries stay in visiting for good, so an attribute met again, finished or
        // still open, returns at once and a cycle can't recurse without end.
        std::function<void(std::size_t)> visit = [&](std::size_t i) {
            const Attribute* attribute = own[i].second;
            if (placed.contains(attribute) || !visiting.insert(attribute).second) return;
            for (std::size_t j = 0; j < own.size(); ++j)
                if (j != i && attribute->UsesAttribute(own[j].second)) visit(j);
            placed.insert(attribute);
            order.push_back(i);
        };
        for (std::size_t i = 0; i < own.size(); ++i)
            visit(i);
        Value(3, u"ATTRIBUTE");
        Value(3, u"{");
        for (std::size_t i : order)
            Value(6, own[i].second->Definition(own[i].first, type));
        Value(3, u"}");
    }

    void WriteBindings(const ObjectType& type, std::u16string_view keyword,
                       const std::vector<AttributeBinding>& bindings) {
        if (bindings.empty()) return;
        Value(3, keyword);
        Value(3, u"{");
        for (const AttributeBinding& b : bindings) {
            std::u16string name;
            type.GetAttributeName(b.attribute, name);
            Value(6, b.name + u"#" + name);
        }
        Value(3, u"}");
    }

    void WriteParameters() {
        const ModelParameters& p = model_.Parameters();
        Banner(u"PARAMETER");
        Line(u"");
        Line(u"PARAMETER");
        Line(u"{");
        auto key = [&](std::u16string_view name, std::u16string_view value) {
            Value(3, std::u16string(name) + u" = " + std::u16string(value));
        };
        auto number = [](double value) {
            std::u16string text;
            text::AppendFixed(text, value, 6);
            return text;
        };
        // An empty folder is written under its default name, so it reads back as that name rather
        // than as empty.
        key(u"GRAPHIC_FOLDER", p.graphicFolder.empty() ? u"GraphicFolder" : p.graphicFolder);
        key(u"GRAPHIC_BACKUP", p.graphicBackup.empty() ? u"GraphicBackup" : p.graphicBackup);
        key(u"GRAPHIC_RECORD", p.graphicRecord.empty() ? u"cvDisabled" : p.graphicRecord);
        key(u"EXECUTE_MODE", ExecutionModeName(p.executeMode));
        key(u"FIT_ALL_MARGIN_VAL", number(p.fitAllMargin));
        key(u"FIT_ALL_MARGIN_MOD", MarginModeName(p.fitAllMarginMode));
        key(u"FIT_MARGIN_VAL", number(p.fitMargin));
        key(u"FIT_MARGIN_MOD", MarginModeName(p.fitMarginMode));
        Line(u"}");
    }

    const Model& model_;
    std::u16string out_;
};

} // namespace

std::u16string WriteModelText(const Model& model) {
    return ModelWriter(model).Write();
}

bool WriteModelFile(const std::filesystem::path& path, const Model& model) {
    const std::u16string text = WriteModelText(model);
    // The mark that makes ReadModelBytes take the rest as UTF-16; low bytes go first to match it,
    // so u'A' becomes 41 00.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return file::SaveFile(path, bytes);
}

} // namespace vesk::schema
