// The identifier field editor: the ordered list of query fields whose values make up the
// identifier of each element of a type (or of a field attribute). It offers the fields the
// type's query returns (read without running the query) and, for a graphic type, the two
// document keys; OK stores the list.
//
// UI-free: the form shows the two lists and the text box and forwards the gestures.
#pragma once

#include "cvo/collections.h"
#include "designer/panel/application.h"

#include <string>
#include <vector>

namespace vesk::designer::query {

class IdentifierEditorHost {
  public:
    virtual ~IdentifierEditorHost() = default;
    virtual panel::Application& App() = 0;
    virtual void Message(std::u16string_view text) = 0;
    // The text the calling page shows for the list (the grid's selected row).
    virtual std::u16string ShownList() = 0;
    // After OK: the calling page shows itself again.
    virtual void Redisplay() = 0;
};

class IdentifierEditor {
  public:
    explicit IdentifierEditor(IdentifierEditorHost& host) : host_(host) {}

    // Set before Load: the type (always) and the field attribute whose list is edited (none:
    // the type's own list).
    void SetElementType(com::Ptr<cvo::ICvElementType> type) { type_ = std::move(type); }
    void SetAttributeField(com::Ptr<cvo::ICvAttributeField> field) { field_ = std::move(field); }

    // Fills both lists; a failure is shown and what could be listed stays.
    void Load();

    const std::vector<std::u16string>& Fields() const { return fields_; }
    const std::vector<std::u16string>& Identifier() const { return identifier_; }
    int IdentifierIndex() const { return selected_; }
    void SelectIdentifier(int index) { selected_ = index; }
    std::u16string& Text() { return text_; }

    void ClickField(int index);
    void DoubleClickField(int index); // the field goes into the text box, then Add
    // Inserts the text after the selected entry (or at the end); the selection stays. A name
    // holding "," is refused: the list's text form would split it in two.
    void Add();
    void Erase(); // also a double click on an entry
    // Stores the list; false (the message shown, the editor open) on a failure.
    bool Ok();

  private:
    std::u16string Shown(const std::u16string& stored) const;
    std::u16string Stored(const std::u16string& shown) const;

    IdentifierEditorHost& host_;
    com::Ptr<cvo::ICvElementType> type_;
    com::Ptr<cvo::ICvAttributeField> field_;
    std::vector<std::u16string> fields_, identifier_;
    int selected_ = -1;
    std::u16string text_;
};

} // namespace vesk::designer::query
