#include "platform/ui/KitTexts.h"

#include "platform/ui/UiText.h"

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// Norwegian, Danish, Swedish, English, German.
constexpr KitTextRow kRows[] = {
    // The kit's own: message boxes, checks of typed values, the print preview.
    {"Kit", "OK", {"OK", "OK", "OK", "OK", "OK"}},
    {"Kit", "Cancel", {"Avbryt", "Annuller", "Avbryt", "Cancel", "Abbrechen"}},
    {"Kit", "&Yes", {"&Ja", "&Ja", "&Ja", "&Yes", "&Ja"}},
    {"Kit", "&No", {"&Nei", "&Nej", "&Nej", "&No", "&Nein"}},
    {"Kit", "Enter a whole number.",
     {"Skriv inn et heltall.", "Indtast et heltal.", "Ange ett heltal.", "Enter a whole number.",
      "Geben Sie eine ganze Zahl ein."}},
    {"Kit", "Enter a whole number that is not negative.",
     {"Skriv inn et heltall som ikke er negativt.", "Indtast et heltal, der ikke er negativt.",
      "Ange ett heltal som inte är negativt.", "Enter a whole number that is not negative.",
      "Geben Sie eine ganze Zahl ein, die nicht negativ ist."}},
    {"Kit", "Enter a whole number from %1 to %2.",
     {"Skriv inn et heltall fra %1 til %2.", "Indtast et heltal fra %1 til %2.", "Ange ett heltal från %1 till %2.",
      "Enter a whole number from %1 to %2.", "Geben Sie eine ganze Zahl von %1 bis %2 ein."}},
    {"Kit", "Enter no more than %1 characters.",
     {"Skriv inn høyst %1 tegn.", "Indtast højst %1 tegn.", "Ange högst %1 tecken.",
      "Enter no more than %1 characters.", "Geben Sie höchstens %1 Zeichen ein."}},
    {"Kit", "Print...", {"Skriv ut...", "Udskriv...", "Skriv ut...", "Print...", "Drucken..."}},
    {"Kit", "Previous page", {"Forrige side", "Forrige side", "Föregående sida", "Previous page", "Vorherige Seite"}},
    {"Kit", "Next page", {"Neste side", "Næste side", "Nästa sida", "Next page", "Nächste Seite"}},
    {"Kit", "Zoom in", {"Forstørr", "Zoom ind", "Zooma in", "Zoom in", "Vergrößern"}},
    {"Kit", "Zoom out", {"Forminsk", "Zoom ud", "Zooma ut", "Zoom out", "Verkleinern"}},
    {"Kit", "Close", {"Lukk", "Luk", "Stäng", "Close", "Schließen"}},

    // The buttons of the system's dialogs and of their questions.
    {"QPlatformTheme", "OK", {"OK", "OK", "OK", "OK", "OK"}},
    {"QPlatformTheme", "Cancel", {"Avbryt", "Annuller", "Avbryt", "Cancel", "Abbrechen"}},
    {"QPlatformTheme", "&Yes", {"&Ja", "&Ja", "&Ja", "&Yes", "&Ja"}},
    {"QPlatformTheme", "&No", {"&Nei", "&Nej", "&Nej", "&No", "&Nein"}},
    {"QPlatformTheme", "Open", {"Åpne", "Åbn", "Öppna", "Open", "Öffnen"}},
    {"QPlatformTheme", "Save", {"Lagre", "Gem", "Spara", "Save", "Speichern"}},
    {"QPlatformTheme", "Close", {"Lukk", "Luk", "Stäng", "Close", "Schließen"}},

    // The file and folder dialog.
    {"QFileDialog", "Open", {"Åpne", "Åbn", "Öppna", "Open", "Öffnen"}},
    {"QFileDialog", "Save As", {"Lagre som", "Gem som", "Spara som", "Save As", "Speichern unter"}},
    {"QFileDialog", "Find Directory", {"Velg mappe", "Vælg mappe", "Välj mapp", "Find Directory", "Ordner wählen"}},
    {"QFileDialog", "Look in:", {"Søk i:", "Søg i:", "Leta i:", "Look in:", "Suchen in:"}},
    {"QFileDialog", "Back", {"Tilbake", "Tilbage", "Bakåt", "Back", "Zurück"}},
    {"QFileDialog", "Forward", {"Fremover", "Frem", "Framåt", "Forward", "Vor"}},
    {"QFileDialog", "Parent Directory",
     {"Overordnet mappe", "Overordnet mappe", "Överordnad mapp", "Parent Directory", "Übergeordneter Ordner"}},
    {"QFileDialog", "Create New Folder",
     {"Opprett ny mappe", "Opret ny mappe", "Skapa ny mapp", "Create New Folder", "Neuen Ordner erstellen"}},
    {"QFileDialog", "List View", {"Liste", "Listevisning", "Listvy", "List View", "Liste"}},
    {"QFileDialog", "Detail View", {"Detaljer", "Detaljevisning", "Detaljvy", "Detail View", "Details"}},
    {"QFileDialog", "File &name:", {"Fil&navn:", "Fil&navn:", "Fil&namn:", "File &name:", "Datei&name:"}},
    {"QFileDialog", "Directory:", {"Mappe:", "Mappe:", "Mapp:", "Directory:", "Ordner:"}},
    {"QFileDialog", "Files of type:", {"Filtype:", "Filtype:", "Filformat:", "Files of type:", "Dateityp:"}},
    {"QFileDialog", "Directories", {"Mapper", "Mapper", "Mappar", "Directories", "Ordner"}},
    {"QFileDialog", "All Files (*)", {"Alle filer (*)", "Alle filer (*)", "Alla filer (*)", "All Files (*)", "Alle Dateien (*)"}},
    {"QFileDialog", "&Open", {"&Åpne", "&Åbn", "&Öppna", "&Open", "Ö&ffnen"}},
    {"QFileDialog", "&Save", {"&Lagre", "&Gem", "&Spara", "&Save", "&Speichern"}},
    {"QFileDialog", "&Choose", {"&Velg", "&Vælg", "&Välj", "&Choose", "&Auswählen"}},
    {"QFileDialog", "&Rename", {"&Gi nytt navn", "&Omdøb", "&Byt namn", "&Rename", "&Umbenennen"}},
    {"QFileDialog", "&Delete", {"&Slett", "&Slet", "&Ta bort", "&Delete", "&Löschen"}},
    {"QFileDialog", "Show &hidden files",
     {"Vis &skjulte filer", "Vis &skjulte filer", "Visa &dolda filer", "Show &hidden files", "&Versteckte Dateien anzeigen"}},
    {"QFileDialog", "&New Folder", {"&Ny mappe", "&Ny mappe", "&Ny mapp", "&New Folder", "&Neuer Ordner"}},
    {"QFileDialog", "New Folder", {"Ny mappe", "Ny mappe", "Ny mapp", "New Folder", "Neuer Ordner"}},
    {"QFileDialog", "Delete", {"Slett", "Slet", "Ta bort", "Delete", "Löschen"}},
    // Before a column's name in the menu of the list's headings.
    {"QFileDialog", "Show ", {"Vis ", "Vis ", "Visa ", "Show ", "Anzeigen: "}},
    {"QFileDialog", "Recent Places",
     {"Nylig brukte steder", "Seneste steder", "Senaste platser", "Recent Places", "Zuletzt besucht"}},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     {"%1 finnes allerede.\nVil du erstatte den?", "%1 findes allerede.\nVil du erstatte den?",
      "%1 finns redan.\nVill du ersätta den?", "%1 already exists.\nDo you want to replace it?",
      "%1 existiert bereits.\nSoll die Datei ersetzt werden?"}},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     {"%1\nFant ikke filen.\nKontroller at filnavnet er riktig.",
      "%1\nFilen blev ikke fundet.\nKontrollér, at filnavnet er korrekt.",
      "%1\nFilen hittades inte.\nKontrollera att filnamnet är rätt.",
      "%1\nFile not found.\nPlease verify the correct file name was given.",
      "%1\nDatei nicht gefunden.\nBitte prüfen Sie den Dateinamen."}},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     {"%1\nFant ikke mappen.\nKontroller at mappenavnet er riktig.",
      "%1\nMappen blev ikke fundet.\nKontrollér, at mappenavnet er korrekt.",
      "%1\nMappen hittades inte.\nKontrollera att mappnamnet är rätt.",
      "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
      "%1\nOrdner nicht gefunden.\nBitte prüfen Sie den Ordnernamen."}},
    {"QFileDialog", "Are you sure you want to delete '%1'?",
     {"Vil du virkelig slette «%1»?", "Vil du virkelig slette »%1«?", "Vill du verkligen ta bort '%1'?",
      "Are you sure you want to delete '%1'?", "Soll »%1« wirklich gelöscht werden?"}},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     {"«%1» er skrivebeskyttet.\nVil du slette den likevel?", "»%1« er skrivebeskyttet.\nVil du slette den alligevel?",
      "'%1' är skrivskyddad.\nVill du ta bort den ändå?", "'%1' is write protected.\nDo you want to delete it anyway?",
      "»%1« ist schreibgeschützt.\nSoll es trotzdem gelöscht werden?"}},
    {"QFileDialog", "Could not delete directory.",
     {"Kunne ikke slette mappen.", "Kunne ikke slette mappen.", "Kunde inte ta bort mappen.",
      "Could not delete directory.", "Der Ordner konnte nicht gelöscht werden."}},
    {"QFileSystemModel", "Computer", {"Datamaskin", "Computer", "Dator", "Computer", "Computer"}},
    {"QFileSystemModel", "Name", {"Navn", "Navn", "Namn", "Name", "Name"}},
    {"QFileSystemModel", "Size", {"Størrelse", "Størrelse", "Storlek", "Size", "Größe"}},
    {"QFileSystemModel", "Type", {"Type", "Type", "Typ", "Type", "Typ"}},
    {"QFileSystemModel", "Date Modified", {"Endret", "Ændret", "Ändrad", "Date Modified", "Geändert"}},
    {"QAbstractFileIconProvider", "Folder", {"Mappe", "Mappe", "Mapp", "Folder", "Ordner"}},
    {"QAbstractFileIconProvider", "Drive", {"Stasjon", "Drev", "Enhet", "Drive", "Laufwerk"}},

    // The colour chooser.
    {"QColorDialog", "Select Color", {"Velg farge", "Vælg farve", "Välj färg", "Select Color", "Farbe auswählen"}},
    {"QColorDialog", "Hu&e:", {"Fargeto&ne:", "Farvet&one:", "Nyan&s:", "Hu&e:", "Farb&ton:"}},
    {"QColorDialog", "&Sat:", {"&Metning:", "&Mætning:", "&Mättnad:", "&Sat:", "&Sättigung:"}},
    {"QColorDialog", "&Val:", {"&Verdi:", "&Værdi:", "&Ljushet:", "&Val:", "&Helligkeit:"}},
    {"QColorDialog", "&Red:", {"&Rød:", "&Rød:", "&Röd:", "&Red:", "&Rot:"}},
    {"QColorDialog", "&Green:", {"&Grønn:", "&Grøn:", "&Grön:", "&Green:", "&Grün:"}},
    {"QColorDialog", "Bl&ue:", {"Bl&å:", "Bl&å:", "Bl&å:", "Bl&ue:", "Bla&u:"}},
    {"QColorDialog", "A&lpha channel:", {"A&lfakanal:", "A&lfakanal:", "A&lfakanal:", "A&lpha channel:", "A&lphakanal:"}},
    {"QColorDialog", "&HTML:", {"&HTML:", "&HTML:", "&HTML:", "&HTML:", "&HTML:"}},
    {"QColorDialog", "&Basic colors", {"&Grunnfarger", "&Grundfarver", "&Grundfärger", "&Basic colors", "&Grundfarben"}},
    {"QColorDialog", "&Custom colors", {"&Egne farger", "&Egne farver", "&Egna färger", "&Custom colors", "&Eigene Farben"}},
    {"QColorDialog", "&Add to Custom Colors",
     {"&Legg til egne farger", "&Føj til egne farver", "&Lägg till bland egna färger", "&Add to Custom Colors",
      "Zu eigenen Farben &hinzufügen"}},
    {"QColorDialog", "&Pick Screen Color",
     {"&Hent farge fra skjermen", "&Hent farve fra skærmen", "&Hämta färg från skärmen", "&Pick Screen Color",
      "Farbe vom &Bildschirm wählen"}},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel",
     {"Pekeren står på %1, %2\nTrykk Esc for å avbryte", "Markøren står på %1, %2\nTryk Esc for at annullere",
      "Markören står på %1, %2\nTryck Esc för att avbryta", "Cursor at %1, %2\nPress ESC to cancel",
      "Zeiger bei %1, %2\nEsc bricht ab"}},

    // The printer chooser.
    {"QPrintDialog", "Print", {"Skriv ut", "Udskriv", "Skriv ut", "Print", "Drucken"}},
    {"QPrintDialog", "&Print", {"&Skriv ut", "&Udskriv", "&Skriv ut", "&Print", "&Drucken"}},
    {"QPrintDialog", "&Options >>", {"&Valg >>", "&Indstillinger >>", "&Alternativ >>", "&Options >>", "&Optionen >>"}},
    {"QPrintDialog", "&Options <<", {"&Valg <<", "&Indstillinger <<", "&Alternativ <<", "&Options <<", "&Optionen <<"}},
    {"QPrintDialog", "Print to File (PDF)",
     {"Skriv ut til fil (PDF)", "Udskriv til fil (PDF)", "Skriv ut till fil (PDF)", "Print to File (PDF)",
      "In Datei drucken (PDF)"}},
    {"QPrintDialog", "Local file", {"Lokal fil", "Lokal fil", "Lokal fil", "Local file", "Lokale Datei"}},
    {"QPrintDialog", "Write PDF file", {"Skriv PDF-fil", "Skriv PDF-fil", "Skriv PDF-fil", "Write PDF file", "PDF-Datei schreiben"}},
    {"QPrintDialog", "All Pages", {"Alle sider", "Alle sider", "Alla sidor", "All Pages", "Alle Seiten"}},
    {"QPrintDialog", "Odd Pages", {"Oddetallssider", "Ulige sider", "Udda sidor", "Odd Pages", "Ungerade Seiten"}},
    {"QPrintDialog", "Even Pages", {"Partallssider", "Lige sider", "Jämna sidor", "Even Pages", "Gerade Seiten"}},
    {"QPrintWidget", "Printer", {"Skriver", "Printer", "Skrivare", "Printer", "Drucker"}},
    {"QPrintWidget", "&Name:", {"&Navn:", "&Navn:", "&Namn:", "&Name:", "&Name:"}},
    {"QPrintWidget", "P&roperties", {"&Egenskaper", "&Egenskaber", "&Egenskaper", "P&roperties", "&Eigenschaften"}},
    {"QPrintWidget", "Location:", {"Plassering:", "Placering:", "Plats:", "Location:", "Standort:"}},
    {"QPrintWidget", "Preview", {"Forhåndsvisning", "Vis udskrift", "Förhandsgranska", "Preview", "Vorschau"}},
    {"QPrintWidget", "Type:", {"Type:", "Type:", "Typ:", "Type:", "Typ:"}},
    {"QPrintWidget", "Output &file:", {"Ut&fil:", "Output&fil:", "Utdata&fil:", "Output &file:", "Ausgabe&datei:"}},
    {"QPrintSettingsOutput", "Print range",
     {"Utskriftsområde", "Udskriftsområde", "Utskriftsintervall", "Print range", "Druckbereich"}},
    {"QPrintSettingsOutput", "Print all", {"Skriv ut alt", "Udskriv alt", "Skriv ut allt", "Print all", "Alles drucken"}},
    {"QPrintSettingsOutput", "Pages from", {"Sider fra", "Sider fra", "Sidor från", "Pages from", "Seiten von"}},
    {"QPrintSettingsOutput", "to", {"til", "til", "till", "to", "bis"}},
    {"QPrintSettingsOutput", "Pages", {"Sider", "Sider", "Sidor", "Pages", "Seiten"}},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     {"Skriv sider eller områder skilt med komma; et område er to tall med bindestrek mellom. "
      "For eksempel skriver 3,5-7,9 ut sidene 3, 5, 6, 7 og 9.",
      "Angiv sider eller områder adskilt af komma; et område er to tal med bindestreg imellem. "
      "For eksempel udskriver 3,5-7,9 siderne 3, 5, 6, 7 og 9.",
      "Ange sidor eller intervall åtskilda med komma; ett intervall är två tal med bindestreck emellan. "
      "Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9.",
      "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
      "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
      "Seiten oder Bereiche durch Kommas getrennt angeben; ein Bereich sind zwei Zahlen mit Bindestrich. "
      "Zum Beispiel druckt 3,5-7,9 die Seiten 3, 5, 6, 7 und 9."}},
    {"QPrintSettingsOutput", "Current Page", {"Gjeldende side", "Aktuel side", "Aktuell sida", "Current Page", "Aktuelle Seite"}},
    {"QPrintSettingsOutput", "Selection", {"Utvalg", "Markering", "Markering", "Selection", "Auswahl"}},
    {"QPrintSettingsOutput", "Page Set:", {"Sidesett:", "Sidesæt:", "Sidurval:", "Page Set:", "Seitenauswahl:"}},
    {"QPrintSettingsOutput", "Output Settings",
     {"Utskriftsvalg", "Udskriftsindstillinger", "Utskriftsinställningar", "Output Settings", "Ausgabeeinstellungen"}},
    {"QPrintSettingsOutput", "Copies:", {"Eksemplarer:", "Kopier:", "Exemplar:", "Copies:", "Exemplare:"}},
    {"QPrintSettingsOutput", "Collate", {"Sorter", "Sortér", "Sortera", "Collate", "Sortieren"}},
    {"QPrintSettingsOutput", "Reverse", {"Omvendt", "Omvendt", "Omvänd", "Reverse", "Umgekehrt"}},
    {"QPrintSettingsOutput", "Copies", {"Eksemplarer", "Kopier", "Exemplar", "Copies", "Exemplare"}},
    {"QPrintSettingsOutput", "Color Mode", {"Fargemodus", "Farvetilstand", "Färgläge", "Color Mode", "Farbmodus"}},
    {"QPrintSettingsOutput", "Color", {"Farge", "Farve", "Färg", "Color", "Farbe"}},
    {"QPrintSettingsOutput", "Grayscale", {"Gråtoner", "Gråtoner", "Gråskala", "Grayscale", "Graustufen"}},
    {"QPrintSettingsOutput", "Double Sided Printing",
     {"Tosidig utskrift", "Dobbeltsidet udskrivning", "Dubbelsidig utskrift", "Double Sided Printing", "Beidseitig drucken"}},
    {"QPrintSettingsOutput", "Off", {"Av", "Fra", "Av", "Off", "Aus"}},
    {"QPrintSettingsOutput", "Long side binding",
     {"Innbinding langs langsiden", "Indbinding langs den lange side", "Bindning längs långsidan", "Long side binding",
      "Bindung an der langen Seite"}},
    {"QPrintSettingsOutput", "Short side binding",
     {"Innbinding langs kortsiden", "Indbinding langs den korte side", "Bindning längs kortsidan", "Short side binding",
      "Bindung an der kurzen Seite"}},
    {"QPrintSettingsOutput", "Options", {"Valg", "Indstillinger", "Alternativ", "Options", "Optionen"}},
};

