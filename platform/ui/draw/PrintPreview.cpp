/*
 * A print preview window: a tool bar above a QPrintPreviewWidget. The widget's own QPrinter writes
 * PDF format on the default printer's paper, so the preview never reaches a device. Whenever the
 * widget wants its pages, the render function draws the whole document on a PrintTarget wrapped
 * around the printer the widget passes in. The window opens within the work area, less an assumed
 * frame, and is fitted again once shown and its real frame is known. When shown in place of the
 * main window, it hides that window and shows it again on close or destruction; the QPointer keeps
 * a main window deleted meanwhile from being touched.
 */
#include "platform/ui/draw/PrintPreview.h"

#include "platform/ui/KitTexts.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/DefaultPrinter.h"
#include "platform/ui/draw/PrintJob.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

PrintPreview::PrintPreview(Render render, QWidget* parent) : QWidget(parent), m_render(std::move(render))
{
    // The pages are drawn as on the default printer's paper; the preview
    // never prints on the device itself.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    std::optional<PrinterDescription> printer = DefaultPrinter();
    if (printer) {
        UseDescribedPaper(*m_printer, printer->caps);
    } else {
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setFullPage(false);
    }
    // Closing the preview is no reason for the program to end, even while
    // it stands in for the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    layout->addWidget(tools);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    layout->addWidget(m_view, 1);

    m_printAction = tools->addAction(KitText("Kit", "Print..."), this, [this] {
        // The button stays hidden until SetPrintAction gives it a function, and does nothing
        // without one.
        if (m_print)
            m_print();
    });
    m_printAction->setVisible(false);
    // Paging goes through ShowPage, which ignores pages out of range: Previous on page 1 asks for
    // page 0 and stays put.
    tools->addAction(KitText("Kit", "Previous page"), this, [this] { ShowPage(CurrentPage() - 1); });
    tools->addAction(KitText("Kit", "Next page"), this, [this] { ShowPage(CurrentPage() + 1); });
    tools->addAction(KitText("Kit", "Zoom in"), this, [this] { m_view->zoomIn(); });
    tools->addAction(KitText("Kit", "Zoom out"), this, [this] { m_view->zoomOut(); });
    tools->addAction(KitText("Kit", "Close"), this, [this] { close(); });
    m_pageLabel = new QLabel(this);
    tools->addWidget(m_pageLabel);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // The target has no PDF path, so EndDoc writes no file; a render that leaves its document
        // open has it aborted when this local target goes out of scope.
        PrintTarget page(printer);
        if (m_render)
            m_render(page);
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageLabel(); });
    // The page fills the window's width and scrolls down: on a low screen
    // the whole of it is still in reach, and legible.
    m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [] {
        if (KitWindow* main = MainWindow())
            main->WinHelp(static_cast<uint32_t>(main->HelpTopic()), HELP_WINDOW_TOPIC);
    });
    resize(FittedSize(kPreferredSize));
}

QSize PrintPreview::FittedSize(QSize wanted) const
{
    // Before the window is shown it may have no screen, so the primary screen is used; with no
    // screen at all, the wanted size stands.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr)
        return wanted;
    // The window's frame is not known before it is shown: the work area
    // less a frame's usual room.
    const QSize room = shown->availableGeometry().size() - kFrameRoom;
    // Example: a 1280x720 work area less 8x32 leaves 1272x688, so 800x1000 becomes 800x688; the
    // 1x1 floor keeps a tiny work area from giving an empty size.
    return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}

void PrintPreview::FitToWorkArea()
{
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr)
        return;
    const QRect room = shown->availableGeometry();
    const QRect outer = frameGeometry();
    if (room.contains(outer))
        return;
    // The real frame is the outer geometry less the client size, which is known only once the
    // window is shown.
    const QSize frame = outer.size() - size();
    resize((room.size() - frame).boundedTo(size()).expandedTo(QSize(1, 1)));
    QRect placed = frameGeometry();
    // Example: with the work area spanning left 0 to right 1279 and a width of 800, left is
    // clamped to 0..480; std::max keeps clamp's upper bound from dropping below its lower.
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
    move(placed.topLeft());
}

PrintPreview::~PrintPreview()
{
    // closeEvent clears m_hiddenMain after showing it, so this only acts when the preview goes
    // without being closed.
    if (m_hiddenMain)
        m_hiddenMain->show();
}

void PrintPreview::SetPrintAction(std::function<void()> print)
{
    m_print = std::move(print);
    m_printAction->setVisible(static_cast<bool>(m_print));
}

void PrintPreview::SetClosedAction(std::function<void()> closed)
{
    m_closed = std::move(closed);
}

void PrintPreview::SetCaption(std::string_view text)
{
    setWindowTitle(ToQt(text));
}

void PrintPreview::ShowInPlaceOfMainWindow()
{
    KitWindow* main = MainWindow();
    QWidget* host = main != nullptr ? main->Host() : nullptr;
    // Only a visible main window other than the preview itself is hidden and lent its geometry.
    if (host != nullptr && host != this && host->isVisible()) {
        m_hiddenMain = host;
        // The preview takes the main window's place and size, which the
        // screen already holds.
        setGeometry(host->geometry());
        host->hide();
    }
    show();
    // Fitting waits until after show, when the frame's size is known.
    FitToWorkArea();
    BringToFront();
}

void PrintPreview::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void PrintPreview::Refresh()
{
    m_view->updatePreview();
    UpdatePageLabel();
}

int PrintPreview::PageCount() const
{
    return m_view->pageCount();
}

int PrintPreview::CurrentPage() const
{
    return m_view->currentPage();
}

void PrintPreview::ShowPage(int page)
{
    if (page >= 1 && page <= PageCount())
        m_view->setCurrentPage(page);
    UpdatePageLabel();
}

void PrintPreview::UpdatePageLabel()
{
    m_pageLabel->setText(QStringLiteral(" %1 / %2").arg(CurrentPage()).arg(PageCount()));
}

void PrintPreview::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The main window is back before anyone hears of the close.
    if (m_hiddenMain) {
        m_hiddenMain->show();
        m_hiddenMain = nullptr;
    }
    if (m_closed) {
        // The action is moved out and cleared before it runs, so it runs once even if the window
        // closes again.
        auto closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
}

}  // namespace platform
