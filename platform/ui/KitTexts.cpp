/*
 * Holds the texts of the kit's own messages and of Qt's stock dialogs, edit menus and paper names
 * in five languages, and serves them two ways. Each row pairs a Qt translation context and an
 * English source text with one text per language; a map built once from the rows finds a row by
 * that pair. KitText returns a row's text for the kit's code and falls back to the English it was
 * given, while UseKitTexts installs a translator that answers every text Qt's dialogs ask for.
 * Paper names with no row are rebuilt word by word from a second table. Every lookup reads
 * CurrentTextLanguage at the moment of the call, so a change of language shows in the next text
 * asked for, with nothing cached per language.
 */
#include "platform/ui/KitTexts.h"

#include "platform/ui/UiText.h"

#include <QCoreApplication>
#include <QStringList>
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

    // The printer chooser's questions and page orders.
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?",
     {"%1 finnes allerede.\nVil du skrive over den?", "%1 findes allerede.\nVil du overskrive den?",
      "%1 finns redan.\nVill du skriva över den?", "%1 already exists.\nDo you want to overwrite it?",
      "%1 existiert bereits.\nSoll die Datei überschrieben werden?"}},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     {"%1 er en mappe.\nVelg et annet filnavn.", "%1 er en mappe.\nVælg et andet filnavn.",
      "%1 är en mapp.\nVälj ett annat filnamn.", "%1 is a directory.\nPlease choose a different file name.",
      "%1 ist ein Ordner.\nBitte wählen Sie einen anderen Dateinamen."}},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     {"Kan ikke skrive til filen %1.\nVelg et annet filnavn.", "Kan ikke skrive til filen %1.\nVælg et andet filnavn.",
      "Det går inte att skriva till filen %1.\nVälj ett annat filnamn.",
      "File %1 is not writable.\nPlease choose a different file name.",
      "In die Datei %1 kann nicht geschrieben werden.\nBitte wählen Sie einen anderen Dateinamen."}},
    {"QPrintDialog", "Print To File ...",
     {"Skriv ut til fil ...", "Udskriv til fil ...", "Skriv ut till fil ...", "Print To File ...",
      "In Datei drucken ..."}},
    {"QPrintDialog", "Invalid Pages Definition",
     {"Ugyldige sider", "Ugyldige sider", "Ogiltiga sidor", "Invalid Pages Definition", "Ungültige Seitenangabe"}},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
      "define ranges and make sure ranges do not intersect with each other.",
     {"%1 er ikke skrevet riktig. Skill sider og områder med «,», skriv et område med «-», og la ikke "
      "områdene overlappe hverandre.",
      "%1 er ikke skrevet korrekt. Adskil sider og områder med »,«, angiv et område med »-«, og lad "
      "ikke områderne overlappe hinanden.",
      "%1 är inte rätt skrivet. Skilj sidor och intervall åt med ',', ange ett intervall med '-' och "
      "låt inte intervallen överlappa varandra.",
      "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
      "define ranges and make sure ranges do not intersect with each other.",
      "%1 ist nicht richtig geschrieben. Trennen Sie Seiten und Bereiche mit »,«, geben Sie Bereiche "
      "mit »-« an und lassen Sie die Bereiche sich nicht überschneiden."}},
    {"QPrintDialog",
     "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those "
      "options off.",
     {"Valgene «Sider per ark» og «Sidesett» kan ikke brukes sammen.\nSlå av ett av dem.",
      "Indstillingerne »Sider pr. ark« og »Sidesæt« kan ikke bruges sammen.\nSlå en af dem fra.",
      "Alternativen 'Sidor per ark' och 'Sidurval' kan inte användas samtidigt.\nStäng av ett av dem.",
      "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those "
      "options off.",
      "Die Optionen »Seiten pro Blatt« und »Seitenauswahl« gehen nicht zusammen.\nBitte schalten Sie "
      "eine davon aus."}},
    {"QPrintDialog", "Left to Right, Top to Bottom",
     {"Venstre til høyre, ovenfra og ned", "Venstre mod højre, oppefra og ned", "Vänster till höger, uppifrån och ned",
      "Left to Right, Top to Bottom", "Links nach rechts, oben nach unten"}},
    {"QPrintDialog", "Left to Right, Bottom to Top",
     {"Venstre til høyre, nedenfra og opp", "Venstre mod højre, nedefra og op", "Vänster till höger, nedifrån och upp",
      "Left to Right, Bottom to Top", "Links nach rechts, unten nach oben"}},
    {"QPrintDialog", "Right to Left, Bottom to Top",
     {"Høyre til venstre, nedenfra og opp", "Højre mod venstre, nedefra og op", "Höger till vänster, nedifrån och upp",
      "Right to Left, Bottom to Top", "Rechts nach links, unten nach oben"}},
    {"QPrintDialog", "Right to Left, Top to Bottom",
     {"Høyre til venstre, ovenfra og ned", "Højre mod venstre, oppefra og ned", "Höger till vänster, uppifrån och ned",
      "Right to Left, Top to Bottom", "Rechts nach links, oben nach unten"}},
    {"QPrintDialog", "Bottom to Top, Left to Right",
     {"Nedenfra og opp, venstre til høyre", "Nedefra og op, venstre mod højre", "Nedifrån och upp, vänster till höger",
      "Bottom to Top, Left to Right", "Unten nach oben, links nach rechts"}},
    {"QPrintDialog", "Bottom to Top, Right to Left",
     {"Nedenfra og opp, høyre til venstre", "Nedefra og op, højre mod venstre", "Nedifrån och upp, höger till vänster",
      "Bottom to Top, Right to Left", "Unten nach oben, rechts nach links"}},
    {"QPrintDialog", "Top to Bottom, Left to Right",
     {"Ovenfra og ned, venstre til høyre", "Oppefra og ned, venstre mod højre", "Uppifrån och ned, vänster till höger",
      "Top to Bottom, Left to Right", "Oben nach unten, links nach rechts"}},
    {"QPrintDialog", "Top to Bottom, Right to Left",
     {"Ovenfra og ned, høyre til venstre", "Oppefra og ned, højre mod venstre", "Uppifrån och ned, höger till vänster",
      "Top to Bottom, Right to Left", "Oben nach unten, rechts nach links"}},

    // The printer's properties: the page of the file, the job's options.
    {"QPrintPropertiesDialog", "Printer Properties",
     {"Skriveregenskaper", "Printeregenskaber", "Skrivaregenskaper", "Printer Properties", "Druckereigenschaften"}},
    {"QPrintPropertiesDialog", "Job Options",
     {"Jobbvalg", "Jobindstillinger", "Jobbalternativ", "Job Options", "Auftragsoptionen"}},
    {"QPrintPropertiesWidget", "Page", {"Side", "Side", "Sida", "Page", "Seite"}},
    {"QPrintPropertiesWidget", "Advanced", {"Avansert", "Avanceret", "Avancerat", "Advanced", "Erweitert"}},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     {"Noen av valgene strider mot hverandre. Rett dem.", "Nogle af indstillingerne er i strid med hinanden. Ret dem.",
      "Några av alternativen strider mot varandra. Rätta dem.",
      "There are conflicts in some options. Please fix them.",
      "Einige Optionen widersprechen sich. Bitte korrigieren Sie sie."}},
    {"QPageSetupWidget", "Paper", {"Papir", "Papir", "Papper", "Paper", "Papier"}},
    {"QPageSetupWidget", "Page size:",
     {"Papirstørrelse:", "Papirstørrelse:", "Pappersstorlek:", "Page size:", "Papierformat:"}},
    {"QPageSetupWidget", "Width:", {"Bredde:", "Bredde:", "Bredd:", "Width:", "Breite:"}},
    {"QPageSetupWidget", "Height:", {"Høyde:", "Højde:", "Höjd:", "Height:", "Höhe:"}},
    {"QPageSetupWidget", "Paper source:",
     {"Papirkilde:", "Papirkilde:", "Papperskälla:", "Paper source:", "Papierzufuhr:"}},
    {"QPageSetupWidget", "Orientation", {"Retning", "Retning", "Orientering", "Orientation", "Ausrichtung"}},
    {"QPageSetupWidget", "Portrait", {"Stående", "Stående", "Stående", "Portrait", "Hochformat"}},
    {"QPageSetupWidget", "Landscape", {"Liggende", "Liggende", "Liggande", "Landscape", "Querformat"}},
    {"QPageSetupWidget", "Reverse portrait",
     {"Stående, snudd", "Stående, vendt", "Stående, omvänd", "Reverse portrait", "Hochformat, gedreht"}},
    {"QPageSetupWidget", "Reverse landscape",
     {"Liggende, snudd", "Liggende, vendt", "Liggande, omvänd", "Reverse landscape", "Querformat, gedreht"}},
    {"QPageSetupWidget", "Margins", {"Marger", "Margener", "Marginaler", "Margins", "Ränder"}},
    {"QPageSetupWidget", "top margin", {"toppmarg", "topmargen", "övre marginal", "top margin", "oberer Rand"}},
    {"QPageSetupWidget", "left margin",
     {"venstremarg", "venstre margen", "vänster marginal", "left margin", "linker Rand"}},
    {"QPageSetupWidget", "right margin",
     {"høyremarg", "højre margen", "höger marginal", "right margin", "rechter Rand"}},
    {"QPageSetupWidget", "bottom margin",
     {"bunnmarg", "bundmargen", "nedre marginal", "bottom margin", "unterer Rand"}},
    {"QPageSetupWidget", "Page Layout", {"Sideoppsett", "Sidelayout", "Sidlayout", "Page Layout", "Seitenlayout"}},
    {"QPageSetupWidget", "Page order:",
     {"Siderekkefølge:", "Siderækkefølge:", "Sidordning:", "Page order:", "Seitenreihenfolge:"}},
    {"QPageSetupWidget", "Pages per sheet:",
     {"Sider per ark:", "Sider pr. ark:", "Sidor per ark:", "Pages per sheet:", "Seiten pro Blatt:"}},
    {"QPageSetupWidget", "Millimeters (mm)",
     {"Millimeter (mm)", "Millimeter (mm)", "Millimeter (mm)", "Millimeters (mm)", "Millimeter (mm)"}},
    {"QPageSetupWidget", "Inches (in)", {"Tommer (in)", "Tommer (in)", "Tum (in)", "Inches (in)", "Zoll (in)"}},
    {"QPageSetupWidget", "Points (pt)", {"Punkter (pt)", "Punkter (pt)", "Punkter (pt)", "Points (pt)", "Punkte (pt)"}},
    {"QPageSetupWidget", "Custom", {"Egendefinert", "Brugerdefineret", "Anpassad", "Custom", "Benutzerdefiniert"}},
    {"QCupsJobWidget", "Job", {"Jobb", "Udskriftsjob", "Jobb", "Job", "Auftrag"}},
    {"QCupsJobWidget", "Job Control",
     {"Jobbstyring", "Jobstyring", "Jobbstyrning", "Job Control", "Auftragssteuerung"}},
    {"QCupsJobWidget", "Scheduled printing:",
     {"Planlagt utskrift:", "Planlagt udskrivning:", "Schemalagd utskrift:", "Scheduled printing:",
      "Geplanter Druck:"}},
    {"QCupsJobWidget", "Billing information:",
     {"Fakturainformasjon:", "Faktureringsoplysninger:", "Faktureringsinformation:", "Billing information:",
      "Abrechnungsangaben:"}},
    {"QCupsJobWidget", "Job priority:",
     {"Jobbprioritet:", "Jobprioritet:", "Jobbprioritet:", "Job priority:", "Auftragspriorität:"}},
    {"QCupsJobWidget", "Banner Pages", {"Skillesider", "Skillesider", "Försättsblad", "Banner Pages", "Deckblätter"}},
    {"QCupsJobWidget", "Start:", {"Begynnelse:", "Begyndelse:", "Början:", "Start:", "Anfang:"}},
    {"QCupsJobWidget", "End:", {"Slutt:", "Slut:", "Slut:", "End:", "Ende:"}},
    {"QCupsJobWidget", "Print Immediately",
     {"Skriv ut nå", "Udskriv nu", "Skriv ut nu", "Print Immediately", "Sofort drucken"}},
    {"QCupsJobWidget", "Hold Indefinitely",
     {"Vent på ubestemt tid", "Tilbagehold på ubestemt tid", "Vänta på obestämd tid", "Hold Indefinitely",
      "Unbegrenzt anhalten"}},
    {"QCupsJobWidget", "Day (06:00 to 17:59)",
     {"Dag (06:00 til 17:59)", "Dag (06:00 til 17:59)", "Dag (06:00 till 17:59)", "Day (06:00 to 17:59)",
      "Tag (06:00 bis 17:59)"}},
    {"QCupsJobWidget", "Night (18:00 to 05:59)",
     {"Natt (18:00 til 05:59)", "Nat (18:00 til 05:59)", "Natt (18:00 till 05:59)", "Night (18:00 to 05:59)",
      "Nacht (18:00 bis 05:59)"}},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)",
     {"Andre skift (16:00 til 23:59)", "Andet skift (16:00 til 23:59)", "Andra skiftet (16:00 till 23:59)",
      "Second Shift (16:00 to 23:59)", "Zweite Schicht (16:00 bis 23:59)"}},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)",
     {"Tredje skift (00:00 til 07:59)", "Tredje skift (00:00 til 07:59)", "Tredje skiftet (00:00 till 07:59)",
      "Third Shift (00:00 to 07:59)", "Dritte Schicht (00:00 bis 07:59)"}},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)",
     {"Helg (lørdag til søndag)", "Lørdag til søndag", "Helg (lördag till söndag)", "Weekend (Saturday to Sunday)",
      "Wochenende (Samstag bis Sonntag)"}},
    {"QCupsJobWidget", "Specific Time",
     {"Bestemt tidspunkt", "Bestemt tidspunkt", "Angiven tid", "Specific Time", "Bestimmte Zeit"}},
    {"QCupsJobWidget", "None", {"Ingen", "Ingen", "Ingen", "None", "Keine"}},
    {"QCupsJobWidget", "Standard", {"Standard", "Standard", "Standard", "Standard", "Standard"}},
    {"QCupsJobWidget", "Unclassified",
     {"Ugradert", "Uklassificeret", "Oklassificerad", "Unclassified", "Nicht klassifiziert"}},
    {"QCupsJobWidget", "Confidential", {"Fortrolig", "Fortroligt", "Konfidentiell", "Confidential", "Vertraulich"}},
    {"QCupsJobWidget", "Classified", {"Gradert", "Klassificeret", "Klassificerad", "Classified", "Klassifiziert"}},
    {"QCupsJobWidget", "Secret", {"Hemmelig", "Hemmeligt", "Hemlig", "Secret", "Geheim"}},
    {"QCupsJobWidget", "Top Secret", {"Strengt hemmelig", "Tophemmeligt", "Topphemlig", "Top Secret", "Streng geheim"}},

    // The menus of the edits (an edit of several lines is answered with a
    // one-line edit's rows, FindRow).
    {"QLineEdit", "&Undo", {"&Angre", "&Fortryd", "&Ångra", "&Undo", "&Rückgängig"}},
    {"QLineEdit", "&Redo", {"&Gjør om", "&Annuller fortryd", "&Gör om", "&Redo", "&Wiederherstellen"}},
    {"QLineEdit", "Cu&t", {"&Klipp ut", "&Klip", "Klipp &ut", "Cu&t", "&Ausschneiden"}},
    {"QLineEdit", "&Copy", {"&Kopier", "&Kopiér", "&Kopiera", "&Copy", "&Kopieren"}},
    {"QLineEdit", "&Paste", {"&Lim inn", "&Sæt ind", "Klistra &in", "&Paste", "&Einfügen"}},
    {"QLineEdit", "Delete", {"Slett", "Slet", "Ta bort", "Delete", "Löschen"}},
    {"QLineEdit", "Select All", {"Merk alt", "Markér alt", "Markera allt", "Select All", "Alles auswählen"}},

    // The keys a menu shows beside its entries (Redo is Ctrl+Shift+Z under
    // most desktops).
    {"QShortcut", "Ctrl", {"Ctrl", "Ctrl", "Ctrl", "Ctrl", "Strg"}},
    {"QShortcut", "Shift", {"Skift", "Skift", "Skift", "Shift", "Umschalt"}},

    // The tips of the file dialog's tools and of a tab strip's arrows.
    {"QFileDialog", "Go back", {"Gå tilbake", "Gå tilbage", "Gå bakåt", "Go back", "Zurück"}},
    {"QFileDialog", "Go forward", {"Gå fremover", "Gå frem", "Gå framåt", "Go forward", "Vorwärts"}},
    {"QFileDialog", "Go to the parent directory",
     {"Gå til overordnet mappe", "Gå til overordnet mappe", "Gå till överordnad mapp", "Go to the parent directory",
      "Zum übergeordneten Ordner"}},
    {"QFileDialog", "Create a New Folder",
     {"Opprett en ny mappe", "Opret en ny mappe", "Skapa en ny mapp", "Create a New Folder",
      "Einen neuen Ordner erstellen"}},
    {"QFileDialog", "Change to list view mode",
     {"Vis som liste", "Vis som liste", "Visa som lista", "Change to list view mode", "Als Liste anzeigen"}},
    {"QFileDialog", "Change to detail view mode",
     {"Vis med detaljer", "Vis med detaljer", "Visa med detaljer", "Change to detail view mode",
      "Mit Details anzeigen"}},
    {"QFileDialog", "Sidebar", {"Sidepanel", "Sidepanel", "Sidopanel", "Sidebar", "Seitenleiste"}},
    {"QFileDialog", "List of places and bookmarks",
     {"Steder og bokmerker", "Steder og bogmærker", "Platser och bokmärken", "List of places and bookmarks",
      "Orte und Lesezeichen"}},
    {"QFileDialog", "Files", {"Filer", "Filer", "Filer", "Files", "Dateien"}},
    {"QTabBar", "Scroll Left",
     {"Rull til venstre", "Rul til venstre", "Rulla åt vänster", "Scroll Left", "Nach links blättern"}},
    {"QTabBar", "Scroll Right",
     {"Rull til høyre", "Rul til højre", "Rulla åt höger", "Scroll Right", "Nach rechts blättern"}},

    // Paper names that are no names: the rest of a name stays as it is
    // (PaperWords below).
    {"QPageSize", "Double Postcard",
     {"Dobbelt postkort", "Dobbelt postkort", "Dubbelt vykort", "Double Postcard", "Doppelpostkarte"}},
    {"QPageSize", "Postcard", {"Postkort", "Postkort", "Vykort", "Postcard", "Postkarte"}},
    {"QPageSize", "Fan-fold German (8.5 x 12 in)",
     {"Tysk leporello (8.5 x 12 in)", "Tysk leporello (8.5 x 12 in)", "Tyskt leporello (8.5 x 12 in)",
      "Fan-fold German (8.5 x 12 in)", "Endlospapier deutsch (8.5 x 12 in)"}},
    {"QPageSize", "Fan-fold German Legal (8.5 x 13 in)",
     {"Tysk leporello Legal (8.5 x 13 in)", "Tysk leporello Legal (8.5 x 13 in)",
      "Tyskt leporello Legal (8.5 x 13 in)", "Fan-fold German Legal (8.5 x 13 in)",
      "Endlospapier deutsch Legal (8.5 x 13 in)"}},
    {"QPageSize", "Fan-fold US (14.875 x 11 in)",
     {"Amerikansk leporello (14.875 x 11 in)", "Amerikansk leporello (14.875 x 11 in)",
      "Amerikanskt leporello (14.875 x 11 in)", "Fan-fold US (14.875 x 11 in)", "Endlospapier US (14.875 x 11 in)"}},
};

