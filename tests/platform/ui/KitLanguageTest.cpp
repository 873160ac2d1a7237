// Everything the kit shows of its own, in each of the programs' five
// languages: the message boxes of every set of buttons, the checks of typed
// values, the file, folder, colour and printer dialogs with the questions
// they ask (every page of their tabs, the printer's properties), the menus
// of the edits, and the print preview's tools. Outside English, no word may
// be left as it reads in English unless the language writes it the same way
// ("Computer" in Danish) or it is a name (the paper size "Letter").
#include "ModalGuard.h"
#include "QtApp.h"

#include "platform/system/TextTable.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/KitTexts.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ScreenPrompter.h"
#include "platform/ui/ScriptedPrompter.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/PrintPreview.h"
#include "TempFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bvtest {
namespace {

using platform::TextLanguage;

constexpr const char* kLanguageNames[] = {"Norwegian", "Danish", "Swedish", "English", "German"};

// A program's text table as far as the kit sees it: its language.
class TableIn : public platform::TextTable {
public:
    explicit TableIn(TextLanguage language) : m_language(language) {}
    std::string GetText(std::string_view) override { return {}; }
    TextLanguage Language() const override { return m_language; }

private:
    TextLanguage m_language;
};

// A text as it shows: without the marks of its mnemonic.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// What a user can read in a window, in a fixed order: the title, every
// visible label, button (and a tool button's tip), group title, tab,
// heading, entry of a drop-down that the kit fills and every action.
// Names of files and folders are the machine's, not the kit's.
std::vector<std::string> Readable(QWidget* window)
{
    std::vector<std::string> texts;
    auto add = [&](const char* kind, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.push_back(std::string(kind) + ": " + Shown(text).toStdString());
    };
    add("title", window->windowTitle());
    // The pages of a tab widget behind the one shown are read too: the
    // user reaches them with one click.
    std::set<QWidget*> pages;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisibleTo(window))
            for (int i = 0; i < tabs->count(); ++i)
                pages.insert(tabs->widget(i));
    auto readable = [&](QWidget* w) {
        for (QWidget* up = w; up != nullptr && up != window; up = up->parentWidget()) {
            if (pages.count(up) != 0)
                return true;
            if (!up->isVisibleTo(up->parentWidget() ? up->parentWidget() : window) && !up->isWindow())
                return false;
        }
        return true;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!readable(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            add("label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add("button", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add("group", group->title());
        else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                add("tab", bar->tabText(i));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            for (int i = 0; i < header->count(); ++i)
                add("heading", header->model()->headerData(i, header->orientation()).toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->objectName() != "lookInCombo") {
            for (int i = 0; i < combo->count(); ++i)
                add("entry", combo->itemText(i));
        }
        add("tip", w->toolTip());
    }
    for (QAction* action : window->findChildren<QAction*>())
        add("action", action->text());
    return texts;
}

// Runs open, which shows a modal window and returns once it closed; the
// first modal window it shows is handed to look, then closed.
void WhileOpen(const std::function<void()>& open, const std::function<void(QWidget*)>& look)
{
    QWidget* before = QApplication::activeModalWidget();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr || shown == before)
            return;
        poll.stop();
        look(shown);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    poll.start();
    open();
}

// The printer chooser's button that prints, which checks the file first.
void PressPrint(QWidget* printDialog)
{
    for (QDialogButtonBox* box : printDialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->click();
                return;
            }
}

// Types a name into a file dialog's name field as a user does, once the
// dialog shows its folder: in the field, which has the focus. The dialog
// selects the file it was opened on in its list as soon as it has listed
// the folder, and a name typed into the field only takes the place of that
// selection while the field has the focus; typed without it, the
// selection would be what the dialog takes, on a machine fast enough to
// list the folder first.
void TypeFileName(QFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QListView*>("listView");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list != nullptr && list->model()->rowCount(list->rootIndex()) > 0; },
                                10000))
        << "the file dialog did not list its folder";
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 10000));
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
}

// Records the messages of the kit's checks.
class CheckMessages : public platform::ScriptedPrompter {
public:
    int Message(const platform::MessageRequest& request) override
    {
        texts.push_back("message: " + platform::ToQt(request.text).toStdString());
        return platform::IDOK;
    }
    std::vector<std::string> texts;
};

