// What the documents need of layers built beside them: the views that show a document, the
// host's events and answers, the commands run after a load, and the evaluation of attributes.
// Every member has a safe default, so documents load and close with nothing installed.
#pragma once

#include "documents/evaluation_subject.h"
#include "objectmodel/schema/attribute.h"
#include "platform/com/dispatch.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::documents {

class Document;

struct DocumentLayers {
    // Shows the document's first view titled `title` and named `viewName`; sets the document's
    // area when it is not restoring, creates the engine space over it, associates the net and
    // returns the space. Default: a space of that name without a window over the area.
    std::function<void*(Document&, std::u16string_view title, std::u16string_view viewName)>
        openFirstView;
    // Brings every view of an open document back and activates it. Default: nothing.
    std::function<void(Document&)> activateViews;
    // Closes and destroys the view window of that name. Default: deletes the space.
    std::function<void(Document&, void* space, std::u16string_view viewName, bool fromApi)>
        closeView;
    // Registers the view's event procedures and gives it the interactor's procedure.
    std::function<void(Document&, std::u16string_view viewName)> registerViewEvents;
    // Fits the whole net into the view (the fit-all command). Default: nothing.
    std::function<void(Document&)> fitAll;
    // Redisplays the visible legends of the document's views. Default: nothing.
    std::function<void(Document&)> redisplayLegends;

    // Host events of the current workspace. Defaults: nothing.
    std::function<void(std::u16string_view type, std::u16string_view document)> beforeOpenDocument;
    std::function<void(std::u16string_view type, std::u16string_view document)> onOpenDocument;
    std::function<void(std::u16string_view type, std::u16string_view document,
                       std::u16string_view view)>
        onOpenView;
    std::function<void(std::u16string_view type, std::u16string_view document, bool fromApi)>
        onCloseDocument;
    std::function<void(Document&)> onSaveDocument;
    // The host's answer to IsDocumentSaveByCorvane. Default: true.
    std::function<bool(std::u16string_view type, std::u16string_view document)>
        isDocumentSaveByHost;
    // Asks a yes/no question; true for yes. Default: the platform's message box.
    std::function<bool(std::u16string_view text, std::u16string_view caption)> askYesNo;
    // Shows a message with an OK button (creation mode). Default: the platform's message box.
    std::function<void(std::u16string_view text)> showMessage;

    // The value of an attribute for a graphic object or a document. Default: constants, fields
    // and formats (objectmodel/schema/evaluate.h); the other kinds give the empty text.
    std::function<std::u16string(const schema::Attribute&, EvaluationSubject&)> evaluate;
    // The same value read as a number (none for the empty text). Default: the text `evaluate`
    // gives, read as a number; while `evaluate` is the default, a numeric field's number is
    // taken without making its text.
    std::function<std::optional<double>(const schema::Attribute&, EvaluationSubject&)>
        evaluateNumber;
    // The automation object a procedure receives for the subject. Default: none.
    std::function<com::Ptr<com::IDispatch>(EvaluationSubject&)> automationObject;
};

using Evaluation = std::u16string (*)(const schema::Attribute&, EvaluationSubject&);
using NumberEvaluation = std::optional<double> (*)(const schema::Attribute&, EvaluationSubject&);
// The attribute's value as a number (none for the empty text). While `builtIn` is the installed
// `evaluate`, a numeric field's number is taken without making its text; an evaluation installed
// in its place is asked for the text, as for any other use.
std::optional<double> NumberWhileInForce(Evaluation builtIn, const schema::Attribute& attribute,
                                         EvaluationSubject& subject);

// Marks a pair of evaluations that, installed as `evaluate` and `evaluateNumber`, give an
// attribute naming one field as the built-in pair does: the field's text or number, a context
// value of its name first. While such a pair is in force, a load reads those attributes
// straight from the row; any other evaluation installed is asked for every value.
void CountAsBuiltIn(Evaluation text, NumberEvaluation number);
namespace detail {
inline bool plainFieldsDirect = true;
}
// True while the layers in force are such a pair (the built-in one to begin with).
inline bool PlainFieldsDirect() {
    return detail::plainFieldsDirect;
}

// Installs the layers (members left empty take their defaults) and returns the previous ones.
DocumentLayers SetDocumentLayers(DocumentLayers layers);
// The layers in force, every member set.
const DocumentLayers& Layers();

} // namespace vesk::documents
