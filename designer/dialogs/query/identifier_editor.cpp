/*
 * Edits an ordered list of field names in memory and writes it back in one go. Loading fills the
 * list from the field attribute if one is set, otherwise from the type, and gathers the fields on
 * offer from the type's query. Names are held in their shown form throughout and translated to the
 * stored form only while saving. Exceptions from loading or saving end as a message from the host,
 * so they do not reach the form.
 */
#include "designer/query/identifier_editor.h"

#include "cvo/enums.h"
#include "designer/fields/model_calls.h"
#include "designer/fields/query_source.h"
#include "designer/query/dialog_texts.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

namespace vesk::designer::query {
namespace {

using fields::Check;

// Strips blanks (U+0020) only; tabs and other white space stay part of the name.
std::u16string IdentifierTrim(std::u16string_view s) {
    const auto first = s.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return std::u16string(s.substr(first, s.find_last_not_of(u' ') - first + 1));
}

} // namespace

// Translates the two document keys for display; any other name passes through unchanged. Stored is
// the inverse, so a new key needs a branch in both.
std::u16string IdentifierEditor::Shown(const std::u16string& stored) const {
    if (stored == DialogText(text_id::kStoredDocumentType))
        return DialogText(text_id::kShownDocumentType);
    if (stored == DialogText(text_id::kStoredDocumentName))
        return DialogText(text_id::kShownDocumentName);
    return stored;
}

std::u16string IdentifierEditor::Stored(const std::u16string& shown) const {
    if (shown == DialogText(text_id::kShownDocumentType))
        return DialogText(text_id::kStoredDocumentType);
    if (shown == DialogText(text_id::kShownDocumentName))
        return DialogText(text_id::kStoredDocumentName);
    return shown;
}

void IdentifierEditor::Load() {
    fields_.clear();
    identifier_.clear();
    selected_ = -1;
    text_.clear();
    try {
        com::Ptr<cvo::ICvNames> names;
        if (field_)
            Check(field_->GetFieldNames(names.Put()), "FieldNames");
        else
            Check(type_->GetFieldNames(names.Put()), "FieldNames");
        std::int32_t count = 0;
        if (names) Check(names->Count(&count), "Count");
        // The collection counts from 1, hence the inclusive upper bound.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvName> n;
            Check(names->GetItem(i, n.Put()), "Item");
            std::u16string name;
            if (n) Check(n->GetName(&name), "Name");
            if (!name.empty()) identifier_.push_back(Shown(name));
        }
        std::u16string query;
        com::Ptr<cvo::ICvDataSource> source;
        Check(type_->GetQueryString(&query), "QueryString");
        Check(type_->GetDataSource(source.Put()), "DataSource");
        try {
            fields_ = fields::DataSourceFields(query, source.Get());
        } catch (const std::exception& e) {
            // The document keys do not depend on the query: they are offered all the same.
            host_.Message(text::FromUtf8(e.what()));
        }
        std::int32_t meta = 0;
        Check(type_->GetMetaType(&meta), "MetaType");
        // The keys are appended after the query's fields because the assignment to fields_ above
        // replaces the whole list.
        if (meta == cvo::cvMetaTypeGraphic) {
            fields_.push_back(DialogText(text_id::kShownDocumentType));
            fields_.push_back(DialogText(text_id::kShownDocumentName));
        }
    } catch (const std::exception& e) {
        host_.Message(text::FromUtf8(e.what()));
    }
}

// An index outside the list leaves the text as it was, so a double click there adds whatever the
// box already holds.
void IdentifierEditor::ClickField(int index) {
    if (index >= 0 && index < static_cast<int>(fields_.size()))
        text_ = fields_[static_cast<std::size_t>(index)];
}

void IdentifierEditor::DoubleClickField(int index) {
    ClickField(index);
    Add();
}

void IdentifierEditor::Add() {
    if (text_.empty()) return;
    if (text_.find(u',') != std::u16string::npos) {
        host_.Message(DialogText(text_id::kCommaForbidden));
        return;
    }
    const bool none = selected_ < 0 || selected_ >= static_cast<int>(identifier_.size());
    // With entry 0 of [x] selected, adding a gives [x, a]; adding b next gives [x, b, a], since
    // the selection does not move.
    const std::size_t at = none ? identifier_.size() : static_cast<std::size_t>(selected_) + 1;
    identifier_.insert(identifier_.begin() + static_cast<std::ptrdiff_t>(at), text_);
}

void IdentifierEditor::Erase() {
    if (selected_ < 0 || selected_ >= static_cast<int>(identifier_.size())) return;
    identifier_.erase(identifier_.begin() + selected_);
    // The old index would now point at the following entry, and a second Erase would remove that
    // one.
    selected_ = -1;
}

bool IdentifierEditor::Ok() {
    try {
        auto names = com::Create<cvo::ICvNames>(u"CVO.CvNames");
        if (!names) throw fields::CallError("CvNames cannot be made");
        std::u16string joined;
        // Each entry is trimmed where it stands; one of blanks only becomes an empty name.
        for (auto& entry : identifier_)
            entry = IdentifierTrim(entry);
        // The collection is completed before it is handed over, so a name that fails to be created
        // leaves the model's list untouched. Trimming comes first because Stored matches whole
        // strings: a key with a trailing blank would not be translated.
        for (std::size_t i = 0; i < identifier_.size(); ++i) {
            auto name = com::Create<cvo::ICvName>(u"CVO.CvName");
            if (!name) throw fields::CallError("CvName cannot be made");
            Check(name->PutName(Stored(identifier_[i])), "Name");
            if (i > 0) joined += u',';
            joined += identifier_[i];
            Check(names->Add(name.Get()), "Add");
        }
        if (field_)
            Check(field_->PutFieldNames(names.Get()), "FieldNames");
        else
            Check(type_->PutFieldNames(names.Get()), "FieldNames");
        // joined holds the shown names, as the page's text does, so the two compare like with
        // like. The model is marked modified only when they differ, and this is asked before
        // Redisplay renews the page.
        if (joined != host_.ShownList()) host_.App().SetModified(true);
        host_.Redisplay();
    } catch (const std::exception& e) {
        host_.Message(text::FromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace vesk::designer::query