// The words of the paper names the printer's page set-up lists that are
// words of a language: an envelope, a size larger or smaller than the one
// it is named after. The rest of a name is a name (Letter, Legal, JIS B5).
struct PaperWord {
    // The English word as it stands in a paper name; it must equal a whole space-separated word
    // exactly, case included, so "envelope" or "Envelopes" would not match.
    const char* english;
    // One text per language, indexed by the TextLanguage value cast to size_t, the same way the
    // rows' texts are read. The English slot holds the word itself.
    std::array<const char*, kTextLanguageCount> texts;
};
// Only the words listed here are replaced; every other word of a paper name (sizes, series
// letters, proper names) is left as it is. For example, "Envelope DL" becomes "Konvolutt DL" in
// the first language and "Kuvert DL" in the second.
constexpr PaperWord kPaperWords[] = {
    {"Envelope", {"Konvolutt", "Kuvert", "Kuvert", "Envelope", "Umschlag"}},
    {"Extra", {"ekstra", "ekstra", "extra", "Extra", "Übergröße"}},
    {"Plus", {"pluss", "plus", "plus", "Plus", "plus"}},
    {"Small", {"liten", "lille", "liten", "Small", "klein"}},
    {"Big", {"stor", "stor", "stor", "Big", "groß"}},
    {"Architect", {"Arkitekt", "Arkitekt", "Arkitekt", "Architect", "Architekt"}},
    {"Personal", {"personlig", "personlig", "personlig", "Personal", "persönlich"}},
    {"Invite", {"invitasjon", "invitation", "inbjudan", "Invite", "Einladung"}},
    {"Italian", {"italiensk", "italiensk", "italiensk", "Italian", "italienisch"}},
    {"Custom", {"Egendefinert", "Brugerdefineret", "Anpassad", "Custom", "Benutzerdefiniert"}},
};

