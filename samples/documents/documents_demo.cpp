// Opens a document of the district model over a SQLite database: prints the objects built from
// the rows, writes the laid-out view as a PNG, exports it as a BMP and prints it to PDF through
// its view object, changes rows and refreshes, saves the archive and opens the document again
// from it.
#include "data/data_source_table.h"
#include "documents/archive.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "legend_window.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_file.h"
#include "objects/views/view_object_layers.h"
#include "objects/views/view_objects.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/framebuffer.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/window.h"
#include "session/session.h"
#include "session/trace.h"
#include "sql_script.h"
#include "vesk/vesk.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace vesk;
using documents::Document;
using documents::GraphicObject;

// Colour indexes of the sample parameter file's palette.
constexpr int kWhite = 9;
constexpr int kPixels = 1400;
// A column right of the grid for the title and the legend.
constexpr int kSidePixels = 380;
constexpr int kBottomLeft = 14, kTopLeft = 12;
constexpr int kSteelBlue = 12, kNavy = 11;
// FLabelDisplayMode: no label.
constexpr int kNoLabel = 0;
// The engine default the parameter file sets as "FLinkArrowMode".
constexpr int kLinkArrowMode = 1079;

std::string Narrow(std::u16string_view text) {
    return text::ToUtf8(text);
}

// Statements of the script end with ";" at the end of a line; "--" lines are comments.
bool RunScript(data::Connection& db, const fs::path& script) {
    const int count = samples::RunSqlScript(db, script);
    std::printf("database: %d statements of %s run\n", count, script.filename().c_str());
    return count >= 0;
}

// The view: an engine window on the headless host with a space over the document's area.
struct View {
    int window = 0;
    void* space = nullptr;
};
std::map<const Document*, View> views;

// The plan's title, in a net of its own that every view shows beside the document's net, so
// that the document's net, its archive and its refresh hold only what the rows give.
void* TitleNet(double x, double y) {
    void* current = FGetCurrentNet();
    void* net = FGetObjectByName(F_NET_TYPE, u"plan title");
    if (net == nullptr) {
        net = FCreateNet(FObjectName, u"plan title", 0);
        FSetCurrentNet(net);
        void* title = FCreateDrawing(x, y, FObjectName, u"title", 0);
        FAddDrawingItem(title, 0, FTextColor, kNavy, FTextAlignment, kTopLeft, FTextSize, 4.0,
                        FText, x, y, u"Riverside district", FTextSize, 2.0, FText, x, y - 5.5,
                        u"water grid: junctions, pipes", FText, x, y - 8.5,
                        u"and valves from the database", 0);
        // A caption, not a kind of object: no row of its own in the legend.
        FSetGroupAttribute(FDefaultDrawingGroup, FLegendVisibility, 0);
        if (current != nullptr) FSetCurrentNet(current);
    }
    return net;
}

void* OpenView(Document& document, std::u16string_view title, std::u16string_view name) {
    // The matrix layout fills the area: 11 cells a side, 10 world units each.
    if (!document.IsRestoring()) document.SetArea({-5.0, -5.0, 115.0, 115.0});
    const documents::Area area = document.GetArea();
    const std::u16string caption(title), viewName(name);
    View view;
    // FVeskWindow takes the height before the width.
    view.window = FCreateWindow(0, FTitle, caption.c_str(), FVeskWindow, 0, 0, kPixels,
                                kPixels + kSidePixels, 0);
    const double side = (area.xmax - area.xmin) * kSidePixels / kPixels;
    view.space =
        FCreateSpace(area.xmin, area.xmax + side, area.ymin, area.ymax, FObjectName,
                     viewName.c_str(), FWindowNumber, view.window, FBackgroundColor, kWhite, 0);
    FAssociateNetWithSpace(document.Net(), view.space);
    FAssociateNetWithSpace(TitleNet(area.xmax + 2.0, area.ymax - 3.0), view.space);
    views[&document] = view;
    return view.space;
}

void CloseView(Document& document, void* space, std::u16string_view, bool) {
    FDeleteSpace(space);
    FDeleteWindow(views[&document].window);
    views.erase(&document);
}