// A dialog whose exchange runs every check of the kit on values it refuses.
class CheckedDialog : public platform::Dialog {
public:
    static constexpr platform::ControlTemplate kControls[] = {
        {.id = 1001, .kind = platform::ControlKind::Edit},
    };
    CheckedDialog() : Dialog(platform::DialogTemplate{.id = 100, .cx = 100, .cy = 40, .controls = kControls}) {}
    int check = 0;
    void DoDataExchange(platform::DataExchange& dx) override
    {
        int number = 0;
        unsigned count = 0;
        std::string text = "en tekst som er for lang";
        switch (check) {
        case 0: item(1001).setText("tolv"); dx.Text(1001, number); break;
        case 1: item(1001).setText("-3"); dx.Text(1001, count); break;
        case 2: dx.MinMax(1001, 1000, 1, 999); break;
        case 3: dx.MaxChars(1001, text, 10); break;
        }
    }
};

class KitLanguageTest : public testing::Test {
protected:
    // Everything the kit shows, in one language.
    std::vector<std::string> WalkIn(TextLanguage language)
    {
        TableIn table(language);
        platform::SetTextTable(&table);
        std::vector<std::string> texts;
        auto take = [&](const char* what) {
            return [&texts, what](QWidget* w) {
                texts.push_back(std::string("== ") + what);
                for (std::string& t : Readable(w))
                    texts.push_back(std::move(t));
            };
        };
        // The screen prompter's own boxes and choosers, each read while open.
        platform::ScreenPrompter screen;
        const bvtest::ExpectModal asked({platform::ModalKind::Message, platform::ModalKind::FileChooser,
                                         platform::ModalKind::FolderChooser, platform::ModalKind::ColourChooser,
                                         platform::ModalKind::PrinterChooser});

        for (auto buttons : {platform::MessageButtons::Ok, platform::MessageButtons::OkCancel,
                             platform::MessageButtons::YesNo, platform::MessageButtons::YesNoCancel}) {
            platform::MessageRequest request{.text = kGiven, .caption = kGiven, .buttons = buttons};
            WhileOpen([&] { screen.Message(request); }, take("message box"));
        }

        CheckMessages messages;
        {
            platform::ScopedPrompter scoped(messages);
            CheckedDialog dlg;
            for (dlg.check = 0; dlg.check < 4; ++dlg.check)
                dlg.UpdateData(true);
        }
        for (std::string& t : messages.texts)
            texts.push_back(std::move(t));

        std::string path;
        platform::FileRequest open{.initialPath = folder.File("Stevne.txt"), .filter = kGivenFilter};
        WhileOpen([&] { screen.ChooseFile(open, path); }, [&](QWidget* w) {
            take("open a file")(w);
            auto* dialog = static_cast<QFileDialog*>(w);
            TypeFileName(dialog, QStringLiteral("Mangler.txt"));
            WhileOpen([&] { QMetaObject::invokeMethod(dialog, "accept"); }, take("a file not there"));
        });
        platform::FileRequest save{.save = true, .initialPath = folder.File("Stevne.txt"), .filter = kGivenFilter};
        WhileOpen([&] { screen.ChooseFile(save, path); }, [&](QWidget* w) {
            take("save a file")(w);
            auto* dialog = static_cast<QFileDialog*>(w);
            TypeFileName(dialog, QStringLiteral("Stevne.txt"));
            WhileOpen([&] { QMetaObject::invokeMethod(dialog, "accept"); }, take("a file there already"));
        });
        platform::FolderRequest chooseFolder{.initialFolder = folder.Path()};
        WhileOpen([&] { screen.ChooseFolder(chooseFolder, path); }, take("choose a folder"));

        platform::ColourRequest colour{.colour = 0x0000FF};
        WhileOpen([&] { screen.ChooseColour(colour); }, take("choose a colour"));

        platform::PrinterChoice printer{.pdfPath = folder.File("liste.pdf")};
        WhileOpen([&] { screen.ChoosePrinter(printer); }, [&](QWidget* w) {
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->objectName() == "options" || Shown(b->text()).endsWith(">>"))
                    b->click();
            take("choose a printer")(w);
            // The printer's properties: the page set-up of the PDF file.
            if (auto* properties = w->findChild<QAbstractButton*>("properties"))
                WhileOpen([&] { properties->click(); }, take("the printer's properties"));
            // Print into a file that is there already: the question before
            // it is replaced.
            std::ofstream(folder.File("liste.pdf")) << "%PDF-1.4";
            if (auto* file = w->findChild<QLineEdit*>("filename"))
                file->setText(QString::fromStdString(folder.File("liste.pdf")));
            WhileOpen([&] { PressPrint(w); }, take("a print file there already"));
            // Print into a folder, and give pages that are no pages.
            if (auto* file = w->findChild<QLineEdit*>("filename"))
                file->setText(QString::fromStdString(folder.Path()));
            WhileOpen([&] { PressPrint(w); }, take("a print file that is a folder"));
        });

