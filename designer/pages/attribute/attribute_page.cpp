/*
 * Builds the rows of a property page for one attribute and writes each edited cell back to it.
 * Init binds the attribute and reads its kind, and KindRows then picks the row builder for that
 * kind. The builders return rows made of closures: value reads the attribute, prepare places an
 * editor over the cell, save checks and stores the text, and extension opens a dialog. Format
 * fields and function parameters are lists, so saving one of them collects the numbered cells from
 * the grid and stores the whole list again. Parameter rows that were added but not yet stored
 * exist only as the count addedParameters_.
 */
#include "designer/pages/attribute/attribute_page.h"

#include <cmath>
#include <stdexcept>

#include "cvo/data_source.h"
#include "designer/fields/attribute_list.h"
#include "designer/fields/query_source.h"
#include "designer/pages/attribute/attribute_text.h"
#include "designer/pages/attribute/constant_rules.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/com/registry.h"
#include "platform/forms/numbers.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::attribute {

namespace {

namespace c = caption;

constexpr std::int32_t kGraphicLink = 2004;
constexpr std::int32_t kDocumentMetaType = 1;
constexpr std::u16string_view kViewColor = u"CVG_ViewColor";
constexpr std::u16string_view kObjectParameter = u"CVG_Object";

// Turns a failed call into an exception. The description left by the failing object is preferred
// as the message; without one the message is built from the call name, such as "Name failed".
void Check(com::HResult hr, std::string_view call) {
    if (!com::Failed(hr)) return;
    const auto info = com::TakeErrorInfo();
    if (info && !info->description.empty())
        throw std::runtime_error(text::ToUtf8(info->description));
    throw std::runtime_error(std::string(call) + " failed");
}

// Asks the attribute for the interface of its kind and throws if it is not there, so callers can
// use the result without a null test. The closures call it anew through attribute_ and keep no
// interface pointer of their own.
template <typename I> com::Ptr<I> Need(const com::Ptr<cvo::ICvAttribute>& attribute) {
    com::Ptr<I> kind = attribute.As<I>();
    if (!kind) throw std::logic_error("the attribute is not of its kind");
    return kind;
}

// Reads the names in collection order. A null collection gives an empty list.
template <typename Collection> std::vector<std::u16string> Names(Collection* items) {
    std::vector<std::u16string> names;
    if (items == nullptr) return names;
    std::int32_t count = 0;
    Check(items->Count(&count), "Count");
    // These collections count from 1, so the last valid index is count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        Check(items->GetItem(i, item.Put()), "Item");
        std::u16string name;
        // A null item still adds an empty name, which keeps later names at their positions.
        if (item) Check(item->GetName(&name), "Name");
        names.push_back(std::move(name));
    }
    return names;
}

// Wraps each string in its own CvName object, because the attribute takes its names as a
// collection of objects. Order, duplicates and empty strings are kept; a caller that wants no
// blanks must drop them first.
com::Ptr<cvo::ICvNames> MakeNames(const std::vector<std::u16string>& names) {
    auto list = com::Make<com::Collection<cvo::ICvNames>>();
    for (const std::u16string& n : names) {
        auto name = com::Create<cvo::ICvName>(u"CVO.CvName");
        if (!name) throw std::runtime_error("no name object");
        Check(name->PutName(n), "Name");
        Check(list->Add(name.Get()), "Add");
    }
    return com::Ptr<cvo::ICvNames>(list);
}

// Starts a row with only its caption set; the builders add the closures and the editor that the
// row needs.
rows::Row Plain(std::u16string caption) {
    rows::Row row;
    row.caption = std::move(caption);
    return row;
}

// Joins stem and number with nothing between them: stem "P" and 3 give "P3". Rows are labelled and
// later looked up in the grid through this one function, so both sides must keep using it.
std::u16string Numbered(std::u16string_view stem, int number) {
    return std::u16string(stem) + text::FromUtf8(std::to_string(number));
}

} // namespace

AttributePage::AttributePage(const PageContext& context)
    : RowPage(kAttributePageName), context_(context) {
    rows::PageTable table;
    rows::Tab general{Caption(c::General)};
    // The closures hold this, so the page must stay at its address for as long as the table is in
    // use.
    general.condition = [this] { return Bound(); };
    // The rows come from a function and not from a fixed list because they depend on the kind of
    // the attribute, which is unknown until Init.
    general.more = [this] { return KindRows(); };
    table.tabs.push_back(std::move(general));
    SetTable(std::move(table));
}