// The legend window, grown to its rows, in the column under the title; the picture is the
// view's pixels with the legend's laid over them where the legend window sits.
bool SavePicture(const Document& document, const char* file) {
    void* space = document.FirstSpace();
    FDisplayNet(nullptr, space, FDisplayMode, F_REDRAW, 0);
    FDisplayLegend(space, 1);
    const win::Hwnd hwnd = FGetWindowHandle(views[&document].window);
    void* legend = sample::LegendSpaceOf(space);
    const int legendWindow = legend != nullptr ? FGetWindowAssociatedWithSpace(legend) : 0;
    win::Framebuffer picture;
    if (const win::Framebuffer* view = win::GetWindowFramebuffer(hwnd)) picture = *view;
    if (legendWindow != 0) {
        sample::GrowToRows(legendWindow);
        const win::Hwnd legendHwnd = FGetWindowHandle(legendWindow);
        win::Rect outer{};
        win::GetWindowRect(legendHwnd, &outer);
        win::MoveWindow(legendHwnd, kPixels + 20, 220, outer.right - outer.left,
                        outer.bottom - outer.top, true);
        win::UpdateWindow(legendHwnd);
        win::Pump();
        win::Point at{0, 0};
        win::ClientToScreen(legendHwnd, &at);
        win::ScreenToClient(hwnd, &at);
        if (const win::Framebuffer* rows = win::GetWindowFramebuffer(legendHwnd))
            for (int y = 0; y < rows->height && at.y + y < picture.height; ++y)
                for (int x = 0; x < rows->width && at.x + x < picture.width; ++x)
                    if (at.x + x >= 0 && at.y + y >= 0)
                        picture.Row(at.y + y)[at.x + x] =
                            rows->pixels[static_cast<std::size_t>(y) * (rows->stride / 4) + x];
    }
    const bool written = win::SaveFramebufferPng(picture, file);
    std::printf("picture: %s %s (%d x %d pixels, legend %s)\n", (fs::current_path() / file).c_str(),
                written ? "written" : "NOT written", picture.width, picture.height,
                legendWindow != 0 ? "shown" : "missing");
    FHideLegend(space);
    return written && legendWindow != 0;
}

// What an engineer reads the plan for, with the engine's own groups, properties and filters (the
// model's PROPERTY entries fill the values from the rows): each junction's name above and to
// the right of its disc, clear of the pipes (a diagonal one, too, which comes from above left);
// pipes as wide as their diameter; valves unlike junctions, and closed ones unlike open ones.
// The legend lists them by their notes.
void PrepareGroups(schema::Model& model) {
    schema::GraphicType* junction = model.FindGraphicType(u"Junction");
    schema::CreateGroup(*junction);
    void* group = schema::FindGroup(*junction, true);
    FSetGroupAttribute(group, FSymbol, u"junction", 0);
    FSetGroupAttribute(group, FNotes, u"Junctions", 0);
    FCreateProperty(group, F_TEXTUAL, 3, FObjectName, u"name", FLabelDisplayMode, F_PROPERTY_VALUE,
                    FLabelPort, 1, FTextPrecision, 2, FTextSize, 2.0, FTextAlignment, kBottomLeft,
                    0);
    // Pipes carry water both ways: no arrows. A group's F_NO_ARROW means it sets none, so a
    // pipe would keep the arrow it is made with, the parameter file's FLinkArrowMode: links are
    // made without one.
    FSetVeskDefault(kLinkArrowMode, F_NO_ARROW, 0);
    schema::GraphicType* pipe = model.FindGraphicType(u"Pipe");
    schema::CreateGroup(*pipe);
    void* pipes = schema::FindGroup(*pipe, true);
    FSetGroupAttribute(pipes, FNotes, u"Pipes", 0);
    void* diameter = FCreateProperty(pipes, F_DISCRETE, 1, FObjectName, u"diameter", FNotes,
                                     u"diameter (mm)", FLabelDisplayMode, kNoLabel, 0);
    FAddDiscreteFilter(diameter, 1, FDiscreteFilter, u"DN100", 100, FGraphicEffect, FLineWidth, 1.0,
                       FGraphicEffect, FLineColor, kSteelBlue, FNotes, u"DN 100", FDiscreteFilter,
                       u"DN150", 150, FGraphicEffect, FLineWidth, 3.0, FGraphicEffect, FLineColor,
                       kSteelBlue, FNotes, u"DN 150", FDiscreteFilter, u"DN200", 200,
                       FGraphicEffect, FLineWidth, 5.0, FGraphicEffect, FLineColor, kNavy, FNotes,
                       u"DN 200", FDiscreteFilter, u"DN300", 300, FGraphicEffect, FLineWidth, 7.0,
                       FGraphicEffect, FLineColor, kNavy, FNotes, u"DN 300", 0);
    schema::GraphicType* valve = model.FindGraphicType(u"Valve");
    schema::CreateGroup(*valve);
    void* valves = schema::FindGroup(*valve, true);
    FSetGroupAttribute(valves, FSymbol, u"valve_open", 0);
    FSetGroupAttribute(valves, FNotes, u"Valves", 0);
    void* state = FCreateProperty(valves, F_DISCRETE, 3, FObjectName, u"state", FLabelDisplayMode,
                                  kNoLabel, 0);
    FAddDiscreteFilter(state, 1, FDiscreteFilter, u"open", u"open", FGraphicEffect, FSymbol,
                       u"valve_open", FNotes, u"open", FDiscreteFilter, u"closed", u"closed",
                       FGraphicEffect, FSymbol, u"valve_closed", FNotes, u"closed", 0);
}

