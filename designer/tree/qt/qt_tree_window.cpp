/*
 * Binds the Qt widgets of the model tree window to the logic in TreeWindow and PanelHost. User
 * actions go from the widgets into the logic, and Sync then copies captions, visibility and the
 * header back. Relayout handles geometry: it gives LayoutPanel the sizes in twips and places the
 * widgets in pixels, with split_ carrying the divider between it and the strip's drag. The
 * constructor hangs callbacks into the window and the host and the destructor takes them out, so
 * both must outlive the widget.
 */
#include "qt_tree_window.h"

#include "designer/components/preview.h"
#include "designer/components/qt_symbol_dialogs.h"
#include "designer/panel/panel_widget.h"
#include "designer/strings/designer_strings.h"
#include "designer/tree/menus/popup_table.h"
#include "designer/tree/model/vocabulary.h"
#include "platform/forms/event_guard.h"
#include "platform/forms/help.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_tree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace vesk::designer::tree::qt {

using forms::qt::Px;
using forms::qt::Q;
using forms::qt::Twips;

namespace {

// A small picture per kind: a coloured shape and a letter.
QIcon Icon(QColor colour, QChar letter, bool round = false) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(160));
    if (round)
        p.drawEllipse(1, 1, 14, 14);
    else
        p.drawRoundedRect(1, 2, 14, 12, 2, 2);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

std::vector<QIcon> TreeIcons() {
    // One slot more than kLast lets an icon constant serve as the index; a slot not assigned below
    // holds a null icon.
    std::vector<QIcon> icons(icon::kLast + 1);
    const QColor folder(240, 200, 80);
    const QColor type(120, 170, 230);
    const QColor group(70, 120, 200);
    const QColor attribute(150, 210, 150);
    const QColor property(230, 150, 120);
    icons[icon::kSubFolderOpen] = Icon(folder.lighter(115), u' ');
    icons[icon::kSubFolder] = Icon(folder, u' ');
    icons[icon::kFolder] = Icon(folder, u' ');
    icons[icon::kFolderOpen] = Icon(folder.lighter(115), u' ');
    icons[icon::kDocumentType] = Icon(QColor(200, 200, 200), u'D');
    icons[icon::kNodeType] = Icon(type, u'N', true);
    icons[icon::kNodeGroupType] = Icon(group, u'N', true);
    icons[icon::kNodeOnLinkType] = Icon(type, u'O', true);
    icons[icon::kNodeOnLinkGroupType] = Icon(group, u'O', true);
    icons[icon::kLinkType] = Icon(type, u'L');
    icons[icon::kLinkGroupType] = Icon(group, u'L');
    icons[icon::kSubLinkType] = Icon(type, u'S');
    icons[icon::kSubLinkGroupType] = Icon(group, u'S');
    icons[icon::kDrawingType] = Icon(type, u'R');
    icons[icon::kDrawingGroupType] = Icon(group, u'R');
    icons[icon::kConstantAttribute] = Icon(attribute, u'C');
    icons[icon::kFieldAttribute] = Icon(attribute, u'F');
    icons[icon::kFormattedAttribute] = Icon(attribute, u'%');
    icons[icon::kFunctionAttribute] = Icon(attribute, u'f');
    icons[icon::kGeometryAttribute] = Icon(attribute, u'G');
    icons[icon::kQueryAttribute] = Icon(attribute, u'Q');
    icons[icon::kTextualProperty] = Icon(property, u'T');
    icons[icon::kDiscreteProperty] = Icon(property, u'D');
    icons[icon::kBoundedProperty] = Icon(property, u'B');
    icons[icon::kDirectProperty] = Icon(property, u'=');
    icons[icon::kDataSource] = Icon(QColor(180, 140, 220), u'S', true);
    icons[icon::kUserAttributeSet] = Icon(QColor(220, 220, 140), u'A');
    icons[icon::kUserProcedureSet] = Icon(QColor(220, 220, 140), u'P');
    icons[icon::kFlagModel] = Icon(QColor(240, 120, 120), u'!');
    icons[icon::kSymbolPatternModel] = Icon(QColor(200, 160, 240), u'*');
    icons[icon::kBehavior] = Icon(QColor(250, 170, 60), u'E', true);
    icons[icon::kUserData] = Icon(QColor(160, 220, 220), u'U');
    icons[icon::kWorkspacePanel] = Icon(QColor(90, 160, 90), u'W');
    icons[icon::kTextPatternModel] = Icon(QColor(200, 160, 240), u'a');
    return icons;
}