using RowKey = std::pair<std::string_view, std::string_view>;

const std::map<RowKey, const KitTextRow*>& RowIndex()
{
    static const std::map<RowKey, const KitTextRow*> index = [] {
        std::map<RowKey, const KitTextRow*> rows;
        for (const KitTextRow& row : kRows)
            rows.emplace(RowKey(row.context, row.english), &row);
        return rows;
    }();
    return index;
}

const KitTextRow* FindRow(const char* context, const char* english)
{
    if (context == nullptr || english == nullptr)
        return nullptr;
    auto it = RowIndex().find(RowKey(context, english));
    return it == RowIndex().end() ? nullptr : it->second;
}

// Qt's own dialogs ask every text they show of the application's
// translators; this one answers from the table, in the language in use at
// the moment of asking (a dialog is made anew each time it opens).
class KitTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const KitTextRow* row = FindRow(context, sourceText);
        if (row == nullptr)
            return {};
        return QString::fromUtf8(row->texts[static_cast<size_t>(CurrentTextLanguage())]);
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

std::span<const KitTextRow> KitTextRows()
{
    return kRows;
}

QString KitText(const char* context, const char* english)
{
    const KitTextRow* row = FindRow(context, english);
    return QString::fromUtf8(row != nullptr ? row->texts[static_cast<size_t>(CurrentTextLanguage())] : english);
}

std::string KitText(const char* english)
{
    return FromQt(KitText("Kit", english));
}

void UseKitTexts()
{
    static KitTranslator* translator = nullptr;
    if (translator == nullptr)
        translator = new KitTranslator;
    QCoreApplication::installTranslator(translator);
}

}  // namespace platform
