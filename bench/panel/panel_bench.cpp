// The information panel showing a 70-row page whose values come from a recording fake:
//  - Display without widgets: the page writes its rows through the panel manager;
//  - Display with the Qt panel shown, up to the painted widgets, against filling a bare
//    QTableWidget of the same size with the same 140 texts;
//  - a click on a value cell up to its editor shown over the cell.
#include "bench_main.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/panel/control_manager.h"
#include "designer/panel/panel_widget.h"
#include "designer/panel/table_page.h"
#include "designer/strings/caption_table.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"

namespace {

using namespace vesk;
using namespace vesk::designer;
using namespace vesk::designer::panel;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_panel";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int kPageRows = 70;

// Seventy distinct captions of the caption table.
std::vector<std::u16string> Captions() {
    const CaptionTable table;
    std::vector<std::u16string> captions;
    for (const CaptionEntry& entry : kCaptions) {
        const std::u16string& text = table(CaptionId{entry.id});
        if (text.find(u'\n') != std::u16string::npos) continue;
        bool seen = false;
        for (const std::u16string& caption : captions)
            seen = seen || caption == text;
        if (!seen) captions.push_back(text);
        if (captions.size() == kPageRows) break;
    }
    return captions;
}

// Values by caption; every read is recorded, as a page's calls to the model would be.
class RecordingStore final : public RowStore {
  public:
    std::u16string Read(std::u16string_view caption) override {
        ++reads;
        return caption.size() % 2 != 0 ? u"12.5" : u"Visible";
    }
    void Write(std::u16string_view, std::u16string_view) override { ++writes; }
    long reads = 0;
    long writes = 0;
};

class Host final : public IContainer {
  public:
    void Refresh(std::u16string_view) override {}
    ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override {}
    ControlManager manager;
};

struct Panel {
    OpenApplication application;
    RecordingStore store;
    Host host;
    std::unique_ptr<TablePage> page;
    std::unique_ptr<qt::PanelWidget> widget;

    explicit Panel(bool withWidgets) {
        std::vector<TableRow> rows;
        for (const std::u16string& caption : Captions())
            rows.push_back({caption});
        page =
            std::make_unique<TablePage>(u"InfoBench", std::vector<TableTab>{{u"All", rows}}, store);
        host.manager.SetCvcvo(&application);
        host.manager.SetGridPlace({0, 0, 6000, 9000});
        if (withWidgets) {
            App();
            widget = std::make_unique<qt::PanelWidget>(host.manager);
            widget->resize(400, 600);
            widget->show();
            QApplication::processEvents();
        }
        host.manager.SetInfo(page.get());
        page->Init(host);
    }
    ~Panel() {
        host.manager.SetInfo(nullptr);
        widget.reset();
    }
};

void DisplayWithoutWidgets(benchmark::State& state) {
    Panel panel(false);
    for (auto _ : state)
        panel.host.manager.TabStripChanged();
    state.counters["reads"] = benchmark::Counter(static_cast<double>(panel.store.reads),
                                                 benchmark::Counter::kAvgIterations);
}

void DisplayOnQt(benchmark::State& state) {
    Panel panel(true);
    for (auto _ : state) {
        panel.host.manager.TabStripChanged();
        panel.widget->GridView()->Flush();
        QApplication::processEvents();
    }
}

// The same 140 texts in a QTableWidget of the same size, captions bold.
void DisplayOnBareTable(benchmark::State& state) {
    App();
    const std::vector<std::u16string> captions = Captions();
    RecordingStore store;
    QTableWidget widget;
    widget.horizontalHeader()->hide();
    widget.verticalHeader()->hide();
    widget.resize(400, 600);
    widget.show();
    QApplication::processEvents();
    for (auto _ : state) {
        widget.setRowCount(0);
        widget.setRowCount(kPageRows);
        widget.setColumnCount(2);
        widget.verticalHeader()->setDefaultSectionSize(forms::TwipsToPixels(289));
        widget.setColumnWidth(0, forms::TwipsToPixels(2400));
        widget.setColumnWidth(1, forms::TwipsToPixels(3600));
        for (int r = 0; r < kPageRows; ++r) {
            const std::u16string& caption = captions[static_cast<std::size_t>(r)];
            auto* label = new QTableWidgetItem(forms::qt::Q(caption));
            label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFlags(Qt::ItemIsEnabled);
            widget.setItem(r, 0, label);
            widget.setItem(r, 1, new QTableWidgetItem(forms::qt::Q(store.Read(caption))));
        }
        widget.setCurrentCell(kPageRows - 1, 1);
        QApplication::processEvents();
    }
}

// Clicks alternate between a colour row and a list row, so that every click closes one editor
// and opens another over its cell.
void ClickToEditor(benchmark::State& state) {
    Panel panel(true);
    ControlManager& m = panel.host.manager;
    forms::qt::GridWidget* grid = panel.widget->GridView();
    const int rows[] = {m.GetRow(u"Line Color"), m.GetRow(u"Line Style")};
    const Editor editors[] = {Editor::TxtAscii, Editor::CmbList};
    if (rows[0] < 0 || rows[1] < 0) state.SkipWithError("the page lacks its rows");
    int round = 0;
    for (auto _ : state) {
        const int which = round++ % 2;
        const QRect cell = grid->CellPixels(rows[which], 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, cell.center()));
        QApplication::processEvents();
        if (!panel.widget->EditorView(editors[which])->isVisible()) {
            state.SkipWithError("no editor shown");
            break;
        }
    }
}

BENCHMARK(DisplayWithoutWidgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(DisplayOnQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(DisplayOnBareTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickToEditor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_panel");
}
