/*
 * Runs one profile's picture through the display loop without a real frame and saves what the view
 * shows as a PNG file. Render parses the arguments, changes to the working folder, loads the
 * display's texts and checks the profile, the place and the picture type in Profil.bvc and
 * Pict*.bvc. It then ticks a DisplayLoop itself, with a RenderFrame that sends every drawing to an
 * off-screen CBVVisView, until the picture at the place is drawn whole, runs it on for --seconds
 * or until --until appears, and writes the image. Clock links reach the loop through a hidden
 * LinkWindow, and a damaged file stops the run before anything is written.
 */
#include "display/ui/RenderCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "display/layout/PanelTexts.h"
#include "display/loop/DisplayLoop.h"
#include "display/settings/VisSettings.h"
#include "display/ui/BVVisView.h"
#include "display/ui/ClockLinks.h"
#include "display/ui/DisplayText.h"
#include "platform/files/FileSystem.h"
#include "foundation/comp/FileFaults.h"
#include "foundation/files/BVLog.h"
#include "platform/system/Codepage.h"
#include "platform/system/CommandLine.h"
#include "foundation/ui/net/BVSocket.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/draw/BitmapDC.h"

namespace RenderCommand {

// The same usage in five languages, in the order the CommandText lines below also use: English,
// Norwegian, Danish, Swedish, German.
const ProgramUsage kUsage = {
    "usage: BVVis [--window]   the display: the select dialog, then the profile's pictures (full\n"
    "                          screen when its countdown starts them, in a window with --window)\n"
    "       BVVis --render PROFILE PLACE OUT.png [--folder DIR] [--size WxH] [--seconds S] [--report]\n"
    "                      [--ready FILE] [--until FILE]\n"
    "  runs profile PROFILE of the display's working folder DIR (default: the current one) with the\n"
    "  picture at place PLACE held, in a window of W x H pixels (default 1280x720), until the picture is\n"
    "  loaded and drawn, then S seconds more (default 0); what the window shows goes to OUT.png.\n"
    "  --report prints the picture, its header, its targets and its faces.\n"
    "  --ready makes FILE once the picture is drawn; with --until the display runs on until FILE is\n"
    "  there (S seconds at most), and then until it has looked at every file of the picture once more.\n"
    "  A Nettcast picture runs its export passes instead; the window shows their status line, and\n"
    "  --report adds: export STATE COUNTER \"STATUS\".\n"
    "  A file of the display's or of a range's that cannot be read is named on standard error, and\n"
    "  nothing is written (exit 1).",
    "bruk: BVVis [--window]   visningen: velgerdialogen, så profilens bilder (full skjerm når\n"
    "                         nedtellingen starter dem, i et vindu med --window)\n"
    "       BVVis --render PROFILE PLACE OUT.png [--folder DIR] [--size WxH] [--seconds S] [--report]\n"
    "                      [--ready FILE] [--until FILE]\n"
    "  kjører profil PROFILE i visningens arbeidsmappe DIR (standard: den gjeldende) med bildet på plass\n"
    "  PLACE holdt, i et vindu på W x H piksler (standard 1280x720), til bildet er lest inn og tegnet,\n"
    "  så S sekunder til (standard 0); det vinduet viser, skrives til OUT.png.\n"
    "  --report skriver ut bildet, overskriften, skivene og skivebildene.\n"
    "  --ready lager FILE når bildet er tegnet; med --until går visningen til FILE finnes (høyst S\n"
    "  sekunder), og så til den har sett på hver fil i bildet én gang til.\n"
    "  Et Nettcast-bilde kjører eksportrundene i stedet; vinduet viser statuslinjen deres, og\n"
    "  --report legger til: export STATE COUNTER \"STATUS\".\n"
    "  En fil for visningen eller for en bane som ikke kan leses, nevnes på standard feil, og ingenting\n"
    "  skrives (avslutningskode 1).",
    "brug: BVVis [--window]   visningen: vælgerdialogen, derefter profilens billeder (fuld skærm,\n"
    "                         når nedtællingen starter dem, i et vindue med --window)\n"
    "       BVVis --render PROFILE PLACE OUT.png [--folder DIR] [--size WxH] [--seconds S] [--report]\n"
    "                      [--ready FILE] [--until FILE]\n"
    "  kører profil PROFILE i visningens arbejdsmappe DIR (standard: den aktuelle) med billedet på plads\n"
    "  PLACE fastholdt, i et vindue på W x H pixel (standard 1280x720), indtil billedet er indlæst og\n"
    "  tegnet, derefter S sekunder mere (standard 0); det, vinduet viser, skrives til OUT.png.\n"
    "  --report udskriver billedet, dets overskrift, dets skiver og skivebillederne.\n"
    "  --ready opretter FILE, når billedet er tegnet; med --until kører visningen videre, indtil FILE\n"
    "  findes (højst S sekunder), og derefter, indtil den har set på hver fil i billedet én gang til.\n"
    "  Et Nettcast-billede kører i stedet sine eksportrunder; vinduet viser deres statuslinje, og\n"
    "  --report tilføjer: export STATE COUNTER \"STATUS\".\n"
    "  En fil for visningen eller for en bane, som ikke kan læses, nævnes på standard fejl, og intet\n"
    "  skrives (afslutningskode 1).",
    "användning: BVVis [--window]   visningen: väljardialogen, sedan profilens bilder (helskärm när\n"
    "                               nedräkningen startar dem, i ett fönster med --window)\n"
    "       BVVis --render PROFILE PLACE OUT.png [--folder DIR] [--size WxH] [--seconds S] [--report]\n"
    "                      [--ready FILE] [--until FILE]\n"
    "  kör profil PROFILE i visningens arbetsmapp DIR (standard: den aktuella) med bilden på plats PLACE\n"
    "  fasthållen, i ett fönster på W x H bildpunkter (standard 1280x720), tills bilden är inläst och\n"
    "  ritad, sedan S sekunder till (standard 0); det fönstret visar skrivs till OUT.png.\n"
    "  --report skriver ut bilden, dess rubrik, dess tavlor och tavelbilderna.\n"
    "  --ready skapar FILE när bilden är ritad; med --until fortsätter visningen tills FILE finns (högst\n"
    "  S sekunder), och sedan tills den har tittat på varje fil i bilden en gång till.\n"
    "  En Nettcast-bild kör i stället sina exportrundor; fönstret visar deras statusrad, och\n"
    "  --report lägger till: export STATE COUNTER \"STATUS\".\n"
    "  En fil för visningen eller för en bana som inte kan läsas nämns på standardfel, och inget\n"
    "  skrivs (slutkod 1).",
    "Aufruf: BVVis [--window]   die Anzeige: der Auswahldialog, dann die Bilder des Profils (Vollbild,\n"
    "                           wenn der Countdown sie startet, in einem Fenster mit --window)\n"
    "       BVVis --render PROFILE PLACE OUT.png [--folder DIR] [--size WxH] [--seconds S] [--report]\n"
    "                      [--ready FILE] [--until FILE]\n"
    "  führt Profil PROFILE des Arbeitsordners DIR der Anzeige aus (Vorgabe: der aktuelle), das Bild an\n"
    "  Platz PLACE festgehalten, in einem Fenster von W x H Pixeln (Vorgabe 1280x720), bis das Bild\n"
    "  geladen und gezeichnet ist, dann S Sekunden länger (Vorgabe 0); was das Fenster zeigt, geht nach\n"
    "  OUT.png.\n"
    "  --report gibt das Bild, seinen Kopf, seine Scheiben und ihre Spiegel aus.\n"
    "  --ready legt FILE an, sobald das Bild gezeichnet ist; mit --until läuft die Anzeige, bis FILE da\n"
    "  ist (höchstens S Sekunden), und dann, bis sie jede Datei des Bildes noch einmal angesehen hat.\n"
    "  Ein Nettcast-Bild führt stattdessen seine Exportdurchläufe aus; das Fenster zeigt ihre\n"
    "  Statuszeile, und --report fügt hinzu: export STATE COUNTER \"STATUS\".\n"
    "  Eine Datei der Anzeige oder eines Stands, die sich nicht lesen lässt, wird auf der\n"
    "  Standardfehlerausgabe genannt, und nichts wird geschrieben (Exit-Code 1).",
};

namespace {

// How long a run waits for a range folder's first answer.
constexpr int kRangeWaitMs = 10000;

// Every error of the run ends here with the program name BVVis, and Render returns the value
// unchanged as its exit code.
int Fail(const std::string& line) { return platform::CommandFail("BVVis", line); }

// The run's lines, in the language of the display's texts.
const CommandText kNeedsArguments = {"--render needs PROFILE PLACE OUT.png", "--render trenger PROFILE PLACE OUT.png",
                                     "--render kræver PROFILE PLACE OUT.png", "--render behöver PROFILE PLACE OUT.png",
                                     "--render braucht PROFILE PLACE OUT.png"};
// The %s is the PROFILE argument as typed, so a value such as "abc" is shown back to the user.
const CommandText kProfileNumber = {
    "a profile is its number in Profil.bvc: %s", "en profil er nummeret i Profil.bvc: %s",
    "en profil er dens nummer i Profil.bvc: %s", "en profil är dess nummer i Profil.bvc: %s",
    "ein Profil ist seine Nummer in Profil.bvc: %s"};
// Used both for text that is not a number and for 0; Render rejects any place below 1.
const CommandText kPlaceNumber = {"a place is a number from 1: %s", "en plass er et tall fra 1: %s",
                                  "en plads er et tal fra 1: %s", "en plats är ett tal från 1: %s",
                                  "ein Platz ist eine Zahl ab 1: %s"};
// ParseNumber already limits the value to 0 .. 1000000; the 3600 cap is added in Render's
// --seconds branch.
const CommandText kSeconds = {"seconds are a number from 0 to 3600: %s", "sekunder er et tall fra 0 til 3600: %s",
                              "sekunder er et tal fra 0 til 3600: %s", "sekunder är ett tal från 0 till 3600: %s",
                              "Sekunden sind eine Zahl von 0 bis 3600: %s"};
// The 16 .. 8000 range for each side is checked in Render's --size branch, after splitting at the
// x.
const CommandText kSize = {"a size is WxH, 16 to 8000 pixels each: %s",
                           "en størrelse er WxH, 16 til 8000 piksler hver: %s",
                           "en størrelse er WxH, 16 til 8000 pixel hver: %s",
                           "en storlek är WxH, 16 till 8000 pixlar vardera: %s",
                           "eine Größe ist WxH, je 16 bis 8000 Pixel: %s"};
// Any argument after OUT.png that is not one of the five options lands here, so typos fail instead
// of being ignored.
const CommandText kUnknownOption = {"unknown option: %s", "ukjent valg: %s", "ukendt tilvalg: %s",
                                    "okänd flagga: %s", "unbekannte Option: %s"};
const CommandText kNoProfile = {"no profile %s in Profil.bvc", "ingen profil %s i Profil.bvc",
                                "ingen profil %s i Profil.bvc", "ingen profil %s i Profil.bvc",
                                "kein Profil %s in Profil.bvc"};
// Two words, filled in order: the profile first, then the place, matching {args[0], args[1]} in
// Render.
const CommandText kNoPlace = {"profile %s has no place %s", "profil %s har ingen plass %s",
                              "profil %s har ingen plads %s", "profil %s har ingen plats %s",
                              "Profil %s hat keinen Platz %s"};
// An HTML page is drawn by the HTML view rather than the picture view, so Render refuses such a
// place before the loop starts.
const CommandText kHtmlPage = {"the picture at place %s is an HTML page", "bildet på plass %s er en HTML-side",
                               "billedet på plads %s er en HTML-side", "bilden på plats %s är en HTML-sida",
                               "das Bild auf Platz %s ist eine HTML-Seite"};
// Used when 100 ticks pass without a whole drawing of the place and no damaged file explains it.
const CommandText kNotDrawn = {"the picture at place %s was not drawn", "bildet på plass %s ble ikke tegnet",
                               "billedet på plads %s blev ikke tegnet", "bilden på plats %s ritades inte",
                               "das Bild auf Platz %s wurde nicht gezeichnet"};

// A file that does not read, named as the message screen names it: in the
// display's language, the fault's words too.
int CannotRead(const std::string& fileAndFault)
{
    // Without the display's texts the line is the file and its fault alone.
    const std::string cannot = PanelTexts::Text("IDS_ERROR_DAMAGED");
    // When IDS_ERROR_DAMAGED is empty no leading space is added; FaultInWords puts the fault in
    // the display's words, and the CP-1252 result is turned into UTF-8 for the terminal.
    return Fail((cannot.empty() ? "" : cannot + " ") + platform::Cp1252ToUtf8(FaultInWords(fileAndFault, PanelTexts::Text)));
}

// Accepts whole numbers from 0 to 1000000 only; each caller adds its own tighter bounds (profile
// and place from 1, seconds to 3600, sizes 16 to 8000).
bool ParseNumber(const std::string& text, int& out) { return platform::ParseWhole(text, 0, 1000000, out); }

// The frame of a render: the profile is chosen, the window is not full
// screen, and every drawing goes to the view.
class RenderFrame : public DisplayPort {
public:
    // Holds the view by reference; in Render the view is declared before the frame and the loop,
    // so it outlives both.
    RenderFrame(CBVVisView& view, int profile) : m_view(view), m_profile(profile) {}

