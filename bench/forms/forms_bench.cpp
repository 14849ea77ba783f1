// The forms layer against the same work done straight on Qt and on the engine, offscreen:
//  - Page: a 70-row property page (captions in bold on the button colour, values
//    right-aligned) written through the grid model and its widget, and straight into a
//    QTableWidget;
//  - Tree: 10 000 nodes under one sorted node, through the tree model and its widget, and
//    straight into a QTreeWidget at their sorted places;
//  - Preview: a symbol shown by the preview object, and drawn by the engine alone (space,
//    vector image, redraw) with its box known.
#include "bench_main.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "designer/components/preview.h"
#include "designer/components/symbol_store.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_tree.h"
#include "platform/win/headless_host.h"
#include "vesk/vesk.h"

namespace {

using namespace vesk;

// Makes the application on the first call and keeps it for the whole process. Each page and tree
// benchmark calls this before it creates a widget, which Qt requires. The argument count and array
// are static because QApplication keeps references to them.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_forms";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt chooses its platform plugin in this constructor, so the variable has to be set before
        // it.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Counts row 0, which both page benchmarks leave unwritten, so 69 rows get text.
constexpr int kPageRows = 70;
constexpr int kTreeNodes = 10'000;

// Each round writes other texts, so that no round can keep what the last one showed.
std::u16string Caption(int row, int round) {
    // The letter follows the row and the digit the round: row 27 in round 12 gives 27 % 26 = 1 and
    // 12 % 10 = 2, so "Caption B2".
    return u"Caption " + std::u16string(1, static_cast<char16_t>(u'A' + row % 26)) +
           std::u16string(1, static_cast<char16_t>(u'0' + round % 10));
}

// Odd and even rounds differ, so two rounds in a row never write the same value.
std::u16string Value(int round) {
    return round % 2 != 0 ? u"12.5" : u"7.25";
}

// Writes through the grid's current cell: SetRow and SetCol choose the cell that the text, bold
// and alignment calls then act on, so their order matters.
void PageThroughModel(benchmark::State& state) {
    App();
    forms::Grid grid;
    forms::qt::GridWidget widget(grid);
    widget.resize(400, 600);
    widget.show();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Shrinks and regrows the grid, the same sequence PageStraight uses, so both sides start a
        // round alike.
        grid.SetRows(1);
        grid.SetRows(kPageRows);
        grid.SetCols(2);
        // Widths are in twips, 1/1440 inch: 1800 is 1.25 inches. PageStraight converts the same
        // figures to pixels.
        grid.SetColWidth(0, 1800);
        grid.SetColWidth(1, 2400);
        for (int r = 1; r < kPageRows; ++r) {
            grid.SetRow(r);
            grid.SetCol(0);
            grid.SetText(Caption(r, round));
            grid.SetCellFontBold(true);
            grid.SetCol(1);
            grid.SetText(Value(round));
            grid.SetCellAlignment(forms::kAlignRightCenter);
        }
        // The column is still 1 after the loop, so this leaves cell (1, 1) current, as
        // setCurrentCell does in PageStraight.
        grid.SetRow(1);
        widget.Flush();
        QApplication::processEvents();
    }
}

void PageStraight(benchmark::State& state) {
    App();
    QTableWidget widget;
    widget.horizontalHeader()->hide();
    widget.verticalHeader()->hide();
    widget.resize(400, 600);
    widget.show();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Dropping to one row deletes the items of rows 1 to 69, so every round builds its cells
        // anew.
        widget.setRowCount(1);
        widget.setRowCount(kPageRows);
        widget.setColumnCount(2);
        // The page's row height and column widths, as the model's widget has them.
        widget.verticalHeader()->setDefaultSectionSize(
            forms::TwipsToPixels(forms::Grid::kRowHeight));
        widget.setColumnWidth(0, forms::TwipsToPixels(1800));
        widget.setColumnWidth(1, forms::TwipsToPixels(2400));
        for (int r = 1; r < kPageRows; ++r) {
            auto* caption = new QTableWidgetItem(forms::qt::Q(Caption(r, round)));
            QFont bold = widget.font();
            bold.setBold(true);
            caption->setFont(bold);
            // Enabled but neither selectable nor editable.
            caption->setFlags(Qt::ItemIsEnabled);
            caption->setBackground(widget.palette().button());
            // The table takes ownership of the item.
            widget.setItem(r, 0, caption);
            auto* value = new QTableWidgetItem(forms::qt::Q(Value(round)));
            value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            widget.setItem(r, 1, value);
        }
        widget.setCurrentCell(1, 1);
        QApplication::processEvents();
    }
}