// A paper name in the language: its words that are words put in it, in
// their places; empty when none is.
QString PaperName(const char* english, TextLanguage language)
{
    // Splits on single spaces, so two spaces in a row give an empty word, which matches no entry
    // and is joined back in place; the name's spacing is kept.
    QStringList words = QString::fromUtf8(english).split(QLatin1Char(' '));
    // Records whether any word matched. In English each listed word is replaced by itself, so a
    // name such as "Envelope DL" still counts as changed and comes back unaltered rather than
    // empty.
    bool changed = false;
    // Every word is compared with every entry and there is no break after a match. A replaced word
    // is then compared with the remaining entries too; none of the translations equals a later
    // entry's English, so at most one replacement lands on each word.
    for (QString& word : words)
        for (const PaperWord& paper : kPaperWords)
            if (word == QLatin1String(paper.english)) {
                // Writes through the reference, so the word inside the list itself is replaced and
                // later appears in the joined name.
                word = QString::fromUtf8(paper.texts[static_cast<size_t>(language)]);
                changed = true;
            }
    // The empty QString tells the translator's caller there is no answer, so Qt falls back to the
    // next translator or to its own English name. A name such as "Letter" gives empty.
    return changed ? words.join(QLatin1Char(' ')) : QString();
}

using RowKey = std::pair<std::string_view, std::string_view>;

