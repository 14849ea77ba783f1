/*
 * Drives a dialog with two linked lists, where the chosen type decides which documents are
 * offered. Each type change refills the documents through FillDocuments, which picks the first
 * one. OK is enabled only while the document text matches an entry, so each path that empties or
 * edits that list sets okEnabled_ as well.
 */
#include "platform/forms/document_selection.h"

#include "platform/text/path.h"

#include <algorithm>

namespace vesk::forms {

// The first match wins and case is ignored; -1 when nothing matches.
int FindExact(const std::vector<std::u16string>& items, std::u16string_view text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (text::EqualIgnoringCase(items[i], text)) return static_cast<int>(i);
    return -1;
}

DocumentSelection::DocumentSelection(DocumentSelectionSource source) : source_(std::move(source)) {
    types_.items = source_.types;
    if (types_.items.empty()) return;
    types_.selected = 0;
    types_.text = types_.items[0];
    FillDocuments(types_.text);
}

// The document list is sorted, ignoring case; the first entry is chosen.
void DocumentSelection::FillDocuments(std::u16string_view type) {
    // Reset first, so that a missing callback or an empty result leaves no documents of the former
    // type and OK disabled.
    documents_ = {};
    okEnabled_ = false;
    if (!source_.documentsOf) return;
    documents_.items = source_.documentsOf(type);
    // Stable, so names that differ only in case keep the order the source gave them.
    std::stable_sort(documents_.items.begin(), documents_.items.end(),
                     [](const std::u16string& a, const std::u16string& b) {
                         return text::FoldCase(a) < text::FoldCase(b);
                     });
    if (documents_.items.empty()) return;
    documents_.selected = 0;
    documents_.text = documents_.items[0];
    okEnabled_ = true;
}

void DocumentSelection::EditTypeText(std::u16string_view text) {
    // Typing part of a type name already empties the documents; they return once the text matches
    // a type.
    okEnabled_ = false;
    documents_ = {};
    types_.text = text;
    types_.selected = FindExact(types_.items, text);
    if (types_.selected < 0) return;
    // Takes over the list's spelling, so that typing "report" for an entry "Report" asks for the
    // documents of "Report".
    types_.text = types_.items[static_cast<std::size_t>(types_.selected)];
    FillDocuments(types_.text);
}

void DocumentSelection::SelectType(int index) {
    if (index < 0 || index >= static_cast<int>(types_.items.size())) return;
    types_.selected = index;
    types_.text = types_.items[static_cast<std::size_t>(index)];
    FillDocuments(types_.text);
}

void DocumentSelection::EditDocumentText(std::u16string_view text) {
    documents_.text = text;
    documents_.selected = FindExact(documents_.items, text);
    // Unmatched text stays in the field as typed, with OK disabled until it matches.
    okEnabled_ = documents_.selected >= 0;
    if (okEnabled_)
        documents_.text = documents_.items[static_cast<std::size_t>(documents_.selected)];
}

void DocumentSelection::SelectDocument(int index) {
    if (index < 0 || index >= static_cast<int>(documents_.items.size())) return;
    documents_.selected = index;
    documents_.text = documents_.items[static_cast<std::size_t>(index)];
    okEnabled_ = true;
}

void DocumentSelection::RequestHelp() const {
    if (source_.help) source_.help(kHelpContext);
}

} // namespace vesk::forms