TreeWindowWidget::TreeWindowWidget(TreeWindow& window, PanelHost& host, QWidget* parent)
    : QDialog(parent), window_(window), host_(host), icons_(TreeIcons()) {
    setObjectName("frmCVTree");
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    tree_ = new forms::qt::TreeWidget(window_.Nodes(), this);
    // The tree's list starts with picture 1, so slot 0 is left out and icons_[1] becomes its first
    // entry. icons_ itself keeps the unshifted numbers for Sync.
    tree_->SetImages(std::vector<QIcon>(icons_.begin() + 1, icons_.end()));
    strip_ = new QFrame(this);
    strip_->setCursor(Qt::SplitHCursor);
    // The strip is a plain QFrame, so its mouse events are caught in eventFilter, which drags bar_
    // along and moves the split on release.
    strip_->installEventFilter(this);
    bar_ = new QFrame(this);
    bar_->setStyleSheet("background: #808080");
    bar_->hide();
    image_ = new QLabel(this);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    panel_ = new panel::qt::PanelWidget(host_.CtrlManager(), this);
    host_.CtrlManager().SetCurrentForm(panel_);
    host_.resize = [this] {
        Relayout();
        Sync();
    };
    line_ = new QFrame(this);
    line_->setFrameShape(QFrame::HLine);
    frame_ = new QGroupBox(QStringLiteral("Preview"), this);
    {
        // The page's preview draws in an engine window inside the frame; the layout gives it
        // the same size whatever the window's.
        const Rect box = LayoutPanel(split_, {9000, 9000}, {}, 2).preview;
        picture_ = new designer::qt::EngineBox(Px(this, box.width), Px(this, box.height), frame_);
        picture_->move(Px(this, 120), Px(this, 240));
        if (Preview* preview = host_.CtrlManager().CvPreview())
            preview->AttachWindow(picture_->Window());
        // The pages show and hide the preview at any time, not only when they lay out.
        for (forms::Placement* control :
             {host_.CtrlManager().Frame(), host_.CtrlManager().PicturePreview()})
            if (control != nullptr) control->SetView(&previewView_);
    }
    // The model is held by reference and must outlive the button. Its caption is read again at
    // click time, as the logic may have changed it, and Sync follows because a click can change
    // the header, the buttons or the panel.
    auto button = [this](forms::Button& model, std::function<void()> click) {
        auto* b = new QPushButton(Q(model.Caption()), this);
        connect(b, &QPushButton::clicked, this, [this, &model, click = std::move(click)] {
            forms::AnswerEvent(u"The button \"" + model.Caption() + u"\"", click);
            Sync();
        });
        return b;
    };
    add_ = button(*window_.BtnAdd(), [this] { window_.ClickAdd(); });
    delete_ = button(*window_.BtnDelete(), [this] { window_.ClickDelete(); });
    edit_ = button(*window_.BtnEdit(), [this] { window_.ClickEdit(); });
    addFlag_ = button(*window_.BtnAddFlag(), [this] { window_.ClickAddFlag(); });
    save_ = button(window_.BtnSave(), [this] { window_.ClickSave(); });
    close_ = button(window_.BtnClose(), [this] { window_.ClickClose(); });

    // F1 shows the topic of the focused control: the panel's controls carry the grid's number,
    // which a page may have set, the others the window's.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });

    auto& events = window_.Nodes().events;
    events.nodeClick = [this](int node) { window_.NodeClick(node); };
    events.mouseDown = [this](int button, int, int x, int y) {
        if (button != 2) return;
        const QPoint at(Px(tree_, x), Px(tree_, y));
        const std::u16string_view menu = window_.RightClick(tree_->HitTest(at));
        if (!menu.empty() && popupMenu) popupMenu(menu, tree_->mapToGlobal(at));
    };
    popupMenu = [this](std::u16string_view menu, QPoint at) {
        QMenu popup(this);
        popup.setTitle(Q(menu));
        popup.setObjectName(Q(menu));
        const menus::Popup* table = menus::FindPopup(menu);
        if (table == nullptr) return;
        for (const menus::MenuItem& item : table->items) {
            QAction* action = popup.addAction(Q(DesignerStrings().Text(item.caption)));
            // The user sees the caption's text; the item's name travels in objectName, and that is
            // what runItem gets.
            action->setObjectName(Q(item.name));
        }
        const QAction* picked = popup.exec(at);
        if (picked == nullptr || !runItem) return;
        const std::u16string item = picked->objectName().toStdU16String();
        forms::AnswerEvent(u"The command \"" + picked->text().toStdU16String() + u"\"",
                           [this, &item] { runItem(item); });
        Sync();
    };
    window_.hide = [this] { hide(); };
    window_.panelChanged = [this] { Sync(); };

    const WindowPlacement& p = window_.placement;
    const WindowSize size =
        AtLeastMinimum({static_cast<std::int32_t>(p.width), static_cast<std::int32_t>(p.height)});
    setMinimumSize(Px(this, kMinimumWidth) / 2, Px(this, kMinimumHeight) / 2);
    resize(Px(this, size.width), Px(this, size.height));
    // move() places the corner of the frame, the same point PlacementNow reads from frameGeometry.
    move(Px(this, static_cast<int>(p.left)), Px(this, static_cast<int>(p.top)));
    Sync();
}