// Builds the lookup map on the first call only; a function-local static is initialised once even
// when several threads call at the same time. The keys are string_views over the rows' string
// literals and the values point into kRows, both of static storage, so the map never dangles.
const std::map<RowKey, const KitTextRow*>& RowIndex()
{
    // std::pair of string_views compares by contents, context first and then English text, so a
    // lookup with any pointer to equal text finds the row, not only one with the table's own
    // pointer.
    static const std::map<RowKey, const KitTextRow*> index = [] {
        std::map<RowKey, const KitTextRow*> rows;
        // emplace keeps the first row for a given (context, English) pair; a later row with the
        // same pair would never be found.
        for (const KitTextRow& row : kRows)
            rows.emplace(RowKey(row.context, row.english), &row);
        return rows;
    }();
    return index;
}

// Finds the row for a context and an English source text, or null. Both KitText and the translator
// go through here, so the context mapping below holds for both.
const KitTextRow* FindRow(const char* context, const char* english)
{
    // Qt may ask with a null context or text; a string_view cannot be built from a null pointer,
    // so the search stops here.
    if (context == nullptr || english == nullptr)
        return nullptr;
    // An edit of several lines has the same menu as a one-line edit.
    if (std::string_view(context) == "QWidgetTextControl")
        context = "QLineEdit";
    // Building the string_views measures each C string up to its terminating zero, so both
    // arguments must be terminated.
    auto it = RowIndex().find(RowKey(context, english));
    // RowIndex returns the same static map on both calls, so comparing with its end() is valid.
    return it == RowIndex().end() ? nullptr : it->second;
}