// Binds the page to the attribute passed in as the first argument. An argument that is not an
// attribute leaves attribute_ null and the kind at -1.
void AttributePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    attribute_ = args.first.As<cvo::ICvAttribute>();
    // Both values are reset before the new attribute is read, so neither the kind nor the unsaved
    // parameter rows of the previous attribute carry over.
    kind_ = -1;
    addedParameters_ = 0;
    if (attribute_) Check(attribute_->GetType(&kind_), "Type");
    // Only a function has a parameter list to grow or shrink, so only here are the two buttons
    // captioned and shown. The container may have no such buttons, hence the null tests.
    if (kind_ == kFunction) {
        if (forms::Button* add = container.BtnAdd()) {
            add->SetCaption(Caption(c::AddParameter));
            add->SetVisible(true);
        }
        if (forms::Button* del = container.BtnDelete()) {
            del->SetCaption(Caption(c::DeleteParameter));
            del->SetVisible(true);
        }
    }
    // Comes last because the rows depend on the kind and the count set above.
    Show(container);
}

// Reads the name from the attribute each time, so callers see a rename at once. It needs a bound
// attribute, as do the other helpers that go through attribute_.
std::u16string AttributePage::Name() {
    std::u16string name;
    Check(attribute_->GetName(&name), "Name");
    return name;
}

// Throws when there is no type instead of returning null, which is why callers dereference the
// result directly.
com::Ptr<cvo::ICvElementType> AttributePage::ElementType() {
    com::Ptr<cvo::ICvElementType> type;
    Check(attribute_->GetElementType(type.Put()), "ElementType");
    if (!type) throw std::runtime_error("the attribute has no type");
    return type;
}

// Null when the context supplies no workspace function. Callers test the result and go on without
// a workspace.
com::Ptr<cvo::ICvWorkspace> AttributePage::Workspace() {
    return context_.workspace ? context_.workspace() : nullptr;
}

bool AttributePage::OfLinkType() {
    // A type that is not graphic gives a null pointer here, and the answer is then false whatever
    // cls holds.
    const auto graphic = ElementType().As<cvo::ICvGraphicType>();
    std::int32_t cls = 0;
    if (graphic) Check(graphic->GetGraphicClass(&cls), "GraphicClass");
    return graphic && cls == kGraphicLink;
}

// Looks the name up in the type of this attribute and then in its fathers, one level at a time.
// The nearest definition wins, and null comes back once the chain ends without a match.
com::Ptr<cvo::ICvAttribute> AttributePage::FindInheritedAttribute(std::u16string_view name) {
    com::Ptr<cvo::ICvElementType> type = ElementType();
    while (type) {
        com::Ptr<cvo::ICvAttribute> found;
        Check(type->GetAttribute(name, found.Put()), "GetAttribute");
        if (found) return found;
        std::int32_t meta = 0;
        Check(type->GetMetaType(&meta), "MetaType");
        com::Ptr<cvo::ICvElementType> father;
        // GetFather belongs to the document and graphic interfaces, not to the common one, so the
        // meta type decides which of them is asked. It is read again at each level.
        if (meta == kDocumentMetaType) {
            com::Ptr<cvo::ICvDocumentType> up;
            Check(type.As<cvo::ICvDocumentType>()->GetFather(up.Put()), "Father");
            father = up;
        } else {
            com::Ptr<cvo::ICvGraphicType> up;
            Check(type.As<cvo::ICvGraphicType>()->GetFather(up.Put()), "Father");
            father = up;
        }
        type = father;
    }
    return nullptr;
}

// Collects column 1 of the rows labelled stem1, stem2 and so on, as the grid shows them and not as
// the attribute stores them. Number n lands at index n - 1.
std::vector<std::u16string> AttributePage::NumberedCells(std::u16string_view stem) {
    panel::ControlManager& m = Manager();
    std::vector<std::u16string> cells;
    for (int number = 1;; ++number) {
        const int row = m.GetRow(Numbered(stem, number));
        // The first missing number ends the list, so the numbering in the grid must have no gaps.
        if (row < 0) break;
        cells.push_back(m.grid.TextMatrix(row, 1));
    }
    return cells;
}