TreeWindowWidget::~TreeWindowWidget() {
    // The window and the host live on after the widget, and their callbacks captured this: one
    // left set would call into a destroyed object. The preview is detached here too, while
    // picture_ still exists, since Qt deletes the child widgets after this body.
    for (forms::Placement* control :
         {host_.CtrlManager().Frame(), host_.CtrlManager().PicturePreview()})
        if (control != nullptr) control->SetView(nullptr);
    if (Preview* preview = host_.CtrlManager().CvPreview()) preview->AttachWindow(0);
    host_.resize = nullptr;
    host_.CtrlManager().SetCurrentForm(nullptr);
    window_.hide = nullptr;
    window_.panelChanged = nullptr;
    window_.Nodes().events = {};
}

WindowPlacement TreeWindowWidget::PlacementNow() const {
    const QRect g = frameGeometry();
    return {static_cast<double>(Twips(this, g.left())), static_cast<double>(Twips(this, g.top())),
            static_cast<double>(Twips(this, g.width())),
            static_cast<double>(Twips(this, g.height()))};
}

void TreeWindowWidget::Relayout() {
    // The layout works in twips, so pixel sizes are converted on the way in and back again in
    // place. The title and the Save button are measured by their size hints, which depend on text
    // and font.
    const ClientSize client{Twips(this, width()), Twips(this, height())};
    PanelSizes sizes;
    sizes.imageWidth = Twips(this, 32);
    sizes.imageHeight = Twips(this, 32);
    sizes.labelHeight = Twips(this, title_->sizeHint().height());
    sizes.buttonHeight = Twips(this, save_->sizeHint().height());
    forms::Grid& grid = host_.CtrlManager().grid;
    layout_ = LayoutPanel(split_, client, sizes, grid.Cols());
    // The layout may settle on another split than the one passed in; keeping its answer makes the
    // next pass start from the place in use.
    split_ = layout_.split;
    for (std::size_t c = 0; c < layout_.columns.size(); ++c)
        grid.SetColWidth(static_cast<int>(c), layout_.columns[c]);
    auto place = [this](QWidget* w, const Rect& r) {
        w->setGeometry(Px(this, r.left), Px(this, r.top), Px(this, r.width), Px(this, r.height));
    };
    place(tree_, layout_.tree);
    // The strip is 120 twips wide and starts 120 past the split: a split of 3500 puts it from 3620
    // to 3740.
    place(strip_, {layout_.split + 120, layout_.tree.top, 120, layout_.tree.height});
    place(image_, layout_.image);
    // Left and width come from the label's place, top and height from the picture's, so the text
    // is centred vertically beside the picture.
    place(title_,
          {layout_.label.left, layout_.image.top, layout_.label.width, layout_.image.height});
    place(close_, layout_.close);
    place(save_, layout_.save);
    place(line_, {layout_.line.x1, layout_.line.y1, layout_.line.x2 - layout_.line.x1, 30});
    // These three share the place of Add. Sync shows or hides them by their own models, so two
    // visible at once would cover one another.
    for (QPushButton* b : {add_, addFlag_, edit_})
        place(b, layout_.add);
    place(delete_, layout_.remove);
    place(frame_, layout_.frame);
    place(panel_, layout_.tabs);
}