// The direction of the pipe segment a valve sits on, in degrees from the x axis; none when the
// valve is on no pipe drawn in the view.
std::optional<double> PipeAngleAt(void* space, void* valve) {
    void* pipe = FGetSuperLink(valve);
    const std::optional<double> x = documents::DoubleAttribute(valve, documents::kXAttribute);
    const std::optional<double> y = documents::DoubleAttribute(valve, documents::kYAttribute);
    if (pipe == nullptr || !x || !y) return std::nullopt;
    const double at[2] = {*x, *y};
    // The segment's two ends; one point twice when the valve sits on a bend or an end, and
    // zeros when the pipe is not in the view: no direction then.
    double foot[2], first[2], second[2];
    int firstNumber = 0, secondNumber = 0;
    FGetLinkSegmentAtPoint(space, pipe, at, foot, &firstNumber, first, &secondNumber, second);
    if (first[0] == second[0] && first[1] == second[1]) return std::nullopt;
    return std::atan2(second[1] - first[1], second[0] - first[0]) * 180.0 / std::numbers::pi;
}

template <typename Visit> void ForEachValve(const Document& document, Visit visit) {
    void* space = document.FirstSpace();
    document.ForEachObject([&](GraphicObject& object) {
        if (object.Type().Name() != u"Valve" || object.EngineObject() == nullptr) return;
        if (const std::optional<double> angle = PipeAngleAt(space, object.EngineObject()))
            visit(object.EngineObject(), *angle);
    });
}

// A valve's symbol lies along its pipe, whichever way the layout or a new row laid the pipe:
// the model gives no rotation, the pipe's direction where the valve sits does.
void TurnValvesAlongPipes(const Document& document) {
    ForEachValve(document, [](void* valve, double angle) {
        if (documents::DoubleAttribute(valve, FRotation) != angle)
            FSetObjectAttribute(valve, FRotation, angle, 0);
    });
}

// What the picture shows: the valves whose symbol lies across their pipe.
void PrintValvesAcross(const Document& document) {
    int across = 0, valves = 0;
    ForEachValve(document, [&](void* valve, double angle) {
        ++valves;
        // A valve looks the same turned half a turn.
        const double off = std::remainder(
            documents::DoubleAttribute(valve, FRotation).value_or(0.0) - angle, 180.0);
        if (std::abs(off) > 1.0) ++across;
    });
    std::printf("  valves lying across their pipe: %d of %d\n", across, valves);
}

// What a reader of the printout wants to compare: each object's place and its data.
std::map<std::string, std::string> Snapshot(const Document& document) {
    std::map<std::string, std::string> objects;
    document.ForEachObject([&](GraphicObject& object) {
        std::string text = Narrow(object.Type().Name());
        for (const schema::AttributeBinding& entry : object.Type().UserData())
            text.append(" ")
                .append(Narrow(entry.name))
                .append("=")
                .append(Narrow(object.GetUserData(entry.name)));
        objects[Narrow(object.Name())] = text;
    });
    return objects;
}

