/*
 * Prints one view as a chain of calls whose failures travel as StepFailed exceptions and end in a
 * message box at the nearest enclosing Step. RunPrintJob checks the view and holds its document,
 * PrintView chooses between a plain print and one with a title-block drawing, and TitleBlockPrint
 * builds that drawing, prints and undoes its changes. The undoing hangs on destructors, so it runs
 * after success and failure alike. During unwinding it comes before the outer catch, so clean-up
 * reports appear ahead of the failure that ended the print.
 */
#include "print/print_steps.h"

#include "errors/component_error.h"
#include "platform/com/error_info.h"
#include "platform/win/ui_services.h"
#include "print/document_values.h"
#include "print/print.h"

#include <optional>
#include <vector>

namespace vesk::tools {
namespace {

// Effect codes of views, drawings, types and properties.
constexpr std::int32_t kViewLabelScaling = 1161;
// Names the symbol on the drawing, and is also the effect code InitProps passes to CreateProperty.
constexpr std::int32_t kSymbolName = 1021;
constexpr std::int32_t kScaling = 1020;
constexpr std::int32_t kLabelPort = 1106;
constexpr std::int32_t kLegendNotes = 1185;
constexpr std::int32_t kTextSize = 1010;
constexpr std::int32_t kTextAlignment = 1015;
constexpr std::int32_t kTextFont = 1011;
constexpr std::int32_t kTextualPropertyType = 2063;
constexpr std::int32_t kStringPropertyValue = 3;
// InitProps saves these effects before it overwrites them. An effect it sets on a property must be
// listed here too, or RestoreProps would leave the model's own property changed.
constexpr std::int32_t kPropertyEffects[] = {kLabelPort, kLegendNotes, kTextSize, kTextAlignment,
                                             kTextFont};

// A failed call, with its description taken at once: clean-up calls made while the failure
// travels must not replace it.
struct StepFailed {
    std::u16string description;
};

// Throws the failure of a call so that the step ends at once.
void StepCheck(com::HResult hr) {
    if (com::Failed(hr)) throw StepFailed{TakeErrorDescription()};
}

// A zero divisor ends the step with a report; plain floating-point division would carry infinity
// or NaN on into the scaling.
double Divide(double a, double b) {
    if (b == 0) throw StepFailed{u"Division by zero"};
    return a / b;
}

// Shows the step's failure.
void ReportStep(std::u16string_view step, std::u16string_view description) {
    std::u16string text = u"Class CvPrint::" + std::u16string(step) + u"\n";
    text += description;
    win::MessageBox(0, text, kStepReportCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// Runs a step; a failure is reported and ends only that step.
template <typename F> bool Step(std::u16string_view label, F&& f) {
    // Only StepFailed is caught; other exceptions pass through. Callers that ignore the result
    // carry on after the report.
    try {
        f();
        return true;
    } catch (const StepFailed& failure) {
        ReportStep(label, failure.description);
        return false;
    }
}

double AsDouble(const com::Variant& value) {
    com::Variant converted;
    StepCheck(com::ChangeType(value, com::VarType::R8, converted));
    return converted.RealValue();
}

// Takes over the reference an out-parameter handed back, so it is released on every way out, a
// throw included.
template <typename I> com::Ptr<I> StepAdopt(I* raw) {
    return com::Ptr<I>::Adopt(raw);
}

// Empty text counts as empty, but a numeric 0 or a False is a value and is not replaced from the
// document.
bool IsEmptyValue(const com::Variant& value) {
    return value.IsEmpty() || (value.Type() == com::VarType::Bstr && value.Text().empty());
}

// A property the print gave its settings: made by the print (deleted afterwards), or one the
// model had (its settings put back afterwards).
struct TouchedProperty {
    com::Ptr<cvo::ICvProperty> property;
    bool created = false;
    // Effect codes with their old values; nullopt means there is no value to write back, so the
    // effect is removed instead.
    std::vector<std::pair<std::int32_t, std::optional<com::Variant>>> saved;
};

class TitleBlockPrint {
  public:
    // Keeps references to the job and its block, so job.block must not be null and both must
    // outlive this object.
    TitleBlockPrint(const PrintJob& job, cvo::ICvDocument* document)
        : job_(job), block_(*job.block), document_(document) {}
    ~TitleBlockPrint() { CleanUp(); }
    TitleBlockPrint(const TitleBlockPrint&) = delete;
    TitleBlockPrint& operator=(const TitleBlockPrint&) = delete;

    void Run() {
        // Only empty values are filled, and they are written into the block's own attributes. A
        // name without a document value gives empty text.
        if (!job_.dialogValues)
            for (const auto& attribut : block_.Attributs().Items())
                if (IsEmptyValue(attribut->value))
                    attribut->value =
                        com::Variant(DocumentValue(job_.view, attribut->attName).value_or(u""));
        com::Variant value;
        StepCheck(job_.view->GetEffect(kViewLabelScaling, &value));
        const double labelScaling = AsDouble(value);
        cvo::ICvPoint *ul = nullptr, *lr = nullptr;
        StepCheck(job_.view->GetDisplayArea(&ul, &lr));
        const auto upperLeft = StepAdopt(ul), lowerRight = StepAdopt(lr);
        double left = 0, top = 0, right = 0, bottom = 0;
        StepCheck(upperLeft->GetX(&left));
        StepCheck(upperLeft->GetY(&top));
        StepCheck(lowerRight->GetX(&right));
        StepCheck(lowerRight->GetY(&bottom));
        // The type is asked for only after resolving succeeded; if it is still null, the print
        // ends with component error 1000.
        StepCheck(job_.resolveType());
        type_ = job_.type();
        if (type_ == nullptr) StepCheck(RaiseComponentError(1000));
        AssociateType();
        cvo::ICvDrawing* drawing = nullptr;
        StepCheck(document_->CreateDrawing(type_, block_.name, 0, 0, 0, &drawing));
        // From here on CleanUp has a drawing to take out of the document.
        drawing_ = StepAdopt(drawing);
        StepCheck(drawing_->SetEffect(kSymbolName, com::Variant(block_.cgmName)));
        double printableWidth = 0, printableHeight = 0;
        StepCheck(job_.workspace->GetPrintableArea(&printableWidth, &printableHeight));
        // The quotient is not used. The call ends the print when the printable height is 0, a case
        // TitleBlockScaling accepts by skipping its widening.
        Divide(1, printableHeight);
        const double scaling = TitleBlockScaling(left, top, right, bottom, printableWidth,
                                                 printableHeight, block_.size);
        StepCheck(drawing_->SetEffect(kScaling, com::Variant(scaling)));
        // A drawing scaling of 75 with a label scaling of 50 gives 1.5, and InitProps then turns a
        // text size of 10 into 15.
        ratio_ = Divide(scaling, labelScaling);
        // This is a step of its own: if a property fails, the user sees the report and the view is
        // still printed, with the zones set up so far.
        Step(u"InitProps", [this] { InitProps(); });
        std::u16string title;
        // No title attribute means no title. Otherwise the dialog's title wins once a dialog has
        // printed; before that the document's value is used, and the attribute's name itself when
        // the document has none.
        if (block_.titleAttribut.empty()) {
            title.clear();
        } else if (job_.dialogValues) {
            title = job_.dialogTitle;
        } else {
            title = DocumentValue(job_.view, block_.titleAttribut).value_or(block_.titleAttribut);
        }
        StepCheck(job_.view->PrintWithTitleBlock(block_.position, drawing_.Get(), title, -1));
    }

  private:
    // Looks for an association that joins the document's type to the title-block type, comparing
    // both by name, and creates one only when none matches, so repeated prints do not pile up
    // duplicates.
    void AssociateType() {
        cvo::ICvDocumentType* rawDocumentType = nullptr;
        StepCheck(document_->GetType(&rawDocumentType));
        const auto documentType = StepAdopt(rawDocumentType);
        std::u16string documentTypeName, typeName;
        StepCheck(documentType->GetName(&documentTypeName));
        StepCheck(type_->GetName(&typeName));
        com::Ptr<cvo::ICvAssociations> associations;
        StepCheck(job_.builder->GetAssociations(nullptr, nullptr, associations.Put()));
        std::int32_t count = 0;
        if (associations) StepCheck(associations->Count(&count));
        // Items are numbered from 1 to count inclusive.
        for (std::int32_t i = 1; i <= count; ++i) {
            cvo::ICvAssociation* raw = nullptr;
            StepCheck(associations->GetItem(i, &raw));
            const auto association = StepAdopt(raw);
            cvo::ICvDocumentType* d = nullptr;
            cvo::ICvGraphicType* g = nullptr;
            std::u16string dn, gn;
            // An end that cannot be read leaves its name empty, so the pair normally fails to
            // match and the search goes on. The error information is then dropped so that no later
            // report shows it.
            if (com::Succeeded(association->GetDocumentType(&d)) && d != nullptr) {
                d->GetName(&dn);
                d->Release();
            }
            if (com::Succeeded(association->GetGraphicType(&g)) && g != nullptr) {
                g->GetName(&gn);
                g->Release();
            }
            com::TakeErrorInfo();
            if (dn == documentTypeName && gn == typeName) return;
        }
        com::Ptr<cvo::ICvAssociation> created;
        StepCheck(job_.builder->CreateAssociation(documentType.Get(), type_, created.Put()));
    }

    // Gives each attribute a text property on the title-block type, reusing one of the same name
    // if the type has it, and then sets the attribute's value on the drawing. The first failure
    // ends the loop.
    void InitProps() {
        for (const auto& attribut : block_.Attributs().Items()) {
            TouchedProperty touched;
            cvo::ICvProperty* raw = nullptr;
            StepCheck(type_->GetProperty(attribut->attName, &raw));
            if (raw == nullptr) {
                StepCheck(type_->CreateProperty(attribut->attName, kTextualPropertyType,
                                                kStringPropertyValue, kSymbolName, &raw));
                touched.created = true;
            }
            touched.property = StepAdopt(raw);
            if (!touched.created) {
                // The old settings must be read before the SetEffect calls below replace them.
                for (const std::int32_t effect : kPropertyEffects) {
                    std::int16_t set = 0;
                    com::Variant value;
                    if (com::Succeeded(touched.property->IsEffectSet(effect, &set)) && set != 0 &&
                        com::Succeeded(touched.property->GetEffect(effect, &value)))
                        touched.saved.emplace_back(effect, value);
                    else
                        touched.saved.emplace_back(effect, std::nullopt);
                    com::TakeErrorInfo();
                }
            }
            // The raw pointer is taken before the move empties touched; the entry in touched_
            // keeps the property alive. Recording it before the first change lets CleanUp undo a
            // property that fails halfway.
            cvo::ICvProperty* property = touched.property.Get();
            touched_.push_back(std::move(touched));
            StepCheck(property->SetEffect(
                kLabelPort, com::Variant::Integer(com::VarType::I2, attribut->numPort)));
            StepCheck(property->SetEffect(kLegendNotes, com::Variant(attribut->label)));
            StepCheck(property->SetEffect(kTextSize, com::Variant(attribut->textSize)));
            StepCheck(property->SetEffect(kTextAlignment, com::Variant(attribut->textAlignment)));
            StepCheck(property->SetEffect(kTextFont,
                                          com::Variant::Integer(com::VarType::I2, attribut->font)));
            // The size is read back from the property and multiplied by ratio_, so the stored size
            // is the scaled one.
            com::Variant size;
            StepCheck(property->GetEffect(kTextSize, &size));
            StepCheck(property->SetEffect(kTextSize, com::Variant(AsDouble(size) * ratio_)));
            cvo::ICvGraphic* graphic = nullptr;
            StepCheck(drawing_->QueryInterface(cvo::ICvGraphic::kIid,
                                               reinterpret_cast<void**>(&graphic)));
            const auto asGraphic = StepAdopt(graphic);
            StepCheck(asGraphic->SetPropertyValue(property, attribut->value));
        }
    }

    // Properties the print made go; those the model had get their settings back.
    void RestoreProps() {
        for (TouchedProperty& touched : touched_) {
            if (touched.created) continue;
            for (const auto& [effect, value] : touched.saved) {
                const com::HResult hr = value ? touched.property->SetEffect(effect, *value)
                                              : touched.property->RemoveEffect(effect);
                StepCheck(hr);
            }
        }
    }
    void SupressProps() {
        for (TouchedProperty& touched : touched_)
            if (touched.created) StepCheck(touched.property->Delete());
    }

    // Runs inside the destructor, possibly while another StepFailed is unwinding, so every
    // StepCheck here sits within a Step that catches it.
    void CleanUp() {
        // Separate steps, so a failure in restoring does not keep the print's own properties from
        // being deleted.
        Step(u"RestoreProps", [this] { RestoreProps(); });
        Step(u"SupressProps", [this] { SupressProps(); });
        touched_.clear();
        if (drawing_) {
            cvo::ICvGraphic* graphic = nullptr;
            if (com::Succeeded(drawing_->QueryInterface(cvo::ICvGraphic::kIid,
                                                        reinterpret_cast<void**>(&graphic)))) {
                const auto asGraphic = StepAdopt(graphic);
                // Off the views, then out of the document, so the next print can make it again.
                Step(u"PrintDirect", [&] { StepCheck(asGraphic->Undisplay(-1)); });
                Step(u"PrintDirect", [&] { StepCheck(asGraphic->Remove(0)); });
            }
        }
    }

    const PrintJob& job_;
    TitleBlock& block_;
    cvo::ICvDocument* document_;
    // Borrowed from the job and never released here.
    cvo::ICvGraphicType* type_ = nullptr;
    com::Ptr<cvo::ICvDrawing> drawing_;
    double ratio_ = 1;
    std::vector<TouchedProperty> touched_;
};

void PrintView(const PrintJob& job, cvo::ICvDocument* document) {
    cvo::VariantBool modified = 0;
    // Read before anything is changed, since creating the drawing and its properties may set the
    // flag.
    StepCheck(document->IsModified(&modified));
    // The document's modified flag comes back whatever happens below.
    struct RestoreFlag {
        cvo::ICvDocument* document;
        cvo::VariantBool modified;
        // A destructor must not throw, so a failure is reported directly instead of going through
        // StepCheck.
        ~RestoreFlag() {
            if (com::Failed(document->SetModified(modified)))
                ReportStep(u"PrintDirect", TakeErrorDescription());
        }
    } restore{document, modified};
    if (job.block == nullptr) {
        const std::u16string& title =
            !job.dialogTitle.empty() ? job.dialogTitle : job.fallbackTitle;
        StepCheck(job.view->PrintView(title, -1));
        return;
    }
    // A block without a symbol needs no drawing; it only supplies the title.
    if (job.block->cgmName.empty()) {
        const std::u16string& name = job.block->titleAttribut;
        const std::u16string title =
            name.empty() ? std::u16string() : DocumentValue(job.view, name).value_or(name);
        StepCheck(job.view->PrintView(title, -1));
        return;
    }
    // Declared after restore and therefore destroyed first: the clean-up finishes its changes to
    // the document before the modified flag is put back.
    TitleBlockPrint print(job, document);
    print.Run();
}

} // namespace

double TitleBlockScaling(double left, double top, double right, double bottom,
                         double printableWidth, double printableHeight, double size) {
    double width = right - left;
    const double height = top - bottom;
    // For a view 100 wide and 200 high on a printable area of 150 by 200, 200 * 150 / 200 = 150
    // exceeds 100, so the width becomes 150; with a size of 0.5 the result is 75. A view wider
    // than the area's proportions keeps its own width.
    if (printableHeight != 0 && height * printableWidth / printableHeight > width)
        width = height * printableWidth / printableHeight;
    return width * size;
}

void RunPrintJob(const PrintJob& job) {
    Step(u"PrintDirect", [&] {
        if (job.view == nullptr) StepCheck(RaiseComponentError(1004));
        cvo::ICvDocument* raw = nullptr;
        StepCheck(job.view->GetDocument(&raw));
        if (raw == nullptr) StepCheck(RaiseComponentError(1000));
        // Holds the document until PrintView has returned, which covers the clean-up and the flag,
        // as both use a plain pointer.
        const auto document = StepAdopt(raw);
        PrintView(job, document.Get());
    });
}

} // namespace vesk::tools