    // The select dialog is answered at once with the profile from the command line, so the loop
    // starts without anyone choosing.
    SelectResult RunSelectDialog(bool, CBVConfig&, CBVConfig&) override { return {m_profile, false, false}; }
    // Only records the key; Render checks errorKey after each tick and leaves the tick loop when
    // it is set.
    void ShowError(const std::string& key) override { errorKey = key; }
    // The window operations and the timer do nothing, because there is no frame window and Render
    // calls DisplayTick itself instead of a timer.
    void SetTitle(const std::string&) override {}
    void SetFullScreen(bool) override {}
    void Minimise() override {}
    void CloseFrame() override {}
    void RestoreWindow() override {}
    void StartTimer(int) override {}
    void StopTimer() override {}
    // Reports the last view the loop asked for; it starts as kNoView, so the loop's first tick
    // sees no view shown yet.
    View ActiveView() override { return m_active; }
    bool ShowPictureView() override
    {
        m_active = kPictureView;
        return true;
    }
    // Only marks the HTML view as active; nothing is drawn, since Render refuses HTML pictures
    // before the loop runs.
    bool ShowHtmlPage(const std::string&) override
    {
        m_active = kHtmlView;
        return true;
    }
    void SetViewStarted(bool started) override { m_view.SetStarted(started); }
    // An export pass counts as a whole drawing, because a Nettcast picture shows its status line
    // instead of the usual panels.
    void ExportNettcast() override
    {
        m_view.ExportNettcast();
        drawnWhole = true;
    }
    void LayoutPicture() override { m_view.Painter().LayoutPicture(true); }
    // A full redraw is the usual signal Render waits for before it stops the first tick loop.
    void RedrawAll() override
    {
        m_view.Painter().RedrawAll();
        drawnWhole = true;
    }
    void DrawHeader() override { m_view.Painter().DrawHeader(true); }
    void DrawClockLine() override { m_view.Painter().DrawClockLine(true); }
    void LayoutPanel(CVisTarget& t) override { m_view.Painter().LayoutPanel(t, true); }
    void DrawPanel(CVisTarget& t) override { m_view.Painter().DrawPanel(t, true); }
    // The message screen covers the whole view, so it also counts as drawn whole.
    void DrawMessageScreen() override
    {
        m_view.Painter().DrawMessageScreen();
        drawnWhole = true;
    }
    void HideCursorTick() override { m_view.HideCursorTick(); }