void PrintObjects(const Document& document) {
    std::map<std::string, int> counts;
    document.ForEachObject([&](GraphicObject& object) { ++counts[Narrow(object.Type().Name())]; });
    std::printf("document %s: %zu graphic objects:", Narrow(document.DefaultTitle()).c_str(),
                document.ObjectCount());
    for (const auto& [type, count] : counts)
        std::printf(" %d %s,", count, type.c_str());
    std::printf("\n");
    int arrows = 0;
    for (void* link : documents::TakeList(FGetObjectsInNetByType(document.Net(), F_LINK_TYPE))) {
        FEventParameter arrow{};
        FGetObjectAttribute(link, FArrowMode, &arrow);
        if (arrow.integer != F_NO_ARROW) ++arrows;
    }
    std::printf("  links drawn with an arrow: %d\n", arrows);
    FSetCurrentNet(document.Net());
    for (const char16_t* name : {u"A1", u"A11", u"F6", u"K11"}) {
        void* node = documents::FindByName(F_NODE_TYPE, name);
        std::printf("  junction %s at (%.1f, %.1f), zone %s\n", Narrow(name).c_str(),
                    documents::DoubleAttribute(node, documents::kXAttribute).value_or(0),
                    documents::DoubleAttribute(node, documents::kYAttribute).value_or(0),
                    Narrow(documents::ValueText(documents::UserData(node, u"Zone"))).c_str());
    }
}

// The view as its automation object sees it: exported as a BMP file and printed, with a title,
// on the default printer (a PDF file).
bool ExportAndPrint(const Document& document) {
    // The demo opened the engine itself: it stands for the open session.
    objectmodel::ViewObjectLayers layers;
    layers.isSessionOpen = [] { return true; };
    objectmodel::SetViewObjectLayers(std::move(layers));
    const auto view = objectmodel::views::NewViewObject(document.NetName(), document.Type().Name(),
                                                        document.Name());
    const bool exported = view->ExportAs(0, u"district_view.bmp") == com::S_OK;
    std::printf("view object: %s exported as %s %s\n", Narrow(document.NetName()).c_str(),
                (fs::current_path() / "district_view.bmp").c_str(),
                exported ? "written" : "NOT written");
    fs::remove("VESK.pdf");
    // The default printer: an A4 page on its long side, as the plan lies; asked once whether
    // there is a printer, once for the print.
    win::ScriptedUi ui;
    win::PrintDialogResult answer;
    answer.settings.landscape = true;
    answer.settings.printableWidthMm = 287;
    answer.settings.printableHeightMm = 200;
    ui.AnswerPrint(answer);
    ui.AnswerPrint(answer);
    const bool printed =
        view->PrintView(u"Riverside district", -1) == com::S_OK && fs::exists("VESK.pdf");
    if (printed) fs::rename("VESK.pdf", "district_view.pdf");
    std::printf("view object: printed to %s %s\n",
                (fs::current_path() / "district_view.pdf").c_str(),
                printed ? "written" : "NOT written");
    return exported && printed;
}

