#include "platform/ui/ScreenPrompter.h"

#include "platform/system/Codepage.h"
#include "platform/files/ProfileStore.h"
#include "platform/files/SystemPath.h"
#include "platform/ui/ModalWatch.h"
#include "platform/ui/QuitRequest.h"
#include "platform/ui/KitTexts.h"
#include "platform/ui/KitWindow.h"
#include "platform/ui/UiText.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

ScreenPrompter g_screen;
Prompter* g_prompter = nullptr;

const char* ButtonName(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

// What Escape answers: Cancel where there is one, else No, else OK. A box
// that a stop of the program closed answers so, as does one asked after it.
int CancelAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return IDOK;
    case MessageButtons::YesNo: return IDNO;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return IDCANCEL;
    }
    return IDCANCEL;
}

// The kit's text of a button, by its answer.
const char* ButtonText(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "?";
    }
}

// The system's dialogs are the kit's own rather than the desktop's: their
// texts then follow the program's language (KitTexts.h), and the file
// dialog lists names only, with nothing in the desktop's language beside
// them.
void UseKitDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::List);
}

// The window a box or dialog of the system stands over, centred on it: the
// program's dialog that is open, else the window in front; else, as the
// program opens and the window manager has made none of its windows the
// active one yet, its main window once shown, rather than the middle of the
// screen.
QWidget* Owner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    KitWindow* main = MainWindow();
    QWidget* host = main ? main->Host() : nullptr;
    return host && host->isVisible() ? host : nullptr;
}

// F1 in a box or a dialog of the system opens the page of the form or
// dialog it came from: the key goes, as if pressed there, to the control
// that had the focus when the question was asked (or to the window that
// asked), whose own F1 knows its page. Made before the dialog takes the
// focus.
class HelpWhereAsked : public QObject {
public:
    HelpWhereAsked() : m_from(AskedFrom()) {}
    ~HelpWhereAsked() override
    {
        if (m_dialog)
            qApp->removeEventFilter(this);
    }
    // F1 in the dialog, wherever its focus is, while it is open.
    void Serve(QDialog& dialog)
    {
        m_dialog = &dialog;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_dialog || widget->window() != m_dialog)
            return false;
        Ask();
        return true;
    }

private:
    // Where the question is asked from: the program's dialog that is open
    // (at its control with the focus), else the control with the focus, else
    // the window in front; never a dialog that has closed already.
    static QWidget* AskedFrom()
    {
        QWidget* focus = QApplication::focusWidget();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            return focus && focus->isVisible() && focus->window() == modal ? focus : modal;
        if (focus && focus->isVisible())
            return focus;
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return active;
        KitWindow* main = MainWindow();
        return main ? main->Host() : nullptr;
    }
    void Ask()
    {
        if (!m_from)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(m_from.data(), &press);
    }
    QPointer<QWidget> m_from;
    QPointer<QDialog> m_dialog;
};

// Room a window manager's title bar takes beside the title: the program's
// icon and the window's buttons, some 120 pixels, and room to spare for a
// larger title font.
constexpr int kTitleBarButtons = 150;

// A box as wide as its title with the window's buttons beside it, so that
// a short text ("Finnes fra før!") does not leave the title cut to "B…s".
void WideEnoughForTitle(QMessageBox& box)
{
    QFont title = box.font();
    title.setBold(true);
    const int width = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

}  // namespace

Prompter& CurrentPrompter()
{
    return g_prompter ? *g_prompter : g_screen;
}

void SetPrompter(Prompter* prompter)
{
    g_prompter = prompter;
}

int MessageBox(const std::string& text, const std::string& caption, MessageIcon icon, MessageButtons buttons,
               int defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return CurrentPrompter().Message(request);
}

std::string QtFileFilter(const std::string& filter)
{
    // Pairs of description and pattern; Qt shows the description, which
    // already names the patterns, and matches what is in parentheses.
    std::string out;
    size_t pos = 0;
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        std::string name = filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        if (bar == std::string::npos)
            pos = filter.size();
        else {
            size_t next = filter.find('|', bar + 1);
            std::string patterns = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
            pos = next == std::string::npos ? filter.size() : next + 1;
            for (char& c : patterns)
                if (c == ';')
                    c = ' ';
            size_t star = patterns.find("*.*");
            while (star != std::string::npos) {
                patterns.replace(star, 3, 1, '*');
                star = patterns.find("*.*");
            }
            size_t open = name.find('(');
            if (open != std::string::npos)
                name.erase(open);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            name += " (" + patterns + ")";
        }
        if (name.empty())
            continue;
        if (!out.empty())
            out += ";;";
        out += name;
    }
    return out;
}