        // The menus of the edits every screen has.
        QLineEdit line(QStringLiteral("Skive 12"));
        line.selectAll();
        std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
        texts.push_back("== menu of a one-line edit");
        for (QAction* action : lineMenu->actions())
            if (!action->text().isEmpty())
                texts.push_back("action: " + Shown(action->text()).toStdString());
        QPlainTextEdit lines(QStringLiteral("Skive 12"));
        std::unique_ptr<QMenu> linesMenu(lines.createStandardContextMenu());
        texts.push_back("== menu of an edit of several lines");
        for (QAction* action : linesMenu->actions())
            if (!action->text().isEmpty())
                texts.push_back("action: " + Shown(action->text()).toStdString());

        {
            platform::PrintPreview preview([](platform::DrawTarget&) {});
            preview.SetPrintAction([] {});
            texts.push_back("== print preview");
            for (QAction* action : preview.findChildren<QToolBar*>().front()->actions())
                if (!action->text().isEmpty())
                    texts.push_back("action: " + Shown(action->text()).toStdString());
        }
        platform::SetTextTable(nullptr);
        return texts;
    }

    // The words of a text: its runs of three letters or more.
    static std::set<QString> Words(const QString& text)
    {
        std::set<QString> words;
        QString word;
        for (QChar c : text + QLatin1Char(' ')) {
            if (c.isLetter()) {
                word += c;
                continue;
            }
            if (word.size() >= 3)
                words.insert(word);
            word.clear();
        }
        return words;
    }

    // The words each language writes as English does: names every language
    // keeps (paper sizes, type measures), then the words of each language.
    static constexpr const char* kSameEverywhere[] = {
        "HTML", "PDF", "Letter", "Legal", "Executive", "Folio", "Ledger", "Tabloid", "Quarto", "Statement",
        "Note", "Super", "ANSI", "JIS", "PRC", "Chou", "Kaku", "Monarch", "Pica", "Didot", "Cicero", "Ctrl"};
    static constexpr const char* kSameAsEnglish[platform::kTextLanguageCount][6] = {
        {"Type", "Standard", "per"},                   // Norwegian
        {"Computer", "Type", "Printer", "Zoom", "Standard", "side"},  // Danish
        {"Standard", "per"},                           // Swedish
        {},                                            // English
        {"Computer", "Name", "Standard"},              // German
    };

    // The words of a shown text that are English words still: the words it
    // shares with the same text in English, but for those the language
    // writes the same way.
    std::vector<QString> EnglishWords(TextLanguage language, const std::string& line, const std::string& english)
    {
        QString text = QString::fromStdString(line.substr(line.find(": ") + 2));
        if (text.contains(QString::fromUtf8(kGiven)) || text.contains(QStringLiteral("Tekstfiler")))
            return {};
        // The names of the files and the folder the test chose.
        text.remove(QString::fromStdString(folder.Path()));
        for (const char* name : {"Stevne.txt", "Mangler.txt", "liste.pdf"})
            text.remove(QString::fromLatin1(name));
        std::set<QString> ownWords;
        for (const char* w : kSameEverywhere)
            ownWords.insert(QString::fromUtf8(w));
        for (const char* w : kSameAsEnglish[static_cast<size_t>(language)])
            if (w != nullptr)
                ownWords.insert(QString::fromUtf8(w));
        const std::set<QString> inEnglish = Words(QString::fromStdString(english.substr(english.find(": ") + 2)));
        std::vector<QString> left;
        for (const QString& w : Words(text))
            if (inEnglish.count(w) != 0 && ownWords.count(w) == 0)
                left.push_back(w);
        return left;
    }

    static constexpr const char* kGiven = "Teksten programmet gav";
    static constexpr const char* kGivenFilter = "Tekstfiler (*.txt)|*.txt";
    QApplication& app = QtApp();
    TempFolder folder;
};