    std::string errorKey;
    // Set only by export, RedrawAll and the message screen; header, clock line and panel draws
    // leave it alone, so a tick that redrew only part of the view does not count. Render clears it
    // before each tick.
    bool drawnWhole = false;

private:
    CBVVisView& m_view;
    int m_profile;
    View m_active = kNoView;
};

// The window the clock links tell of what they received; never shown.
class LinkWindow : public platform::FrameWnd {
public:
    // Only WM_SOCKET_NOTIFY is passed on, and only once links is set; Render sets it right after
    // building ClockLinks, which needs this window first. Every other message returns 0.
    intptr_t OnMessage(int message, intptr_t wParam, intptr_t lParam) override
    {
        if (message == WM_SOCKET_NOTIFY && links)
            return links->OnClockMessage(wParam, lParam);
        return 0;
    }
    ClockLinks* links = nullptr;
};

// A text of the report: UTF-8 in quotes, with \" and \\.
std::string Quoted(const std::string& cp1252)
{
    // The text is converted to UTF-8 first and then escaped byte by byte; this works because quote
    // and backslash bytes never occur inside a UTF-8 multibyte sequence. Example: He said "hi"
    // becomes "He said \"hi\"".
    std::string out = "\"";
    for (char c : platform::Cp1252ToUtf8(cp1252)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// An empty key prints as "-" so each report line keeps the same number of space-separated fields;
// key must not be null.
std::string KeyOrDash(const char* key) { return key[0] ? key : "-"; }

// Prints the report to standard output: a program-wide error gives only "error KEY"; with no
// current picture nothing is printed; otherwise one picture line, one header line, target lines,
// face lines and, for Nettcast, an export line.
void Report(CVisData& data, const std::string& programError)
{
    if (!programError.empty()) {
        std::printf("error %s\n", programError.c_str());
        return;
    }
    const CVisPicture* pic = data.current;
    if (!pic)
        return;
    // Fields: place, picture number, type, error key or "-", and the quoted name.
    std::printf("picture %d %d %d %s %s\n", pic->place, pic->number, pic->type, KeyOrDash(pic->errorKey).c_str(),
                Quoted(pic->name).c_str());
    std::string event, series, clock;
    // The header texts are filled only for a picture with a non-empty header rectangle, no error,
    // a single event and a first target that has an event; otherwise the line shows three empty
    // quoted strings.
    const bool header = !Graphic::IsEmpty(pic->headerStyle.Rect) && !pic->HasError();
    if (header && pic->singleEvent && !pic->targets.empty() && pic->targets.front()->event) {
        event = PanelTexts::HeaderEventText(*pic);
        PanelTexts::HeaderSeriesText(*pic, series);
        if (pic->showClock)
            clock = pic->targets.front()->clockTextDrawn;
    }
    std::printf("header %s %s %s\n", Quoted(event).c_str(), Quoted(series).c_str(), Quoted(clock).c_str());
    for (const auto& tp : pic->targets) {
        const CVisTarget& t = *tp;
        // Targets with slot 0 or below are left out, here and in the face lines below.
        if (t.slot <= 0)
            continue;
        const PanelValue* v = t.values;
        // Fields: slot, lane, event number, relay, series state with its top bit masked off, then
        // shot count, series sum, total, previous total and place from the target's values, its
        // error key or "-", and its quoted name.
        std::printf("target %d %d %d %d %d %d %d %d %d %d %s %s\n", t.slot, t.lane, t.eventNumber, t.active.relay,
                    t.active.seriesState & 0x7F, v[CVisTarget::kValShotCount].number,
                    v[CVisTarget::kValSeriesSum].number, v[CVisTarget::kValTotal].number,
                    v[CVisTarget::kValPreviousTotal].number, v[CVisTarget::kValPlace].number,
                    KeyOrDash(t.errorKey).c_str(), Quoted(v[CVisTarget::kValName].text).c_str());
    }
    for (const auto& tp : pic->targets) {
        const CVisTarget& t = *tp;
        // Face lines only for targets whose view flags include kFace and that have no error; the
        // rectangle and type come from the same PicturePainter functions that draw the face.
        if (t.slot <= 0 || !(t.viewFlags & ViewBits::kFace) || t.HasError())
            continue;
        const platform::Rect f = PicturePainter::FaceRect(t);
        std::printf("face %d %d %d %d %d %d %d\n", t.slot, f.left, f.top, f.right, f.bottom, t.zoomRing,
                    PicturePainter::EffectiveType(t));
    }
    // Only a Nettcast picture gets the export line, with the FTP state, the export counter and the
    // quoted status text.
    if (pic->type == CVisPicture::kNettcast)
        std::printf("export %d %d %s\n", data.nettcast.ftpState, data.nettcast.exportCount,
                    Quoted(data.nettcast.status).c_str());
}

// Runs the application's events for a while, so the window paints.
void Events(int ms)
{
    // The do-while makes Events(0) run exactly one pass of up to 10 ms; for a positive ms it keeps
    // passing, sleeping 5 ms between passes so it does not spin, until ms have gone.
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (ms > 0)
            QThread::msleep(5);
    } while (timer.elapsed() < ms);
}

}  // namespace

int Render(const std::vector<std::string>& args)
{
    // The language the display's texts speak: the profile's, else the machine's.
    const std::string code = DisplayText::LanguageCode();
    // Formats a CommandText in the display's language, filling its %s places from words in order.
    auto line = [&](const CommandText& text, std::initializer_list<std::string> words = {}) {
        return text.With(code, words);
    };
    // PROFILE, PLACE and OUT.png are required, and always in these first three positions; options
    // may only follow them.
    if (args.size() < 3)
        return Fail(line(kNeedsArguments));
    int profile = 0, place = 0;
    if (!ParseNumber(args[0], profile) || profile < 1)
        return Fail(line(kProfileNumber, {args[0]}));
    if (!ParseNumber(args[1], place) || place < 1)
        return Fail(line(kPlaceNumber, {args[1]}));
    // OUT, --ready and --until go through FromCommandFolder as they are read, before the chdir
    // below, while --folder is handed to chdir as typed.
    const std::string out = platform::FromCommandFolder(args[2]);
    std::string folder, ready, until;
    int width = 1280, height = 720, seconds = 0;
    bool report = false;
    // --report takes no value; every other option takes the next argument as its value, and a
    // missing value fails naming the option. A repeated option keeps its last value.
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--report") {
            report = true;
            continue;
        }
        if (i + 1 >= args.size())
            return Fail(line(CommandLines::kNeedsValue, {a}));
        const std::string& value = args[++i];
        if (a == "--folder") {
            folder = value;
        } else if (a == "--ready") {
            ready = platform::FromCommandFolder(value);
        } else if (a == "--until") {
            until = platform::FromCommandFolder(value);
        } else if (a == "--seconds") {
            // ParseNumber already rules out negative values, so only the upper limit of 3600 is
            // added here.
            if (!ParseNumber(value, seconds) || seconds > 3600)
                return Fail(line(kSeconds, {value}));
        } else if (a == "--size") {
            // The value is split at its first x: "1920x1080" gives 1920 by 1080; "1920" has no x
            // and fails; "800x10" fails since 10 is below 16.
            size_t x = value.find('x');
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), width) ||
                !ParseNumber(value.substr(x + 1), height) || width < 16 || height < 16 || width > 8000 ||
                height > 8000)
                return Fail(line(kSize, {value}));
        } else {
            return Fail(line(kUnknownOption, {a}));
        }
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        return Fail(line(CommandLines::kNoFolder, {folder}));

    // The display's texts first: a file that does not read is named in them.
    CVisData data;
    DisplayText::Load(data);

    // The profile and its place, and what picture stands there.
    if (std::string fault = PresentConfigFault(".\\Profil.bvc"); !fault.empty()) {
        CBVLog log;
        // The fault is logged and also named on standard error in the display's words before the
        // run ends.
        BV_LOG(log, 90, "Can't read %s", fault.c_str());
        return CannotRead(fault);
    }
    CBVConfig profiles;
    profiles.Open(".\\Profil.bvc", 0);
    // An unopened Profil.bvc, a number above the profile count or a profile with no name all give
    // the same kNoProfile line.
    if (!profiles.IsOpen() || profile > ReadItem(profiles, VisItems::kProfileCount) ||
        ReadItem(profiles, VisItems::ProfileName(profile)).empty())
        return Fail(line(kNoProfile, {args[0]}));
    // The place must not exceed the profile's count of places; for a profile with 4 places, place
    // 5 fails here.
    if (place > ReadItem(profiles, VisItems::ProfilePlaces(profile)))
        return Fail(line(kNoPlace, {args[0], args[1]}));
    {
        CBVConfig picture;
        // The picture file is opened only to check its type and is closed at the end of this
        // block; if it does not open, the run goes on and the loop decides.
        const int number = ReadItem(profiles, VisItems::PlacePicture(profile, place));
        picture.Open(".\\Pict" + std::to_string(number) + ".bvc", 0);
        if (picture.IsOpen() && ReadItem(picture, VisItems::kPictType) == CVisPicture::kHtml)
            return Fail(line(kHtmlPage, {args[1]}));
    }

    // The view is shown and one pass of events runs before drawRect is taken, so drawRect holds
    // the size the view actually got rather than the size asked for.
    CBVVisView view(data);
    view.resize(width, height);
    view.show();
    Events(0);
    data.drawRect = {0, 0, view.width(), view.height()};
    RenderFrame frame(view, profile);
    // The loop draws through frame, whose RunSelectDialog answers with the chosen profile, so the
    // loop starts that profile at once.
    DisplayLoop loop(data, frame);
    // The range controls' clocks, for a picture that shows the clock.
    CBVSocket::Startup();
    LinkWindow linkWindow;
    // ClockLinks gets the window it reports to, and the window then gets the links; the loop
    // reaches them only through the two lambdas below.
    ClockLinks links(data, &linkWindow);
    linkWindow.links = &links;
    loop.updateClockLinks = [&links](CVisTarget& first) { links.Update(first); };
    loop.closeClockLinks = [&links] { links.Close(); };
    // The intervals come from BVVis.ini in the working folder, as for the real frame, and the
    // first tick starts the loop's counters.
    loop.OnFirstFocus(LoopIntervals::Read(".\\BVVis.ini"));
    // Nobody watches the window: the range folders are waited for.
    loop.answerWithinMs = kRangeWaitMs;
    // The picture stays: its display time never runs out.
    loop.paused = true;

    // Until the picture at the place is loaded and drawn whole.
    bool drawn = false;
    // At most 100 ticks, back to back with no 100 ms timer between them; each tick starts with
    // drawnWhole cleared, so only that tick's drawing counts.
    for (int tick = 0; tick < 100 && !drawn; ++tick) {
        frame.drawnWhole = false;
        loop.DisplayTick();
        Events(0);
        // A program-wide error stops the loop: shown in a message box, or
        // (settings files that cannot be opened) tried again every tick.
        if (frame.errorKey.empty() && data.HasError())
            frame.errorKey = data.errorKey;
        if (!frame.errorKey.empty())
            break;
        // No current picture yet means the loop is still loading the profile, so the next tick is
        // tried.
        if (!data.current)
            continue;
        // When the loop shows another place, the current picture jumps straight to index place - 1
        // (place 3 is pictures[2]) and a rebuild is asked; if fewer pictures are loaded yet, the
        // next tick tries again.
        if (data.current->place != place) {
            if (place <= static_cast<int>(data.pictures.size())) {
                data.current = data.pictures[static_cast<size_t>(place - 1)].get();
                data.rebuild = true;
            }
            continue;
        }
        // Drawn only when this tick drew the whole view and no rebuild is still pending, which a
        // jump on an earlier tick can leave.
        drawn = frame.drawnWhole && !data.rebuild;
    }
    // With a program-wide error the message screen is drawn and the run goes on, so the PNG shows
    // the error and the report prints only the error line.
    if (!frame.errorKey.empty()) {
        // The loop stopped on a program-wide error: its message screen.
        data.SetError(frame.errorKey.c_str());
        view.Painter().DrawMessageScreen();
    } else if (!drawn) {
        // A damaged file explains a missing drawing better than kNotDrawn, so it is named first.
        if (!data.damagedFiles.empty())
            return CannotRead(data.damagedFiles.front());
        return Fail(line(kNotDrawn, {args[1]}));
    } else {
        // A caller that stores shots while the display looks waits for this.
        if (!ready.empty() && platform::WriteFileAtomically(ready, "drawn\n") != 0)
            return Fail(line(CommandLines::kNotWritten, {ready}));
        // Ordinary ticks, on time.
        QElapsedTimer clock;
        clock.start();
        // seconds * 10 ticks, each meant to end tick * 100 ms after the start; Events waits only
        // the time left, and 0 when a tick ran late, so the run keeps its schedule. Example:
        // --seconds 2 gives 20 ticks ending near 2000 ms. The ticks stop early once the --until
        // file exists.
        for (int tick = 1; tick <= seconds * 10 && (until.empty() || !platform::FileExists(until)); ++tick) {
            loop.DisplayTick();
            Events(static_cast<int>(std::max<qint64>(0, tick * 100 - clock.elapsed())));
        }
        // Told the files are as they are to be shown: every interval of the
        // loop (its settings, names and shots) runs out once more, so that
        // it has looked at each of them since.
        if (!until.empty()) {
            // One more than the largest limit of the three counters, so each of them runs out at
            // least once; with limits 10, 30 and 50 this is 51 ticks.
            const int more = std::max({loop.configCounter.GetLimit(), loop.nameCounter.GetLimit(),
                                       loop.shotCounter.GetLimit()}) + 1;
            for (int tick = 0; tick < more; ++tick) {
                loop.DisplayTick();
                Events(0);
            }
        }
    }
    // A last pass of events, so the latest drawing has reached the view's image before it is
    // copied.
    Events(0);
    // A file that cannot be read keeps the picture from being drawn as it
    // is: the run names it and writes nothing.
    if (!data.damagedFiles.empty())
        return CannotRead(data.damagedFiles.front());

    // The view's image is copied into a bitmap and saved; a failure at any of the three steps
    // gives kNotWritten naming OUT.
    const QImage& shown = view.Picture();
    platform::CBitmapDC picture;
    if (!picture.Create(shown.width(), shown.height()) || !picture.CopyFrom(shown) ||
        !picture.SaveAsPng(out, false, false, 0))
        return Fail(line(CommandLines::kNotWritten, {out}));
    // The report is printed only after the PNG was written, so a failed write prints none.
    if (report)
        Report(data, frame.errorKey);
    return 0;
}

}  // namespace RenderCommand