// Fills one of the two shared combo boxes and moves it into place. The flag must agree with the
// editor that the calling prepare returns: true goes with CmbEdit, false with CmbList.
void AttributePage::PlaceList(const std::vector<std::u16string>& items, bool editable) {
    panel::ControlManager& m = Manager();
    forms::ComboBox& list = editable ? m.cmbEdit : m.cmbList;
    // The box is shared between rows, so the choices of the previous row have to go first.
    list.Clear();
    for (const std::u16string& item : items)
        list.AddItem(item);
    if (editable)
        m.MoveCmbEdit();
    else
        m.MoveCmbList();
}

// Starts with the section and name rows that all kinds have, then adds those of the current kind.
// A kind without a case keeps just these two.
std::vector<rows::Row> AttributePage::KindRows() {
    std::vector<rows::Row> rows;
    rows.push_back(rows::Section(Caption(c::Definition)));
    rows.push_back(NameRow());
    switch (kind_) {
    case kConstant:
        ConstantRows(rows);
        break;
    case kField:
        FieldRows(rows);
        break;
    case kFormatted:
        FormattedRows(rows);
        break;
    case kFunction:
        FunctionRows(rows);
        break;
    case kGeometry:
        GeometryRows(rows);
        break;
    case kQuery:
        QueryRows(rows);
        break;
    default:
        break;
    }
    return rows;
}

rows::Row AttributePage::NameRow() {
    rows::Row row = Plain(Caption(c::name));
    row.value = [this]() -> std::optional<std::u16string> { return Name(); };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        // An unchanged name returns before the comma test and before any write or refresh.
        if (text == Name()) return std::nullopt;
        // A name with "," could not be listed among field or parameter names.
        if (text.find(u',') != std::u16string::npos)
            throw rows::Refusal(Caption(c::TheCharacterIsForbidden));
        // The refusal above is thrown before this point, so a refused name leaves the attribute as
        // it was.
        Check(attribute_->PutName(text), "Name");
        // The container is given the new name, so this must follow the successful PutName.
        Container().Refresh(text);
        return text;
    };
    return row;
}

void AttributePage::ConstantRows(std::vector<rows::Row>& rows) {
    rows::Row value = Plain(Caption(c::Value));
    // Decided once while the row is built, so that the editor named in source and the one placed
    // by prepare agree.
    const bool colour = Name() == kViewColor;
    value.value = [this]() -> std::optional<std::u16string> {
        std::u16string text;
        Check(Need<cvo::ICvAttributeConstant>(attribute_)->GetConstantValue(&text), "Value");
        return text;
    };
    value.source = colour ? panel::Editor::TxtAscii : panel::Editor::TxtUnicode;
    value.prepare = [this, colour](int gridRow) {
        panel::ControlManager& m = Manager();
        if (!colour) {
            m.MoveTxtUnicode();
            return panel::Editor::TxtUnicode;
        }
        const std::u16string& cell = m.grid.TextMatrix(gridRow, 1);
        // An empty cell opens with colour index 7.
        double index = 7;
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        if (!cell.empty()) index = std::nearbyint(forms::Val(cell)); // halves to even
        m.MovePicColor();
        m.MoveTxtAscii();
        // The index must be set first, because the red, green and blue parts read next come from
        // this same colour object.
        m.CvColor().SetColor(static_cast<std::int32_t>(index));
        m.picColor.SetBackColor(
            forms::ColourNumber(m.CvColor().Red(), m.CvColor().Green(), m.CvColor().Blue()));
        m.picColor.SetVisible(true);
        return panel::Editor::TxtAscii;
    };
    value.save = [this](const std::u16string& text) -> rows::CellText {
        // The check depends on the attribute's name as well as on the text. It yields either a
        // refusal message or the form to store.
        const Checked checked = CheckConstant(Name(), text);
        if (!checked.Accepted()) throw rows::Refusal(Caption(checked.message));
        Check(Need<cvo::ICvAttributeConstant>(attribute_)->PutConstantValue(checked.stored),
              "Value");
        // Returns the stored form, which may differ from what was typed, so the cell matches the
        // attribute.
        return checked.stored;
    };
    rows.push_back(std::move(value));
}