void PrintChanges(const std::map<std::string, std::string>& before,
                  const std::map<std::string, std::string>& after) {
    for (const auto& [name, text] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            std::printf("  removed  %s (%s)\n", name.c_str(), text.c_str());
        else if (found->second != text)
            std::printf("  changed  %s: %s -> %s\n", name.c_str(), text.c_str(),
                        found->second.c_str());
    }
    for (const auto& [name, text] : after)
        if (!before.contains(name)) std::printf("  added    %s (%s)\n", name.c_str(), text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PARAMETER_FILE MODEL_FILE SQL_SCRIPT\n", argv[0]);
        return 2;
    }
    win::HeadlessHost host;
    objectmodel::SetTraceSink([](int level, std::u16string_view text) {
        if (level < objectmodel::kTraceNote)
            std::printf("trace %d: %s\n", level, Narrow(text).c_str());
    });
    const std::u16string parameters = text::FromUtf8(argv[1]);
    if (FOpenVesk(parameters.c_str()) < 0) {
        std::fprintf(stderr, "cannot open the engine with %s\n", argv[1]);
        return 1;
    }

    fs::remove("district.db");
    fs::remove_all("graphic");
    fs::remove_all("backup");
    fs::create_directories("graphic");
    fs::create_directories("backup");
    data::Options create;
    create.create = true;
    std::unique_ptr<data::Connection> db = data::Connection::Open("sqlite:district.db", create);
    if (!RunScript(*db, argv[3])) return 1;

    schema::Model model;
    std::vector<schema::ModelFileMessage> messages;
    if (!schema::ReadModelFile(argv[2], model, messages)) {
        for (const auto& message : messages)
            std::fprintf(stderr, "%s\n", Narrow(message.Describe()).c_str());
        return 1;
    }
    std::printf("model: %s, %zu graphic types\n", fs::path(argv[2]).filename().c_str(),
                model.GraphicTypes().size());
    objectmodel::DataSourceEntry source;
    source.name = u"Grid";
    source.kind = objectmodel::kDaoDatabase;
    source.dao = true;
    source.connection = data::Connection::Open("sqlite:district.db");
    objectmodel::DataSourceTable::Instance().Insert(u"Grid", std::move(source));
    PrepareGroups(model);

    documents::DocumentLayers layers;
    layers.openFirstView = OpenView;
    layers.closeView = CloseView;
    layers.onOpenDocument = [](std::u16string_view type, std::u16string_view name) {
        std::printf("event: OnOpenDocument %s %s\n", Narrow(type).c_str(), Narrow(name).c_str());
    };
    documents::SetDocumentLayers(layers);
    schema::ObjectType* district = model.FindDocumentType(u"District");
    const documents::ArchiveFolders folders{
        text::FromUtf8(fs::absolute(Narrow(model.Parameters().graphicFolder)).string()),
        text::FromUtf8(fs::absolute(Narrow(model.Parameters().graphicBackup)).string())};

    auto& table = documents::DocumentTable::Instance();
    Document& document = table.GetOrCreate(model, *district, u"Riverside");
    document.SetFolders(folders);
    if (!document.Open(true, false)) return 1;
    std::printf("layout: no row gave a position, so the junctions were laid out as a matrix\n");
    TurnValvesAlongPipes(document);
    PrintObjects(document);
    PrintValvesAcross(document);
    if (!SavePicture(document, "district.png")) return 1;
    if (!ExportAndPrint(document)) return 1;
    std::printf("archive: first save %s\n", document.Save() ? "written" : "FAILED");

    std::printf("database: demand doubled at C3 and F6, valve V2 closed, pipe PA1-A2 removed, "
                "pipe PE5-F6 added with valve V99\n");
    db->Execute("UPDATE junctions SET demand = demand * 2 WHERE id IN ('C3', 'F6')");
    db->Execute("UPDATE valves SET state = 'closed' WHERE id = 'V2'");
    db->Execute("DELETE FROM pipes WHERE id = 'PA1-A2'");
    db->Execute("INSERT INTO pipes (district, id, origin, extremity, diameter) "
                "VALUES ('Riverside', 'PE5-F6', 'E5', 'F6', 300)");
    db->Execute("INSERT INTO valves (district, id, pipe, position, state) "
                "VALUES ('Riverside', 'V99', 'PE5-F6', 0.5, 'open')");
    const auto before = Snapshot(document);
    document.Refresh(true);
    TurnValvesAlongPipes(document);
    std::printf("refresh: what changed\n");
    PrintChanges(before, Snapshot(document));
    PrintValvesAcross(document);
    SavePicture(document, "district_refreshed.png");

    const bool saved = document.Save();
    std::printf("archive: second save %s, backup of the first %s\n", saved ? "written" : "FAILED",
                documents::BackupExists(document) ? "kept" : "MISSING");
    for (const char* extension : {".RES", ".DEP", ".VAR", ".CVV"}) {
        const fs::path file = *documents::ArchivePath(document) += extension;
        std::printf("  %s %ju bytes\n", file.c_str(),
                    static_cast<std::uintmax_t>(fs::exists(file) ? fs::file_size(file) : 0));
    }
    const auto saved_state = Snapshot(document);
    document.Close(true);

    Document& reopened = table.GetOrCreate(model, *district, u"Riverside");
    reopened.SetFolders(folders);
    if (!reopened.Open(true, true)) return 1;
    std::printf("reopened from the archive:\n");
    PrintObjects(reopened);
    const bool same = Snapshot(reopened) == saved_state;
    std::printf("reopened document %s the saved one\n", same ? "matches" : "DIFFERS FROM");
    reopened.Close(true);
    objectmodel::DataSourceTable::Instance().Clear();
    objectmodel::Session::Delete();
    FCloseVesk();
    return same ? 0 : 1;
}