// Qt's own dialogs ask every text they show of the application's
// translators; this one answers from the table, in the language in use at
// the moment of asking (a dialog is made anew each time it opens).
class KitTranslator : public QTranslator {
public:
    // The disambiguation and plural count Qt passes are ignored: a row is chosen by context and
    // source text alone. On no row, a QPageSize text is rebuilt as a paper name and anything else
    // gets an empty string, which makes Qt try the next translator and at last use its own source
    // text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // Qt's multi-line text control is answered with the one-line edit's rows here, because
        // FindRow makes that mapping.
        const KitTextRow* row = FindRow(context, sourceText);
        if (row == nullptr)
            return context != nullptr && sourceText != nullptr && std::string_view(context) == "QPageSize"
                       ? PaperName(sourceText, CurrentTextLanguage())
                       : QString();
        // Reads the language at the moment of the call, so a dialog made after a change of
        // language shows the new texts while one already open keeps the texts it took when made.
        return QString::fromUtf8(row->texts[static_cast<size_t>(CurrentTextLanguage())]);
    }
    // The translator loads no translation file, and a bare QTranslator reports itself empty in
    // that state; answering false keeps Qt from treating this one as having no texts to offer.
    bool isEmpty() const override { return false; }
};

}  // namespace

// Returns the whole table in its written order, for callers that go through every row, such as a
// check that each row has a text in every language.
std::span<const KitTextRow> KitTextRows()
{
    // The span views the static array directly; it stays valid for the life of the program.
    return kRows;
}