void AttributePage::FieldRows(std::vector<rows::Row>& rows) {
    rows::Row fields = Plain(Caption(c::FieldName));
    fields.value = [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvNames> names;
        Check(Need<cvo::ICvAttributeField>(attribute_)->GetFieldNames(names.Put()), "FieldNames");
        // The names are joined into a single cell text through the caption table; save splits that
        // text with the same kind of table, so the two functions must agree on the separator and
        // the captions.
        return JoinFieldNames(CaptionTable(), Names(names.Get()));
    };
    fields.source = panel::Editor::TxtAscii;
    fields.prepare = [this](int) {
        panel::ControlManager& m = Manager();
        m.MoveTxtAscii();
        m.btnExt.SetVisible(true);
        m.MoveBtnExt();
        return panel::Editor::TxtAscii;
    };
    fields.save = [this](const std::u16string& text) -> rows::CellText {
        const CaptionTable captions;
        const std::vector<std::u16string> names = SplitFieldNames(captions, text);
        // The temporary collection lives until the end of this full expression, so the raw pointer
        // stays valid during the call.
        Check(Need<cvo::ICvAttributeField>(attribute_)->PutFieldNames(MakeNames(names).Get()),
              "FieldNames");
        // Joins the split names again instead of returning the typed text, so the cell has the
        // same form that value would give.
        return JoinFieldNames(captions, names);
    };
    fields.extension = [this](int) {
        // Without an editor callback the button does nothing.
        if (!context_.openIdentifierEditor) return;
        context_.openIdentifierEditor(Container(), ElementType(),
                                      Need<cvo::ICvAttributeField>(attribute_));
    };
    rows.push_back(std::move(fields));
}

// Replaces the whole attribute list of the format. Cells hold the shown names, so each is turned
// into its stored name before the type chain is searched.
void AttributePage::PutFormatted(const std::vector<std::u16string>& names) {
    const CaptionTable captions;
    auto list = com::Make<com::Collection<cvo::ICvAttributes>>();
    for (const std::u16string& shown : names) {
        // A name no type of the chain defines is left out; its cell keeps it.
        if (com::Ptr<cvo::ICvAttribute> found =
                FindInheritedAttribute(StoredFieldName(captions, shown)))
            Check(list->Add(found.Get()), "Add");
    }
    Check(Need<cvo::ICvAttributeFormatted>(attribute_)->PutAttributes(list.Get()), "Attributes");
}

void AttributePage::FormattedRows(std::vector<rows::Row>& rows) {
    const auto formatted = Need<cvo::ICvAttributeFormatted>(attribute_);
    std::u16string format;
    Check(formatted->GetFormat(&format), "Format");

    rows::Row formatRow = Plain(Caption(c::FFormat));
    // The object model keeps a "#" of the format escaped in the model file: the page shows and
    // takes the text as the user typed it.
    formatRow.value = [this]() -> std::optional<std::u16string> {
        std::u16string text;
        Check(Need<cvo::ICvAttributeFormatted>(attribute_)->GetFormat(&text), "Format");
        return text;
    };
    formatRow.source = panel::Editor::TxtAscii;
    formatRow.prepare = [this](int) {
        Manager().MoveTxtAscii();
        return panel::Editor::TxtAscii;
    };
    formatRow.save = [this](const std::u16string& text) -> rows::CellText {
        // The order matters below: the cells are read while the grid still has its old rows, the
        // format and the shortened list are stored, and only then is the page displayed again.
        const auto attribute = Need<cvo::ICvAttributeFormatted>(attribute_);
        // The attributes the rows show, as many as the new format has fields.
        std::vector<std::u16string> names = NumberedCells(Caption(c::AAttribute));
        Check(attribute->PutFormat(text), "Format");
        // Only ever shortens the list: three cells and a format with two fields leave two names,
        // while two cells and three fields still leave two.
        names.resize(std::min<std::size_t>(names.size(), CountFormatFields(text)));
        PutFormatted(names);
        Display();
        return text;
    };
    rows.push_back(std::move(formatRow));

    com::Ptr<cvo::ICvAttributes> attributes;
    Check(formatted->GetAttributes(attributes.Put()), "Attributes");
    const std::vector<std::u16string> names = Names(attributes.Get());
    // The format decides how many attribute rows there are, not the number of stored attributes.
    const int count = CountFormatFields(format);
    for (int i = 1; i <= count; ++i) {
        rows::Row row = Plain(Numbered(Caption(c::AAttribute), i));
        // Row numbers start at 1 and list positions at 0; save needs the position to find its own
        // cell.
        const std::size_t at = static_cast<std::size_t>(i - 1);
        // With three fields and two stored attributes, the third row has position 2, which is past
        // the end, and starts empty.
        const std::u16string shown =
            at < names.size() ? ShownFieldName(CaptionTable(), names[at]) : std::u16string();
        // Holds a copy of the text, since the list of names is gone when this runs. The cell text
        // is therefore fixed until the rows are built again.
        row.value = [shown]() -> std::optional<std::u16string> { return shown; };
        row.source = panel::Editor::CmbList;
        row.prepare = [this](int) {
            std::vector<std::u16string> offered;
            fields::AddElementTypeAttributes(offered, *ElementType(), Name());
            PlaceList(offered, false);
            return panel::Editor::CmbList;
        };
        row.save = [this, at](const std::u16string& text) -> rows::CellText {
            // The attribute takes its list as a whole, so the other cells are gathered too and
            // only this one is replaced by the new text.
            std::vector<std::u16string> cells = NumberedCells(Caption(c::AAttribute));
            if (at < cells.size()) cells[at] = text;
            PutFormatted(cells);
            return text;
        };
        rows.push_back(std::move(row));
    }
}

