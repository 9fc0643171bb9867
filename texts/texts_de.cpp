// The German texts, in the English table's form (texts/texts_en.cpp).
//
// Texts are CP437 bytes (tools/cp437_literal.py writes them from UTF-8):
// \x84 a umlaut, \x94 o umlaut, \x81 u umlaut, \xE1 sharp s, \x8E A umlaut,
// \x99 O umlaut, \x9A U umlaut; the keys keep their letters. Each text must
// fit where it is drawn: the texts test (ctest -R Texts) measures every one.
#include "texts/texts.h"

// The extern declaration in texts/texts.h gives this constexpr table external linkage, which
// texts.cpp needs to take its address. Some literals are cut in two because a \x escape swallows
// every hex digit after it: "M\x94" "chten" must be split, since c would join the escape, while
// "\x84ndern" need not be, n being no hex digit. Conversions must keep the listed order, whatever
// the German word order, because printf takes its arguments in turn. DialogQuestion offers (j/n)
// and DialogYes is "j", so change them together. Help lines are found by position alone.
constexpr TextTable texts_de = {
    .code = "de",
    .DialogDefaults = "Beim Start: c=5 . Einheit ux auf ox 25 Pkt. dv=0.02 .\n",
    .DialogNow = "Aktuell:",
    .DialogUx = "Einheit auf ox = %d Bildpunkte\n",
    .DialogC = "Wert von            c= %g\n",
    .DialogV1 = "Geschwindigkeit S1 v1= %g\n",
    .DialogV2 = "Geschwindigkeit S2 v2= %g\n\n",
    .DialogDv = "Wert von           dv= %g\n",
    .DialogDvMeaning = "dv: Beschleunigung (schrittweise \x8Enderung der Geschwindigkeiten.)",
    .DialogDvStep =
        "Von t bis t+dt in S0 erh\x94ht Si (i=1;2) sein v um dv relativ zu sich selbst.",
    .DialogDvNotS0 = "(Nicht relativ zu S0).\n",
    .DialogResetsTime =
        "\x8Enderungen au\xE1"
        "er an ux setzen t auf 0.",
    .DialogQuestion =
        "M\x94"
        "chten Sie etwas \x84ndern ? (j/n)",
    .DialogYes = "j",
    .DialogEnterKeeps =
        "'Eingabe' dr\x81"
        "cken, um einen Wert unver\x84ndert zu lassen.",
    .DialogOutOfRange =
        "Ein Wert au\xE1"
        "erhalb der Grenzen l\x84sst den alten bestehen.",
    .DialogVelocityReset =
        "Eine unver\x84nderte Geschwindigkeit \x81"
        "ber dem neuen c wird auf null gesetzt.\n",
    .DialogPromptUx = "9< Ux <101 Ux=?",
    .DialogPromptC = "0.5<= c <=17    c=?",
    .DialogPromptV1 = "%g<v1<%g  v1=?",
    .DialogPromptV2 = "%g<v2<%g  v2=?",
    .DialogPromptDv = "0< dv <= 0.04    dv=?",

    .PictureSaved = "Bild gespeichert: ",
    .PictureNotSaved = "Bild nicht gespeichert: ",
    .FilmStarted =
        "Film l\x84uft (F9 beendet ihn, h\x94"
        "chstens 60 s).\n",
    .FilmTimeLimit = "Film nach 60 s beendet.\n",
    .FilmSizeChanged =
        "Film beendet: das Fenster hat seine Gr\x94\xE1"
        "e ge\x84ndert.\n",
    .FilmSaved = "Film gespeichert: ",
    .FilmLength = " (%d Bilder, %.1f s)\n",
    .FilmDropped = "%d Bilder ausgelassen: der Computer kam nicht mit.\n",
    .FilmNotSaved = "Film nicht gespeichert: ",
    .FilmNotStarted = "Kein Film m\x94glich: ",
    .FilmUnavailable = "Keine Filme in dieser Version des Programms.\n",
    .FilmNoFrame = "kein Bild aufgenommen.\n",
    .CaptureNoMemory = "nicht genug Speicher.\n",

    .SceneSaved = "Szene gespeichert: ",
    .SceneNotSaved = "Szene nicht gespeichert: ",
    .SceneOpened =
        "Szene ge\x94"
        "ffnet: ",
    .SceneNotOpened =
        "Szene nicht ge\x94"
        "ffnet: ",
    .SceneUsage = "Aufruf: korvelande [DATEI.korvelande]",
    .FileNotAvailable = "in dieser Version des Programms nicht verf\x81gbar",
    .FileReadOnly = "schreibgesch\x81tzter Ordner",
    .FileDiskFull = "Datentr\x84ger voll",
    .FileQuota =
        "Speicherkontingent \x81"
        "berschritten",
    .FileDenied = "Zugriff verweigert",
    .FileMissing = "Datei oder Ordner nicht gefunden",
    .FileNotFolder = "ein Teil des Pfades ist kein Ordner",
    .FileNotAFile = "keine Datei",
    .FileTooLarge =
        "Datei zu gro\xE1 (\x81"
        "ber %d MB)",
    .FileNoHome = "kein pers\x94nlicher Ordner (HOME)",
    .FileNoFreeName = "alle Namen f\x81r dieses Datum und diese Uhrzeit sind vergeben",
    .SceneEmpty = "leere Datei",
    .SceneTruncated = "Datei vorzeitig zu Ende",
    .SceneUnreadable = "unlesbarer Text bei Byte %d",
    .SceneNesting = "zu tief verschachtelt",
    .SceneTooManyValues = "zu viele Werte",
    .SceneNotScene = "keine KORVELANDE-Szene",
    .SceneVersion = "Szene der Version %d, dieses Programm liest Version %d",
    .SceneMissing = "fehlt",
    .SceneWantNumber = "eine Zahl wird erwartet",
    .SceneWantWhole = "eine ganze Zahl wird erwartet",
    .SceneWantBool = "true oder false wird erwartet",
    .SceneWantText = "ein Text wird erwartet",
    .SceneWantList = "eine Liste [ ] wird erwartet",
    .SceneWantGroup = "eine Gruppe { } wird erwartet",
    .SceneOutOfRange =
        "au\xE1"
        "erhalb der Grenzen",
    .SceneCount = "%d Werte, n\x94tig sind %d bis %d",
    .SceneChoice = "ist keiner der Werte",
    .SceneSlotTwice = "Feld %d hat schon eine gezeichnete Welle",
    .ScenePeriodSamples = "passt nicht zu den Abtastwerten (N / ux)",

    .ExitQuestion = "Ende ? (y/n)",
    .ModeKeyboardLine = "Tasten f\x81r diesen Modus. F5 Vollbild.",
    .DistanceS1 = "S0 S1 Abst. rote P.=",
    .DistanceS2 = "S0 S2 Abst. rote P.=",
    .BoxPause = "Pause",
    .BoxMove = "weiter",

    .EditorDrawX = "-W. zeichnen",
    .EditorDuplicate = " x=y (nur y)",
    .EditorExit = " Ende",
    .EditorDrawY = "-W. zeichnen",
    .EditorSmoothing = " Gl\x84tten:",
    .EditorCancel =
        "zur\x81"
        "ck srhHdD",
    .EditorRotate = " rotieren",
    .EditorWorked = " bearb. W.",
    .EditorShowXY = " zeigt x&y",
    .EditorPickUpY = " holt y-W.",
    .EditorPickUpXY = " holt x&y-W.",

    .EditorTitleY = "y-Welle im GITTER ZEICHNEN, dann zum Beenden eine Taste oder Rechtsklick.",
    .EditorTitleX =
        "x-Welle im GITTER ZEICHNEN. Endet hier automatisch. Sofort: Taste/Rechtsklick.",
    .EditorStatusNoPoint = "Punkt x= ,y= :Maus x=%d,y=%d  ",
    .EditorStatusY = "Punkt x=%d,y=%d: Periode=%.2f: Maus x=%d,y=%d: Neue Per.=%.2f   ",
    .EditorStatusX = "Punkt x=%d,y=%d: Maus x=%d,y=%d ",
    .EditorWavePeriod = "Wellenperiode = %.2f  ",

    .PageLanguageName = "Deutsch",
    .PageLanguageLabel = "Sprache",
    .PageLanguageTitle = "Sprache des Programms: es startet in der gew\x84hlten Sprache neu",
    .PageTitleBackground = "c : Hintergrundfarbe",
    .PageTitleColours = "C : Farbe der bewegten Saiten",
    .PageTitleSettings = "* : Einstellungen (Konsole)",
    .PageTitleModes = "F6 : weitere Modi",
    .PageTitleQuit = "Esc : beenden",
    .PageTitleEnter = "Eingabe (Konsole)",
    .PageTitleErase = "L\x94schen (Konsole)",
    .PageButtonEscape = "Esc",
    .PageButtonEnter = "Eingabe",
    .PageRestart = "Neu starten",
    .PageEndFinished = "Das Programm ist beendet.",
    .PageEndNotStarted = "Das Programm konnte nicht starten.",
    .PageEndStopped = "Das Programm wurde abgebrochen.",
    .PageEndExitCode = "(Exit-Code {code})",
    .PageFileProtocol =
        "Diese Seite muss von einem Webserver kommen (http:// oder https://): von der Festplatte "
        "ge\x94"
        "ffnet (file://), verweigert der Browser das Lesen von korvelande.wasm.",
    .PageScriptMissing = "korvelande.js: nicht geladen",
    .PageButtonSave = "Speichern",
    .PageButtonOpen =
        "\x99"
        "ffnen",
    .PageButtonLink = "Link",
    .PageButtonPicture = "Bild",
    .PageButtonFilm = "Film",
    .PageButtonFilmStop = "Stopp",
    .PageTitleSave = "F7 : die Szene speichern (eine .korvelande-Datei, heruntergeladen)",
    .PageTitleOpen =
        "Eine Szene \x94"
        "ffnen (.korvelande); eine auf die Seite gezogene Datei \x94"
        "ffnet sich auch",
    .PageTitleLink =
        "Ein Link auf diese Seite, der die Szene enth\x84lt, in die Zwischenablage kopiert",
    .PageTitlePicture = "F8 : ein Bild des Bildschirms (PNG, heruntergeladen)",
    .PageTitleFilm =
        "F9 : ein Film der Animation (GIF, heruntergeladen), h\x94"
        "chstens 60 s; F9 noch einmal beendet ihn",
    .PageLinkCopied = "Link in die Zwischenablage kopiert:",
    .PageLinkCopyIt = "Diesen Link kopieren (Strg+C):",
    .PageLinkTooLong =
        "Szene zu gro\xE1 f\x81r einen Link ({size} kB): speichern (Speichern) und die Datei "
        "schicken.",
    .PageLinkBroken = "Der Link enth\x84lt keine lesbare Szene: die Anfangsszene bleibt.",
    .PageLinkUnsupported =
        "Dieser Browser kann keinen komprimierten Link lesen: ihn in einem neueren Browser \x94"
        "ffnen.",
    .PageLinkName = "Link",

    .help = {
        /*   0 */ "Die Lorentz-Formeln, gedeutet in der klassischen Mechanik der Wellen.",
        /*   1 */ "Version 5.4.2g.W. Quadrivel. ",
        /*   2 */
        "L\x84uft unter jedem WINDOWS-System. Klick auf -w: schneller, auf +W: langsamer.",
        /*   3 */ "Das animierte Bild ist aufgerollt: was rechts austritt, tritt links wieder ein.",
        /*   4 */ "Diesen Text rollen: Mausrad oder die Tasten pg-up,pg-down .",
        /*   5 */ "Jedes mit der Maus anklickbare Feld hat seine Entsprechung auf der Tastatur. ",
        /*   6 */ " ",
        /*   7 */ "0,...,9,a,b : Wahl einer Welle, mit der linken Maustaste ",
        /*   8 */ "              die rechte markiert sie mit *, sp\x84ter mit f genutzt.",
        /*   9 */
        "\x1E,\x1F : erh\x94ht, senkt die Geschwindigkeit v. Ebenso dritte Welle (Tasten v,V).",
        /*  10 */ "\x11,\x10 : verschiebt den relativen Ursprung or, rot markiert.",
        /*  11 */ "k : setzt, entfernt eine einzelne Uhr, die auf der roten Einheit or .",
        /*  12 */ "K : entfernt alle Uhren, setzt sonst einen vordefinierten Satz von Uhren .",
        /*  13 */ "h : verbirgt, zeigt die Zeitanzeige der gesetzten Uhren.",
        /*  14 */ "u : verbirgt, zeigt die Einheiten (Positionen) unter den Uhren.",
        /*  15 */ "z : der rote Punkt wird Ursprung der Einheiten.",
        /*  16 */ "g : der (klassische) Beobachter folgt S1 auf der roten Einheit.",
        /*  17 */ "D,d : erh\x94ht, senkt den Zeitschritt dt zwischen zwei Bildern.",
        /*  18 */ "W,w : (\x84ndert dly) erh\x94ht, senkt die Wartezeit zwischen zwei Bildern.",
        /*  19 */ "      dly=0 setzen f\x81r m\x94glichst viele Bilder pro Sekunde.",
        /*  20 */ "+,- : erh\x94ht, senkt die Zahl der dargestellten Halbperioden.",
        /*  21 */ "r,R,m,M : passen die Lage der Wellen auf dem Bildschirm an .",
        /*  22 */ "s,S : verbirgt, zeigt eine der dargestellten Wellen.",
        /*  23 */ "P,p : friert das Bild ein, die Tasten bleiben aktiv. Oft benutzen.",
        /*  24 */ "o : setzt die Zeit t der roten Urspr\x81nge auf 0 und richtet sie aus.",
        /*  25 */
        "i : setzt Zeit, Geschwindigkeiten und Urspr\x81nge zur\x81"
        "ck.",
        /*  26 */ "F1..F5 : Wahl des Grafikmodus. F6 (Tastatur) schaltet auf andere Modi um.",
        /*  27 */ "T : zeigt, verbirgt ein drittes System.",
        /*  28 */ "= : wenn T aktiv ist, macht S2=S1 , f\x81r das Zwillingsparadoxon .",
        /*  29 */
        "/ oder Rechtsklick auf = : S2 kehrt allm\x84hlich zu S1 zur\x81"
        "ck (Zwillinge vereint).",
        /*  30 */ "V,v : \x84ndert die Geschwindigkeit von S2, ebenso mit der Maus.",
        /*  31 */ "<,>,& : zeigt, verbirgt die laufenden Komponenten der stehenden Wellen.",
        /*  32 */ "F : andere Auswahl von Funktionen.",
        /*  33 */ "Esc, ein- oder mehrmals, oder x (mit der Maus) : beenden.",
        /*  34 */ "c,C : nur Tastatur, wechselt die Farben.",
        /*  35 */ " *  : nur Tastatur, \x84ndert ux,c,v1,v2. Eingabe in der Konsole.",
        /*  36 */
        "      Nach '*' die Taste '=' oder 'i' dr\x81"
        "cken, damit '/' (Zwillinge) aktiv wird.",
        /*  37 */ "f : baut eine Welle mit der Maus. p,P (holt) holen die mit '*' markierte Welle.",
        /*  38 */ "Im Modus f sind die erlaubten Felder gelb umrahmt, die Maus bleibt darin.",
        /*  39 */ "Um eine Welle zu bauen, f und dann y anklicken. Ein Gitter erscheint, die Maus",
        /*  40 */
        "wird waagerecht links festgehalten. Die linke Maustaste gedr\x81"
        "ckt halten und",
        /*  41 */ "die Maus senkrecht bewegen (waagerecht bewegt sie sich von selbst).",
        /*  42 */ "So entsteht eine Kurve. F\x81r eine Gerade die linke Taste loslassen;",
        /*  43 */ "die Maus ist dann rechts vom zuletzt gezeichneten Punkt frei.",
        /*  44 */ "Die Maus auf einen anderen Punkt setzen und klicken; eine Strecke wird bis",
        /*  45 */ "zu diesem neuen Punkt gezogen. Mit einem kurzen Klick am Anfang lassen sich",
        /*  46 */ "so Dreieck-, Rechteck- oder Trapezwellen bauen.",
        /*  47 */
        "Zum Beenden des Zeichnens rechts klicken oder eine Taste dr\x81"
        "cken. Dann folgt",
        /*  48 */ "das Bearbeiten. Die Taste s gl\x84ttet die Welle und beseitigt ihr Zittern.",
        /*  49 */ "Achtung: der letzte Punkt wird automatisch gesetzt und ist gleich",
        /*  50 */ "dem ersten. Die Enden werden von s nicht gegl\x84ttet.",
        /*  51 */
        "Die Tasten \x11,\x10 rotieren die Kurve (zyklisch), u.a. um die Enden zu gl\x84tten.",
        /*  52 */ "h, H \x84ndern die H\x94he, d,D \x84ndern die L\x84nge oder Periode.",
        /*  53 */
        "c verwirft alle \x8Enderungen und stellt die urspr\x81ngliche(n) Kurve(n) wieder her.",
        /*  54 */
        "ok beendet diesen Teil. Gibt es nur die y-Welle, kann man im n\x84"
        "chsten gelben",
        /*  55 */ "Rahmen entweder mit e beenden, oder mit x eine x-Welle zeichnen, wie bei y,",
        /*  56 */ "oder mit d y nach x kopieren. Achtung: die x-Kurve hat immer",
        /*  57 */ "dieselbe L\x84nge oder Periode wie die y-Kurve. Sind beide Kurven gezeichnet,",
        /*  58 */ "\x84ndern die Tasten d,D die L\x84ngen beider Kurven.",
        /*  59 */
        "Zur\x81"
        "ck im gelben Rahmen der \x8Enderungen w\x84hlen X, Y",
        /*  60 */ "die Kurve, auf die die Tasten s,\x11,\x10, h, H wirken.",
        /*  61 */
        "Die Taste c (zur\x81"
        "ck) verwirft alle \x8Enderungen an beiden Kurven",
        /*  62 */ "und passt die L\x84nge von x an die von y an.",
        /*  63 */ "Sei f(x) die y-Kurve und g(x) die x-Kurve. Die Taste & neben ok zeigt",
        /*  64 */ "zus\x84tzlich zu x und y die Kurve der Punkte mit Koordinaten (x+g(x),f(x))",
        /*  65 */
        "Zur\x81"
        "ck in der Animation ist die gebaute Welle mit * markiert.",
        /*  66 */ "Sie kann mit f, dann p oder P, wieder geholt und erneut ge\x84ndert werden.",
        /*  67 */ "Um eine beliebige Welle zu holen und zu \x84ndern, * mit einem Rechtsklick",
        /*  68 */ "in ihr Feld setzen, eventuell in ein anderes Feld klicken,",
        /*  69 */ " dann auf f, dann auf p oder P klicken.",
        /*  70 */
        "Die ge\x84nderte Welle, mit * markiert, kommt in das Feld der letzten Animation.",
        /*  71 */
        "Jedes Feld kann zwei Wellen enthalten, die urspr\x81ngliche und eine gebaute oder",
        /*  72 */ "ge\x84nderte. Dann folgt auf die Nummer des Feldes c oder d, c f\x81r",
        /*  73 */
        "berechnet (calcul\x82"
        "e), d f\x81r gezeichnet (dessin\x82"
        "e). Ein Klick in dasselbe",
        /*  74 */ "Feld wechselt zwischen beiden.",
        /*  75 */ " ",
        /*  76 */ "Die Lorentz-Formeln lauten: x'=(x-vt)/b ; t'=(t-(vx)/c^2)/b .",
        /*  77 */ "mit b=sqrt(1-v^2/c^2) ",
        /*  78 */ "Jede Transversalwelle ist gegeben durch: y=f(ct-x)+g(ct+x) ,",
        /*  79 */ "wobei f und g beliebige Funktionen sind.",
        /*  80 */ "y=f(ct'-x')+g(ct'+x') ist ebenfalls eine Welle auf derselben Saite,",
        /*  81 */ "und zwar die Ausgangswelle, auf die Geschwindigkeit v gebracht. (-c<v<c) ",
        /*  82 */ "<< denn: ct'- x'= ((1+v/c)/b)(ct-x) , ct'+ x' =((1-v/c)/b)(ct+x)   >>",
        /*  83 */ "Hier sind die Transversalwellen y=f(ct-x)-f(ct+x) , f periodisch",
        /*  84 */ "mit Periode p. x=k*p/2 (k ganzzahlig) sind ruhende Punkte (Knoten) der Welle.",
        /*  85 */ "In der auf die Geschwindigkeit v gebrachten Welle bewegen sich diese Knoten",
        /*  86 */ "mit der Geschwindigkeit v l\x84ngs der Saite.",
        /*  87 */ "Sei E die Gesamtenergie des ruhenden Systems. Die Gesamtenergie",
        /*  88 */
        "des mit v bewegten Systems ist dann E/b (w=mc^2) wie in der Relativit\x84tstheorie.",
        /*  89 */
        " (Die potentielle Energie der Enden ist ber\x81"
        "cksichtigt.)  ",
        /*  90 */ " ",
        /*  91 */ "Konsequenzen : Zuallererst dieses Programm,",
        /*  92 */
        "               Die Lorentz-Transformationen schlie\xE1"
        "en die anderen nicht aus,",
        /*  93 */ "               Klassische Wellen zeigen teilchenartiges Verhalten,",
        /*  94 */ "               Eine besser definierte Kinematik der Systeme,",
        /*  95 */ "               usw.",
        /*  96 */ " ",
        /*  97 */ " ",
        /*  98 */ " ",
        /*  99 */ " ",
        /* 100 */ " ",
        /* 101 */ " ",
        /* 102 */ " ",
        /* 103 */ " ",
        /* 104 */ " ",
        /* 105 */ " ",
        /* 106 */ " ",
        /* 107 */ " ",
        /* 108 */ " ",
        /* 109 */ " ",
        /* 110 */ " ",
        /* 111 */ "Geschichte :",
        /* 112 */ "  Erste Versionen, geschrieben f\x81r die ersten Personalcomputer,",
        /* 113 */ "  im Textmodus, dann mit monochromer Grafik, nur mit der Tastatur.",
        /* 114 */ "  Versionen 3 : Farben, mit der Maus gebaute Wellen, Uhren.",
        /* 115 */ "  Versionen 4 : drittes System und Zwillingsexperiment.",
        /* 116 */ "  Versionen 5 : schrittweise Anpassung an Fenstersysteme,",
        /* 117 */ "               an den Bildschirm angepasste Grafikmodi, Mausrad.",
        /* 118 */ "  Version 5.4.2g : rollbarer Text, Einstellungen in der Konsole mit '*'.",
        /* 119 */ "Konzept, Programmierung und Texte :",
        /* 120 */ "                                        Ruben Vask.",
    },
};
// Stops the build on the first fault. A member left out of the initializer is null and is caught
// here, as is a help array with fewer than 121 lines, whose tail is null; more than 121 already
// fails as an initializer. FilmLength shows the format check: " (%d Bilder, %.1f s)\n" matches
// "%d%f" because a precision is free. PageLinkTooLong must hold {size} exactly once. Plain texts
// are only tested for being present and not empty, and neither widths nor CP437 bytes are looked
// at. To find the culprit, evaluate FirstTextFault(texts_de): 1 would mean DialogNow.
static_assert(
    TextTableIsSound(texts_de),
    "texts_de: a text is missing, empty or takes other arguments than texts/texts.h lists");