void TreeWindowWidget::Sync() {
    const TreeWindow::Header& h = window_.PanelHeader();
    const int picture = h.picture;
    // A number outside 1 to kLast leaves the earlier pixmap in place; whether the picture shows is
    // up to imageVisible.
    if (picture > 0 && picture < static_cast<int>(icons_.size()))
        image_->setPixmap(icons_[static_cast<std::size_t>(picture)].pixmap(32, 32));
    image_->setVisible(h.imageVisible);
    title_->setText(Q(h.title));
    title_->setVisible(h.labelVisible);
    const std::pair<QPushButton*, forms::Button*> buttons[] = {
        {add_, window_.BtnAdd()},    {delete_, window_.BtnDelete()},
        {edit_, window_.BtnEdit()},  {addFlag_, window_.BtnAddFlag()},
        {save_, &window_.BtnSave()}, {close_, &window_.BtnClose()},
    };
    for (const auto& [widget, model] : buttons) {
        widget->setText(Q(model->Caption()));
        widget->setVisible(model->Visible());
    }
    // The whole panel follows the grid's flag, which TablePage::Display sets once its rows are
    // filled.
    panel_->setVisible(host_.CtrlManager().grid.Visible());
    SyncPreview();
    setWindowTitle(Q(window_.Caption()));
}

void TreeWindowWidget::SyncPreview() {
    const panel::ControlManager& m = host_.CtrlManager();
    // The frame shows when its control exists and is visible and there is a preview to draw. The
    // picture needs its own control visible as well, so a visible picture in a hidden frame stays
    // hidden.
    const bool preview = m.Frame() != nullptr && m.Frame()->Visible() && m.CvPreview() != nullptr;
    frame_->setVisible(preview);
    picture_->setVisible(preview && m.PicturePreview() != nullptr && m.PicturePreview()->Visible());
}

void TreeWindowWidget::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Relayout();
}

void TreeWindowWidget::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Qt sends ActivationChange on losing activation too; the second test lets just the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        window_.Activate();
        Sync();
    }
}

void TreeWindowWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    window_.Activate();
    Sync();
    // The layout comes after Sync because it measures the title and the Save button, whose texts
    // Sync has just set.
    Relayout();
}

void TreeWindowWidget::SavePlacement() {
    // The place is stored before Unload learns whether the window is minimised. Both closeEvent
    // and ModelTreeDialog::Unload come through here, so a window closed and later dropped passes
    // twice.
    window_.placement = PlacementNow();
    window_.Unload(isMinimized());
}

void TreeWindowWidget::closeEvent(QCloseEvent* event) {
    SavePlacement();
    QDialog::closeEvent(event);
}

bool TreeWindowWidget::ShowHelp() {
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf does not count panel_ itself, so focus on the panel widget as such gives 0, as
    // does no focus at all.
    const bool inPanel = focus != nullptr && panel_->isAncestorOf(focus);
    const int panelHelp = inPanel ? host_.CtrlManager().grid.HelpContext() : 0;
    return forms::ShowHelpFor({panelHelp, window_.HelpContext()});
}

bool TreeWindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != strip_) return QDialog::eventFilter(watched, event);
    // The strip stays where it is during a drag and bar_ moves instead, so the press and the moves
    // are measured from one left edge.
    const Rect stripPlace{Twips(this, strip_->x()), Twips(this, strip_->y()),
                          Twips(this, strip_->width()), Twips(this, strip_->height())};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        drag_.Press(stripPlace);
        // The bar is at least 3 pixels wide: a width that converts to 1 is drawn as 3.
        bar_->setGeometry(Px(this, drag_.Bar().left), Px(this, drag_.Bar().top),
                          std::max(Px(this, drag_.Bar().width), 3), Px(this, drag_.Bar().height));
        bar_->show();
        // Widgets created after bar_, such as the panel, lie above it until it is raised.
        bar_->raise();
        return true;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The pointer's x is relative to the strip and turns negative to the left of it. Without
        // mouse tracking Qt sends moves just while a button is held, so this runs during a drag.
        drag_.Move(stripPlace.left, Twips(this, static_cast<int>(mouse->position().x())),
                   Twips(this, frameGeometry().width()));
        bar_->move(Px(this, drag_.Bar().left), bar_->y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        // When Release gives no split, the old one stays and nothing is laid out again; the bar
        // goes away in both cases.
        if (const auto split = drag_.Release()) {
            split_ = *split;
            Relayout();
        }
        bar_->hide();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace vesk::designer::tree::qt