// Stores the parameter names without the blank ones, so an added row that was never filled does
// not reach the attribute: "A", "", "B" is stored as A and B.
void AttributePage::PutParameters(const std::vector<std::u16string>& names) {
    std::vector<std::u16string> kept;
    for (const std::u16string& name : names)
        if (!name.empty()) kept.push_back(name);
    Check(Need<cvo::ICvAttributeFunction>(attribute_)->PutParameterNames(MakeNames(kept).Get()),
          "ParameterNames");
}

// Gives the number of the parameter shown in a grid row, counting from 1, or 0 if the row is not a
// parameter row. Callers rely on 0 to mean that there is nothing to act on.
int AttributePage::ParameterNumber(int gridRow) {
    panel::ControlManager& m = Manager();
    // The range is tested before the grid is read, since the current row may lie outside it.
    if (kind_ != kFunction || gridRow < 0 || gridRow >= m.grid.Rows()) return 0;
    const std::u16string stem = Caption(c::ParameterName);
    const std::u16string& label = m.grid.TextMatrix(gridRow, 0);
    // Tries the labels in order and stops at the first one missing from the grid, so the loop ends
    // for any row.
    for (int number = 1;; ++number) {
        const int row = m.GetRow(Numbered(stem, number));
        if (row < 0) return 0;
        if (row == gridRow && label == Numbered(stem, number)) return number;
    }
}