int ScreenPrompter::Message(const MessageRequest& request)
{
    if (QuitRequested() || !ModalRunMayStart({ModalKind::Message, nullptr, 0, request.text}))
        return CancelAnswer(request.buttons);
    HelpWhereAsked help;
    QMessageBox box(Owner());
    box.setText(ToQt(request.text));
    box.setWindowTitle(ToQt(request.caption.empty() ? ProgramName() : request.caption));
    help.Serve(box);
    switch (request.icon) {
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::None: break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = {{QMessageBox::Ok, IDOK}}; break;
    case MessageButtons::OkCancel: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MessageButtons::YesNo: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MessageButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons)
        all |= b.first;
    box.setStandardButtons(all);
    // The buttons speak the program's language, whatever the desktop's is.
    for (auto& b : buttons)
        if (QAbstractButton* button = box.button(b.first))
            button->setText(KitText("Kit", ButtonText(b.second)));
    size_t def = request.defaultButton >= 0 && request.defaultButton < static_cast<int>(buttons.size())
                     ? static_cast<size_t>(request.defaultButton)
                     : 0;
    box.setDefaultButton(buttons[def].first);
    WideEnoughForTitle(box);
    // Escape (and the close box) answers Cancel where there is one; a box
    // without it answers with its only or its No button, as the user meant
    // not to go on.
    if (request.buttons == MessageButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    // A box nobody can see says its text on standard error, and a question
    // there takes its default answer in time instead of waiting for good.
    if (BoxesUnseen()) {
        std::string caption = request.caption.empty() ? ProgramName() : request.caption;
        std::fprintf(stderr, "%s: %s\n", ToQt(caption).toStdString().c_str(),
                     ToQt(request.text).toStdString().c_str());
        const int ms = UnseenAnswerMs();
        const auto answer = buttons[def];
        QTimer::singleShot(ms, &box, [&box, answer, ms] {
            std::fprintf(stderr, "No one to answer: %s after %d ms\n", ButtonName(answer.second), ms);
            if (QAbstractButton* b = box.button(answer.first))
                b->click();
        });
    }
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (QuitRequested())
        return CancelAnswer(request.buttons);
    for (auto& b : buttons)
        if (b.first == pressed)
            return b.second;
    return request.buttons == MessageButtons::Ok ? IDOK : IDCANCEL;
}

void ScreenPrompter::Beep(BeepKind)
{
    QApplication::beep();
}

bool ScreenPrompter::ChooseFile(const FileRequest& request, std::string& path)
{
    if (QuitRequested() || !ModalRunMayStart({ModalKind::FileChooser, nullptr, 0, request.title}))
        return false;
    QString start = request.initialPath.empty() ? QString() : QString::fromStdString(NativePath(request.initialPath));
    QString filter = ToQt(QtFileFilter(request.filter));
    HelpWhereAsked help;
    QFileDialog dialog(Owner(), ToQt(request.title), start, filter);
    UseKitDialog(dialog);
    help.Serve(dialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    if (request.save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || QuitRequested() || dialog.selectedFiles().isEmpty())
        return false;
    path = Utf8ToCp1252(dialog.selectedFiles().first().toStdString());
    return true;
}

bool ScreenPrompter::ChooseFolder(const FolderRequest& request, std::string& folder)
{
    if (QuitRequested() || !ModalRunMayStart({ModalKind::FolderChooser, nullptr, 0, request.title}))
        return false;
    QString start = request.initialFolder.empty() ? QString()
                                                  : QString::fromStdString(NativePath(request.initialFolder));
    HelpWhereAsked help;
    QFileDialog dialog(Owner(), ToQt(request.title), start);
    UseKitDialog(dialog);
    help.Serve(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || QuitRequested())
        return false;
    folder = Utf8ToCp1252(dialog.selectedFiles().first().toStdString());
    return true;
}

namespace {

QColor QtColour(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

uint32_t ColourOf(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
           (static_cast<uint32_t>(colour.blue()) << 16);
}

}  // namespace

// Qt's chooser always shows its custom boxes and offers solid colours only,
// so the two opening options need nothing of it. Its custom boxes belong to
// the program: they are filled from the request and read back after.
bool ScreenPrompter::ChooseColour(ColourRequest& request)
{
    if (QuitRequested() || !ModalRunMayStart({ModalKind::ColourChooser, nullptr, 0, {}}))
        return false;
    const int boxes = std::min(static_cast<int>(request.customColours.size()), QColorDialog::customCount());
    for (int i = 0; i < boxes; ++i)
        QColorDialog::setCustomColor(i, QtColour(request.customColours[static_cast<size_t>(i)]));
    QColor chosen = QColorDialog::getColor(QtColour(request.colour), Owner(), QString(),
                                           QColorDialog::DontUseNativeDialog);
    for (int i = 0; i < boxes; ++i)
        request.customColours[static_cast<size_t>(i)] = ColourOf(QColorDialog::customColor(i));
    if (!chosen.isValid() || QuitRequested())
        return false;
    request.colour = ColourOf(chosen);
    return true;
}

bool ScreenPrompter::ChoosePrinter(PrinterChoice& choice)
{
    if (QuitRequested() || !ModalRunMayStart({ModalKind::PrinterChooser, nullptr, 0, {}}))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.printerName.empty())
        printer.setPrinterName(ToQt(choice.printerName));
    if (!choice.pdfPath.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(NativePath(choice.pdfPath)));
    }
    printer.setCopyCount(choice.copies);
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    HelpWhereAsked help;
    QPrintDialog dialog(&printer, Owner());
    help.Serve(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (choice.fromPage > 0) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(choice.fromPage, choice.toPage);
    }
    if (dialog.exec() != QDialog::Accepted || QuitRequested())
        return false;
    choice.printerName = FromQt(printer.printerName());
    choice.pdfPath = printer.outputFormat() == QPrinter::PdfFormat
                         ? Utf8ToCp1252(printer.outputFileName().toStdString())
                         : std::string();
    choice.copies = printer.copyCount();
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        choice.fromPage = dialog.fromPage();
        choice.toPage = dialog.toPage();
    } else {
        choice.fromPage = choice.toPage = 0;
    }
    choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return true;
}

bool BoxesUnseen()
{
    QString name = QGuiApplication::platformName();
    return name == "offscreen" || name == "minimal";
}

bool PlacesUnseen() { return BoxesUnseen() && dynamic_cast<ScreenPrompter*>(&CurrentPrompter()) != nullptr; }

int UnseenAnswerMs()
{
    if (const char* ms = std::getenv("BV_UNSEEN_ANSWER_MS"); ms && *ms)
        return std::atoi(ms);
    return 60 * 1000;
}

}  // namespace platform