TEST_F(KitLanguageTest, NothingReadsInEnglishOutsideEnglish)
{
    std::ofstream(folder.File("Stevne.txt")) << "1";
    const std::vector<std::string> english = WalkIn(TextLanguage::English);
    // The walk saw what it was to see.
    for (const char* seen : {"button: Yes", "message: Enter a whole number from 1 to 999.", "title: Open",
                             "label: Look in:", "title: Save As", "label: Directory:", "title: Select Color",
                             "button: Print", "action: Previous page", "button: Options <<",
                             "title: Printer Properties", "tab: Job Options", "group: Margins",
                             "entry: Envelope C5", "action: Paste", "== a file not there",
                             "== a file there already"}) {
        bool found = false;
        for (const std::string& line : english)
            found = found || line == seen || (line.rfind(seen, 0) == 0 && line[std::strlen(seen)] == '\t');
        EXPECT_TRUE(found) << seen;
    }
    // The printer chooser's questions about the file it prints into.
    for (const char* question : {"already exists.\nDo you want to overwrite it?", "is a directory."}) {
        bool found = false;
        for (const std::string& line : english)
            found = found || (line.rfind("label: ", 0) == 0 && line.find(question) != std::string::npos);
        EXPECT_TRUE(found) << question;
    }
    for (TextLanguage language : {TextLanguage::Norwegian, TextLanguage::Danish, TextLanguage::Swedish,
                                  TextLanguage::German}) {
        SCOPED_TRACE(kLanguageNames[static_cast<int>(language)]);
        const std::vector<std::string> texts = WalkIn(language);
        ASSERT_EQ(texts.size(), english.size()) << "the same windows, with the same controls";
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].rfind("== ", 0) == 0) {
                EXPECT_EQ(texts[i], english[i]);
                continue;
            }
            const std::vector<QString> left = EnglishWords(language, texts[i], english[i]);
            EXPECT_TRUE(left.empty()) << "still English: " << texts[i] << " ('" << left.front().toStdString() << "')";
        }
    }
}

// The keys beside a menu's entries read in the language, whatever keys the
// desktop gives an entry (Redo is Ctrl+Shift+Z under a window manager,
// Ctrl+Y without one).
TEST(KitKeys, MenuKeysReadInTheLanguage)
{
    QtApp();
    platform::UseKitTexts();
    const QKeySequence redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    const struct {
        TextLanguage language;
        const char* shown;
    } kCases[] = {
        {TextLanguage::Norwegian, "Ctrl+Skift+Z"}, {TextLanguage::Danish, "Ctrl+Skift+Z"},
        {TextLanguage::Swedish, "Ctrl+Skift+Z"},   {TextLanguage::English, "Ctrl+Shift+Z"},
        {TextLanguage::German, "Strg+Umschalt+Z"},
    };
    for (const auto& c : kCases) {
        TableIn table(c.language);
        platform::SetTextTable(&table);
        EXPECT_EQ(redo.toString(QKeySequence::NativeText).toStdString(), c.shown)
            << kLanguageNames[static_cast<int>(c.language)];
    }
    platform::SetTextTable(nullptr);
}

// Every row of the kit's texts has its text in all five languages, and the
// English one is the text it is asked by.
TEST(KitTexts, EveryRowHasFiveTexts)
{
    for (const platform::KitTextRow& row : platform::KitTextRows()) {
        SCOPED_TRACE(std::string(row.context) + " " + row.english);
        for (const char* text : row.texts)
            EXPECT_TRUE(text != nullptr && *text != '\0');
        EXPECT_STREQ(row.texts[static_cast<size_t>(TextLanguage::English)], row.english);
    }
}

}  // namespace
}  // namespace bvtest