void AttributePage::FunctionRows(std::vector<rows::Row>& rows) {
    const auto function = Need<cvo::ICvAttributeFunction>(attribute_);
    rows::Row set = Plain(Caption(c::AttributeSetName));
    set.value = [this]() -> std::optional<std::u16string> {
        std::u16string name;
        Check(Need<cvo::ICvAttributeFunction>(attribute_)->GetUserAttributeSetName(&name),
              "UserAttributeSetName");
        return name;
    };
    set.source = panel::Editor::CmbEdit;
    set.prepare = [this](int gridRow) {
        std::vector<std::u16string> names;
        if (const auto workspace = Workspace()) {
            com::Ptr<cvo::ICvUserAttributeSets> sets;
            Check(workspace->GetUserAttributeSets(sets.Put()), "UserAttributeSets");
            names = Names(sets.Get());
        }
        const std::u16string current = Manager().grid.TextMatrix(gridRow, 1);
        // The name in the cell is offered even if the workspace does not list it, or if there is
        // no workspace. Testing first avoids a duplicate entry.
        if (std::find(names.begin(), names.end(), current) == names.end()) names.push_back(current);
        PlaceList(names, true);
        return panel::Editor::CmbEdit;
    };
    set.save = [this](const std::u16string& text) -> rows::CellText {
        Check(Need<cvo::ICvAttributeFunction>(attribute_)->PutUserAttributeSetName(text),
              "UserAttributeSetName");
        Container().Refresh(u"");
        return text;
    };
    rows.push_back(std::move(set));

    rows::Row procedure = Plain(Caption(c::FunctionName));
    procedure.value = [this]() -> std::optional<std::u16string> {
        std::u16string name;
        Check(Need<cvo::ICvAttributeFunction>(attribute_)->GetProcedureName(&name),
              "ProcedureName");
        return name;
    };
    procedure.source = panel::Editor::TxtAscii;
    procedure.prepare = [this](int) {
        Manager().MoveTxtAscii();
        return panel::Editor::TxtAscii;
    };
    procedure.save = [this](const std::u16string& text) -> rows::CellText {
        Check(Need<cvo::ICvAttributeFunction>(attribute_)->PutProcedureName(text), "ProcedureName");
        return text;
    };
    rows.push_back(std::move(procedure));

    com::Ptr<cvo::ICvNames> parameters;
    Check(function->GetParameterNames(parameters.Put()), "ParameterNames");
    std::vector<std::u16string> names = Names(parameters.Get());
    // Adds one blank name for each row added but not stored: two stored names and a count of 1
    // give three rows, the last one empty.
    names.resize(names.size() + static_cast<std::size_t>(addedParameters_));
    for (std::size_t i = 0; i < names.size(); ++i) {
        rows::Row row = Plain(Numbered(Caption(c::ParameterName), static_cast<int>(i + 1)));
        // Copies the name into the closure, because names is local to this function.
        row.value = [shown = names[i]]() -> std::optional<std::u16string> { return shown; };
        row.source = panel::Editor::CmbEdit;
        row.prepare = [this](int) {
            std::vector<std::u16string> offered;
            fields::AddElementTypeAttributes(offered, *ElementType(), Name());
            // Offered after the attributes of the type; it is a fixed name and does not come from
            // the type.
            offered.emplace_back(kObjectParameter);
            PlaceList(offered, true);
            return panel::Editor::CmbEdit;
        };
        row.save = [this, i](const std::u16string& text) -> rows::CellText {
            // A function cannot take itself as a parameter. Both refusals come before any write,
            // so the stored list stays as it was.
            if (text == Name()) throw rows::Refusal(Caption(c::TheParameterMustHave));
            if (text.find(u',') != std::u16string::npos)
                throw rows::Refusal(Caption(c::TheCharacterIsForbidden));
            std::vector<std::u16string> cells = NumberedCells(Caption(c::ParameterName));
            // The typed text is put in by hand, so the result does not depend on whether the grid
            // already holds it.
            if (i < cells.size()) cells[i] = text;
            PutParameters(cells);
            // A filled row is now among the stored names. Keeping the count would add a blank row
            // for it a second time when the rows are next built.
            addedParameters_ = 0;
            return text;
        };
        rows.push_back(std::move(row));
    }
}