// The fixed seed gives both tree benchmarks the same names in the same order. The mixed case of
// the two prefixes makes the case-insensitive comparison matter.
std::vector<std::u16string> TreeNames() {
    std::vector<std::u16string> names;
    std::uint32_t seed = 12345;
    for (int i = 0; i < kTreeNodes; ++i) {
        // Unsigned arithmetic wraps at 2^32. The first step gives 87628868, whose upper half,
        // 1337, is odd, so the first name is "Pole 28868".
        seed = seed * 1664525u + 1013904223u;
        std::u16string name = (seed >> 16) % 2 ? u"Pole " : u"node ";
        name += forms::qt::U(QString::number(seed % 100000));
        names.push_back(name);
    }
    return names;
}

// The tree and its widget are made and destroyed inside the loop, so that work is timed too. The
// widget refers to the tree and, being declared after it, goes first.
void TreeThroughModel(benchmark::State& state) {
    App();
    const std::vector<std::u16string> names = TreeNames();
    for (auto _ : state) {
        forms::Tree tree;
        forms::qt::TreeWidget widget(tree);
        const int root = tree.Add(0, u"Types");
        // Set before the names are added, so they go into a node that is already sorted.
        tree.SetSorted(root, true);
        tree.SetExpanded(root, true);
        for (const std::u16string& name : names)
            tree.Add(root, name);
        // Expects the one "Types" item at the top with all 10 000 names below it, so a widget that
        // fell behind the model cannot pass for a fast one.
        if (widget.topLevelItemCount() != 1 || widget.ItemOf(root)->childCount() != kTreeNodes)
            state.SkipWithError("the widget lost nodes");
    }
}

void TreeStraight(benchmark::State& state) {
    App();
    const std::vector<std::u16string> names = TreeNames();
    for (auto _ : state) {
        QTreeWidget widget;
        widget.setHeaderHidden(true);
        auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Types")});
        widget.addTopLevelItem(root);
        // Has to follow addTopLevelItem: an item outside a tree widget ignores setExpanded.
        root->setExpanded(true);
        for (const std::u16string& name : names) {
            const QString text = forms::qt::Q(name);
            int low = 0;
            int high = root->childCount();
            // Finds the first child that sorts after the text, so equal names keep their order of
            // arrival. With "node 5" and "Pole 1" present, "node 7" narrows 0..2 to 0..1, then to
            // 1, and goes between them.
            while (low < high) {
                const int mid = (low + high) / 2;
                if (QString::compare(root->child(mid)->text(0), text, Qt::CaseInsensitive) <= 0)
                    low = mid + 1;
                else
                    high = mid;
            }
            root->insertChild(low, new QTreeWidgetItem(QStringList{text}));
        }
        benchmark::DoNotOptimize(root->childCount());
    }
}

// The drawing spans 0 to 10 both ways, so the -1 to 11 space in PreviewEngineAlone leaves a margin
// of one unit around it.
constexpr const char* kSymbol =
    "BEGMF 'VALVE'; MFVERSION 1; BEGPIC 'VALVE'; BEGPICBODY; LINE 0,0 10,0 10,10 0,10 0,0; "
    "LINE 0,0 10,10; LINE 0,10 10,0; CIRCLE 5,5 3; ENDPIC; ENDMF;";

struct EngineScene {
    // Declared first, so it exists before the constructor opens the engine and outlasts the
    // FCloseVesk in the destructor.
    win::HeadlessHost host;
    int window = 0;
    EngineScene() {
        FOpenVesk(nullptr);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a benchmark reads it.
        std::ofstream("VALVE.CGM") << kSymbol;
        window = FCreateWindow(0, FTitle, u"preview", FVeskWindow, 0, 0, 200, 200, 0);
    }
    ~EngineScene() { FCloseVesk(); }
};

// The scene is declared first, so the preview and the store are gone before the engine closes.
// Setup stays outside the loop; just ShowSymbol is timed.
void PreviewComponent(benchmark::State& state) {
    EngineScene scene;
    designer::SymbolStore store(".");
    designer::Preview preview(store);
    preview.AttachWindow(scene.window);
    for (auto _ : state)
        preview.ShowSymbol(u"VALVE");
}

void PreviewEngineAlone(benchmark::State& state) {
    EngineScene scene;
    void* space = nullptr;
    void* image = nullptr;
    for (auto _ : state) {
        // Removes the last round's pair, the image before the space it was created in. The first
        // round has none, and the final pair is left to FCloseVesk.
        if (image != nullptr) FDeleteVectorImage(image);
        if (space != nullptr) FDeleteSpace(space);
        space = FCreateSpace(-1.0, 11.0, -1.0, 11.0, FWindowNumber, scene.window, 0);
        image = FCreateVectorImage(u"VALVE.CGM", space, 0);
        FRedrawSpace(space);
    }
}

BENCHMARK(PageThroughModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageStraight)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeThroughModel)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewComponent)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreviewEngineAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_forms");
}