// Returns the text of the row for context and English in the current language, or the English
// given when no row exists, so an untranslated text still shows in English rather than blank. Both
// branches are read as UTF-8, which the table's non-ASCII letters need.
QString KitText(const char* context, const char* english)
{
    const KitTextRow* row = FindRow(context, english);
    return QString::fromUtf8(row != nullptr ? row->texts[static_cast<size_t>(CurrentTextLanguage())] : english);
}

// Looks only in the kit's own "Kit" rows, so a text of a Qt context is not found here even if the
// English is the same; an unknown text comes back as given.
std::string KitText(const char* english)
{
    // FromQt turns the QString into the std::string the kit's callers take.
    return FromQt(KitText("Kit", english));
}

// Makes Qt's dialogs ask this table for their texts. installTranslator needs the application
// object to exist, so this must be called after it is made. Qt searches translators in the reverse
// order of installation, so this one answers before any translator installed earlier.
void UseKitTexts()
{
    // One translator for the whole process, made on the first call and never deleted, so the
    // application always refers to a live object.
    static KitTranslator* translator = nullptr;
    // A second call reuses the same object instead of installing a further copy of the same table.
    if (translator == nullptr)
        translator = new KitTranslator;
    // Runs on every call, including ones after the first, with the same object each time.
    QCoreApplication::installTranslator(translator);
}

}  // namespace platform