// Builds the type row and the field row. The type is stored as a number but handled here as a
// caption: 0 is x, 1 is y and 2 is the point coordinates.
void AttributePage::GeometryRows(std::vector<rows::Row>& rows) {
    const std::u16string x = Caption(c::XCoordinate);
    const std::u16string y = Caption(c::YCoordinate);
    const std::u16string points = Caption(c::PointCoordinates);
    rows::Row type = Plain(Caption(c::TType));
    type.value = [this, x, y, points]() -> std::optional<std::u16string> {
        // For a link type the answer is fixed and the stored number is not consulted.
        if (OfLinkType()) return points;
        std::int32_t geometry = -1;
        Check(Need<cvo::ICvAttributeGeometry>(attribute_)->GetGeometryType(&geometry),
              "GeometryType");
        if (geometry == 0) return x;
        if (geometry == 1) return y;
        // A stored number other than 0 or 1 has no caption here, so no text is given.
        return std::nullopt;
    };
    type.source = panel::Editor::CmbList;
    type.prepare = [this, x, y, points](int) {
        // The choices must be the very strings that save compares with, which is why all three
        // closures copy the same captions.
        PlaceList(OfLinkType() ? std::vector<std::u16string>{points}
                               : std::vector<std::u16string>{x, y},
                  false);
        return panel::Editor::CmbList;
    };
    type.save = [this, x, y, points](const std::u16string& text) -> rows::CellText {
        const auto geometry = Need<cvo::ICvAttributeGeometry>(attribute_);
        // Text that equals none of the three captions writes nothing and leaves the stored type
        // alone.
        if (text == points)
            Check(geometry->PutGeometryType(2), "GeometryType");
        else if (text == x)
            Check(geometry->PutGeometryType(0), "GeometryType");
        else if (text == y)
            Check(geometry->PutGeometryType(1), "GeometryType");
        return text;
    };
    rows.push_back(std::move(type));

    rows::Row field = Plain(Caption(c::FieldName));
    field.value = [this]() -> std::optional<std::u16string> {
        std::u16string name;
        Check(Need<cvo::ICvAttributeGeometry>(attribute_)->GetFieldName(&name), "FieldName");
        return name;
    };
    field.source = panel::Editor::CmbList;
    field.prepare = [this](int) {
        const com::Ptr<cvo::ICvElementType> type = ElementType();
        std::u16string query;
        // The field names come from the query and data source of the element type, as a geometry
        // attribute reads its field from there.
        Check(type->GetQueryString(&query), "QueryString");
        com::Ptr<cvo::ICvDataSource> source;
        Check(type->GetDataSource(source.Put()), "DataSource");
        std::vector<std::u16string> names;
        // If the fields cannot be read, the message is shown and names stays empty; the editor
        // still opens, with an empty list.
        try {
            names = fields::DataSourceFields(query, source.Get());
        } catch (const std::exception& error) {
            ShowMessage(text::FromUtf8(error.what()));
        }
        PlaceList(names, false);
        return panel::Editor::CmbList;
    };
    field.save = [this](const std::u16string& text) -> rows::CellText {
        Check(Need<cvo::ICvAttributeGeometry>(attribute_)->PutFieldName(text), "FieldName");
        return text;
    };
    rows.push_back(std::move(field));
}

