// The printer: a PDF file per document, one page per StartPage/EndPage.
#include "platform/gdi/printer.h"
#include "dc.h"
#include "devices.h"
#include "platform/file/safe_save.h"
#include "platform/text/utf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <utility>

namespace vesk::gdi {

using namespace detail;

namespace {

constexpr double kDotsPerInch = 600;
constexpr double kPointsPerMm = 72 / 25.4;

// Draws onto the current page; calls outside a page go nowhere.
class PrinterTarget : public Target {
  public:
    explicit PrinterTarget(const PrintSettings& s) : settings(s) {}
    ~PrinterTarget() override {
        // Never finished: no half-written document is left behind.
        if (surface) Abort();
    }

    void Polyline(const Attrs& a, std::span<const Point> p) override {
        if (page) page->Polyline(a, p);
    }
    void Polygon(const Attrs& a, std::span<const Point> p) override {
        if (page) page->Polygon(a, p);
    }
    void Rectangle(const Attrs& a, const Rect& r) override {
        if (page) page->Rectangle(a, r);
    }
    void Ellipse(const Attrs& a, const Rect& r) override {
        if (page) page->Ellipse(a, r);
    }
    void Arc(const Attrs& a, ArcKind k, const Rect& b, Point s, Point e) override {
        if (page) page->Arc(a, k, b, s, e);
    }
    void SetPixel(const Attrs& a, Point p, COLORREF c, std::uint32_t rgb) override {
        if (page) page->SetPixel(a, p, c, rgb);
    }
    void FillRect(const Attrs& a, const Rect& r) override {
        if (page) page->FillRect(a, r);
    }
    void Text(const Attrs& a, const TextRun& run) override {
        if (page) page->Text(a, run);
    }
    void Blit(const Attrs& a, const Rect& d, const PixelImage& i, const Rect& s,
              std::uint32_t rop) override {
        if (page) page->Blit(a, d, i, s, rop);
    }
    bool Antialias() const override { return true; }

    void Abort() {
        page.reset();
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        surface = nullptr;
        save.reset();
    }

    PrintSettings settings;
    cairo_surface_t* surface = nullptr;
    std::unique_ptr<Target> page;
    // The document goes to a new file beside the output, which it replaces when it ends well.
    std::unique_ptr<file::SafeSave> save;
};

cairo_status_t WriteToSave(void* closure, const unsigned char* data, unsigned int length) {
    auto* save = static_cast<file::SafeSave*>(closure);
    return save->Write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS
                                                                      : CAIRO_STATUS_WRITE_ERROR;
}

PrinterTarget* Printer(HDC id) {
    Dc* dc = FindDc(id);
    if (!dc || dc->kind != DcKind::Printer) return nullptr;
    return static_cast<PrinterTarget*>(dc->target.get());
}

// The paper as it lies under the page: a landscape page turns a portrait paper size (as the
// print dialog names a paper) on its long side. The margins and the printable area are given
// as the page lies already.
PrintSettings OrientedPaper(PrintSettings s) {
    if (s.landscape && s.paperWidthMm < s.paperHeightMm) std::swap(s.paperWidthMm, s.paperHeightMm);
    return s;
}

} // namespace

HDC CreatePrinterDC(const PrintSettings& asked) {
    const PrintSettings s = OrientedPaper(asked);
    // A zero or negative size would divide by zero further on: refused.
    if (!(s.paperWidthMm > 0) || !(s.paperHeightMm > 0) || !(s.printableWidthMm >= 1) ||
        !(s.printableHeightMm >= 1) || s.marginLeftMm < 0 || s.marginTopMm < 0 ||
        s.marginLeftMm + s.printableWidthMm > s.paperWidthMm + 1e-9 ||
        s.marginTopMm + s.printableHeightMm > s.paperHeightMm + 1e-9 || s.paperWidthMm > 10000 ||
        s.paperHeightMm > 10000) {
        return 0;
    }
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Printer;
    Device& d = dc->device;
    d.pixelsPerMmX = d.pixelsPerMmY = kDotsPerInch / 25.4;
    d.widthMm = static_cast<int>(s.printableWidthMm);
    d.heightMm = static_cast<int>(s.printableHeightMm);
    d.widthPixels = static_cast<int>(s.printableWidthMm * d.pixelsPerMmX);
    d.heightPixels = static_cast<int>(s.printableHeightMm * d.pixelsPerMmY);
    d.bitsPixel = 24;
    dc->target = std::make_unique<PrinterTarget>(s);
    return AddDc(std::move(dc));
}

int StartDoc(HDC id, const DocInfo& info) {
    // A recording DC stands in for a printer in tests.
    if (RecordDocumentStep(id, "StartDoc " + text::ToUtf8(info.docName) + " " +
                                   text::ToUtf8(info.output)))
        return 1;
    PrinterTarget* p = Printer(id);
    if (!p || p->surface) return -1;
    std::filesystem::path out = p->settings.output;
    if (!info.output.empty() && info.output != u"FILE:") out = text::ToUtf8(info.output);
    if (out.empty()) {
        const std::u16string name = info.docName.empty() ? u"document" : info.docName;
        out = text::ToUtf8(name) + ".pdf";
    }
    p->save = std::make_unique<file::SafeSave>(out);
    if (!p->save->Ok()) {
        p->save.reset();
        return -1;
    }
    const PrintSettings& s = p->settings;
    p->surface = cairo_pdf_surface_create_for_stream(
        WriteToSave, p->save.get(), s.paperWidthMm * kPointsPerMm, s.paperHeightMm * kPointsPerMm);
    if (cairo_surface_status(p->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(p->surface);
        p->surface = nullptr;
        p->save.reset();
        return -1;
    }
    return 1;
}

int StartPage(HDC id) {
    if (RecordDocumentStep(id, "StartPage")) return 1;
    PrinterTarget* p = Printer(id);
    if (!p || !p->surface || p->page) return -1;
    const PrintSettings& s = p->settings;
    // Device (0, 0) is the top-left of the printable area.
    p->page = MakeVectorTarget(p->surface, 72 / kDotsPerInch, s.marginLeftMm * kPointsPerMm,
                               s.marginTopMm * kPointsPerMm);
    return 1;
}

int EndPage(HDC id) {
    if (RecordDocumentStep(id, "EndPage")) return 1;
    PrinterTarget* p = Printer(id);
    if (!p || !p->page) return -1;
    p->page.reset();
    cairo_surface_show_page(p->surface);
    return 1;
}

int EndDoc(HDC id) {
    if (RecordDocumentStep(id, "EndDoc")) return 1;
    PrinterTarget* p = Printer(id);
    if (!p || !p->surface) return -1;
    if (p->page) EndPage(id);
    cairo_surface_finish(p->surface);
    const bool written = cairo_surface_status(p->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(p->surface);
    p->surface = nullptr;
    const bool saved = written && p->save->Commit();
    p->save.reset();
    return saved ? 1 : -1;
}

} // namespace vesk::gdi