void AttributePage::QueryRows(std::vector<rows::Row>& rows) {
    rows::Row source = Plain(Caption(c::dataSource));
    source.value = [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvDataSource> current;
        Check(Need<cvo::ICvAttributeQuery>(attribute_)->GetDataSource(current.Put()), "DataSource");
        std::u16string name;
        // An attribute without its own source shows an empty cell, and saving an empty cell clears
        // the source again.
        if (current) Check(current->GetName(&name), "Name");
        return name;
    };
    source.save = [this](const std::u16string& text) -> rows::CellText {
        const auto query = Need<cvo::ICvAttributeQuery>(attribute_);
        // The empty choice clears the attribute's own source.
        if (text.empty()) {
            Check(query->PutDataSource(nullptr), "DataSource");
            return text;
        }
        com::Ptr<cvo::ICvDataSource> found;
        if (const auto workspace = Workspace())
            Check(workspace->GetDataSource(text, found.Put()), "GetDataSource");
        // Without a workspace nothing can be found either, so a name that is not empty is refused
        // in that case too. The attribute keeps its source.
        if (!found) throw rows::Refusal(u"Data source not found");
        Check(query->PutDataSource(found.Get()), "DataSource");
        return text;
    };
    source.extension = [this](int) {
        panel::ControlManager& m = Manager();
        // Starts from the text in the combo box, which may not be saved yet, so the dialog opens
        // on what the user sees.
        std::u16string name = m.cmbList.Text();
        if (context_.openDataSourceDialog) {
            com::Ptr<cvo::ICvDataSource> current;
            if (const auto workspace = Workspace())
                Check(workspace->GetDataSource(name, current.Put()), "GetDataSource");
            // If the dialog returns nothing, name keeps the earlier text. A choice only changes
            // the combo box here; storing it is left to save.
            if (const com::Ptr<cvo::ICvDataSource> chosen =
                    context_.openDataSourceDialog(Container(), current, false))
                Check(chosen->GetName(&name), "Name");
        }
        m.initCmbDataSource(m.cmbList);
        // Set after the list has been initialised, so the name is what the box ends up showing.
        m.cmbList.SetText(name);
        m.btnExt.SetVisible(true);
        m.cmbList.SetVisible(true);
    };
    rows.push_back(std::move(source));

    rows::Row text = Plain(Caption(c::Query));
    text.value = [this]() -> std::optional<std::u16string> {
        std::u16string query;
        Check(Need<cvo::ICvAttributeQuery>(attribute_)->GetQueryString(&query), "QueryString");
        return query;
    };
    text.source = panel::Editor::TxtUnicode;
    text.prepare = [this](int) {
        panel::ControlManager& m = Manager();
        m.btnExt.SetVisible(true);
        m.MoveBtnExt();
        m.MoveTxtUnicode();
        return panel::Editor::TxtUnicode;
    };
    text.save = [this](const std::u16string& query) -> rows::CellText {
        Check(Need<cvo::ICvAttributeQuery>(attribute_)->PutQueryString(query), "QueryString");
        // The page is displayed again only after the new query has been stored.
        Display();
        return query;
    };
    text.extension = [this](int) {
        if (context_.openQueryEditor)
            context_.openQueryEditor(Container(), Need<cvo::ICvAttributeQuery>(attribute_));
    };
    rows.push_back(std::move(text));

    rows::Row field = Plain(Caption(c::FieldName));
    field.value = [this]() -> std::optional<std::u16string> {
        std::u16string name;
        Check(Need<cvo::ICvAttributeQuery>(attribute_)->GetFieldName(&name), "FieldName");
        return name;
    };
    field.source = panel::Editor::CmbList;
    field.prepare = [this](int) {
        // The fields of the query and source the grid shows, saved or not.
        panel::ControlManager& m = Manager();
        const int queryRow = m.GetRow(Caption(c::Query));
        const int sourceRow = m.GetRow(Caption(c::dataSource));
        // A row missing from the grid counts as an empty query.
        const std::u16string query = queryRow >= 0 ? m.grid.TextMatrix(queryRow, 1) : u"";
        com::Ptr<cvo::ICvDataSource> source;
        // Without a workspace or a source row the pointer stays null, and the fields are asked for
        // with a null source.
        if (const auto workspace = Workspace(); workspace && sourceRow >= 0)
            Check(workspace->GetDataSource(m.grid.TextMatrix(sourceRow, 1), source.Put()),
                  "GetDataSource");
        std::vector<std::u16string> names;
        try {
            // As with geometry, a failure shows its message and leaves the list empty instead of
            // ending the edit.
            names = fields::DataSourceFields(query, source.Get());
        } catch (const std::exception& error) {
            ShowMessage(text::FromUtf8(error.what()));
        }
        PlaceList(names, false);
        return panel::Editor::CmbList;
    };
    field.save = [this](const std::u16string& name) -> rows::CellText {
        Check(Need<cvo::ICvAttributeQuery>(attribute_)->PutFieldName(name), "FieldName");
        return name;
    };
    rows.push_back(std::move(field));
}

// Adds a blank parameter row to the page. The attribute itself is not touched until that row is
// saved.
void AttributePage::ClickOnAdd() {
    if (!Bound() || kind_ != kFunction) return;
    ++addedParameters_;
    Display();
    panel::ControlManager& m = Manager();
    // The parameter rows are the last ones FunctionRows adds, so the new blank row is the last of
    // the grid. The row count must be read after Display.
    m.grid.SetRow(m.grid.Rows() - 1);
    m.grid.SetCol(0);
}

// Deletes the parameter in the current grid row and stores the remaining ones. ParameterNumber
// gives 0 for other kinds, so no separate test of the kind is needed.
void AttributePage::ClickOnDelete() {
    if (!Bound()) return;
    panel::ControlManager& m = Manager();
    const int number = ParameterNumber(m.grid.Row());
    // Only a parameter row is deleted: other rows keep their values.
    if (number == 0) return;
    std::vector<std::u16string> cells = NumberedCells(Caption(c::ParameterName));
    // In range, because the number was found by walking the same labels. Number 2 of A, B, C
    // removes index 1 and leaves A, C.
    cells.erase(cells.begin() + (number - 1));
    PutParameters(cells);
    // PutParameters has dropped the blank cells, so the added rows still unfilled go as well, and
    // the count must follow.
    addedParameters_ = 0;
    // Emptied so that the text of the deleted parameter does not stay behind in the shared editor.
    m.cmbEdit.SetText(u"");
    Display();
}

} // namespace vesk::designer::pages::attribute
