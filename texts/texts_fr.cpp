// The French texts: the program's own, byte for byte what it has always
// shown. The other languages' tables follow this one's form.
//
// Accented letters and arrow glyphs are CP437 bytes: \x82 e acute, \x8A e grave,
// \x85 a grave, \x88 e circumflex, \x87 c cedilla, \x8C i circumflex,
// \x97 u grave, \x90 E acute; \x1E up, \x1F down, \x10 right and \x11 left
// arrows. A literal is split after an escape that a hex digit follows.
#include "texts/texts.h"

// Builds the French wording as a compile-time constant, one initializer per text, in the order
// TextTable declares them. Page texts mark their values with names in braces, {code} and {size},
// which are to be kept letter for letter; the console formats use printf conversions, matched by
// position. Some editor captions lack their first letter because the key's letter stands before
// them: "xit" follows e, "moothing:" follows s, "ancel srhHdD" follows c. DialogYes is o, to agree
// with the (o/n) of DialogQuestion. In help, position alone numbers a line; the numbers in the
// margin are comments and must be renumbered by hand after an insertion.
constexpr TextTable texts_fr = {
    .code = "fr",

    .DialogDefaults = "Au d\x82part: c=5 . Unit\x82 ux sur ox 25 pts. dv=0.02 .\n",
    .DialogNow = "Actuellement:",
    .DialogUx = "Unit\x82 sur ox = %d points graphiques\n",
    .DialogC = "Valeur  de  c= %g\n",
    .DialogV1 = "Vitesse S1 v1= %g\n",
    .DialogV2 = "Vitesse S2 v2= %g\n\n",
    .DialogDv = "Valeur     dv= %g\n",
    .DialogDvMeaning = "dv: acc\x82l\x82ration (variation progressive de vitesses.)",
    .DialogDvStep =
        "De t \x85 t+dt de S0, Si (i=1;2) augmente sa vitesse de dv par rapport \x85 lui-m\x88me.",
    .DialogDvNotS0 = "(Pas par rapport \x85 S0).\n",
    .DialogResetsTime = "Les modifs autres que ux mettent t \x85 0.",
    .DialogQuestion = "Voulez-vous modifier ? (o/n)",
    .DialogYes = "o",
    .DialogEnterKeeps =
        "Taper 'Entr\x82"
        "e' pour laisser la valeur inchang\x82"
        "e?",
    .DialogOutOfRange =
        "Une donn\x82"
        "e hors limites ne change pas l'ancienne.",
    .DialogVelocityReset =
        "Une vitesse inchang\x82"
        "e qui d\x82passe le nouveau c est ramen\x82"
        "e \x85 z\x82ro.\n",
    .DialogPromptUx = "9< Ux <101 Ux=?",
    .DialogPromptC = "0.5<= c <=17    c=?",
    .DialogPromptV1 = "%g<v1<%g  v1=?",
    .DialogPromptV2 = "%g<v2<%g  v2=?",
    .DialogPromptDv = "0< dv <= 0.04    dv=?",

    .PictureSaved =
        "Image enregistr\x82"
        "e : ",
    .PictureNotSaved =
        "Image non enregistr\x82"
        "e : ",
    .FilmStarted = "Film en cours (F9 l'arr\x88te, 60 s au plus).\n",
    .FilmTimeLimit = "Film arr\x88t\x82 au bout de 60 s.\n",
    .FilmSizeChanged = "Film arr\x88t\x82 : la fen\x88tre a chang\x82 de taille.\n",
    .FilmSaved = "Film enregistr\x82 : ",
    .FilmLength = " (%d images, %.1f s)\n",
    .FilmDropped =
        "%d images laiss\x82"
        "es de c\x93t\x82 : l'ordinateur ne suivait pas.\n",
    .FilmNotSaved = "Film non enregistr\x82 : ",
    .FilmNotStarted = "Film impossible : ",
    .FilmUnavailable = "Pas de film dans cette version du programme.\n",
    .FilmNoFrame = "aucune image.\n",
    .CaptureNoMemory = "m\x82moire insuffisante.\n",

    .SceneSaved =
        "Sc\x8Ane enregistr\x82"
        "e : ",
    .SceneNotSaved =
        "Sc\x8Ane non enregistr\x82"
        "e : ",
    .SceneOpened = "Sc\x8Ane ouverte : ",
    .SceneNotOpened = "Sc\x8Ane non ouverte : ",
    .SceneUsage = "usage : korvelande [FICHIER.korvelande]",
    .FileNotAvailable = "pas disponible dans cette version du programme",
    .FileReadOnly = "dossier en lecture seule",
    .FileDiskFull = "disque plein",
    .FileQuota = "quota du disque d\x82pass\x82",
    .FileDenied = "acc\x8As refus\x82",
    .FileMissing = "fichier ou dossier introuvable",
    .FileNotFolder = "un \x82l\x82ment du chemin n'est pas un dossier",
    .FileNotAFile = "ce n'est pas un fichier",
    .FileTooLarge = "fichier trop grand (plus de %d Mo)",
    .FileNoHome = "dossier personnel introuvable (HOME)",
    .FileNoFreeName = "tous les noms de cette date et heure sont pris",
    .SceneEmpty = "fichier vide",
    .SceneTruncated = "fichier tronqu\x82",
    .SceneUnreadable = "texte illisible \x85 l'octet %d",
    .SceneNesting = "trop d'imbrications",
    .SceneTooManyValues = "trop de valeurs",
    .SceneNotScene = "ce n'est pas une sc\x8Ane KORVELANDE",
    .SceneVersion = "sc\x8Ane de version %d, ce programme lit la version %d",
    .SceneMissing = "manque",
    .SceneWantNumber = "un nombre est attendu",
    .SceneWantWhole = "un nombre entier est attendu",
    .SceneWantBool = "true ou false est attendu",
    .SceneWantText = "un texte est attendu",
    .SceneWantList = "une liste [ ] est attendue",
    .SceneWantGroup = "un groupe { } est attendu",
    .SceneOutOfRange = "hors limites",
    .SceneCount = "%d valeurs, il en faut de %d \x85 %d",
    .SceneChoice = "n'est pas l'un de",
    .SceneSlotTwice =
        "la case %d a d\x82j\x85 une onde dessin\x82"
        "e",
    .ScenePeriodSamples =
        "ne correspond pas aux \x82"
        "chantillons (N / ux)",

    .ExitQuestion = "Exit ? (y/n)",
    .ModeKeyboardLine =
        "Clavier pour ce mode. F5 \x82"
        "cran maxi.",
    .DistanceS1 = "S0 S1 red pts dist.=",
    .DistanceS2 = "S0 S2 red pts dist.=",
    .BoxPause = "pause",
    .BoxMove = "move",

    .EditorDrawX = "wave,draw 2.",
    .EditorDuplicate = "o x=y if y",
    .EditorExit = "xit",
    .EditorDrawY = "wave,draw 1.",
    .EditorSmoothing = "moothing:",
    .EditorCancel = "ancel srhHdD",
    .EditorRotate = "rotate w.",
    .EditorWorked = "worked w.",
    .EditorShowXY = "show x&y w.",
    .EditorPickUpY = "ick-up y w.",
    .EditorPickUpXY = "ick-up x&y w.",

    .EditorTitleY = "DRAW y wave in the GRID, then hit a key, or click right button to end.",
    .EditorTitleX = "DRAW x wave in the GRID. Automatic end here. Quick end: key or right button.",
    .EditorStatusNoPoint = "Point x= ,y= :Mouse x=%d,y=%d  ",
    .EditorStatusY = "Point x=%d,y=%d: Period=%.2f: Mouse x=%d,y=%d: Next Per.=%.2f   ",
    .EditorStatusX = "Point x=%d,y=%d: Mouse x=%d,y=%d ",
    .EditorWavePeriod = "Wave Period = %.2f  ",

    .PageLanguageName =
        "Fran\x87"
        "ais",
    .PageLanguageLabel = "Langue",
    .PageLanguageTitle = "Langue du programme : il recommence dans la langue choisie",
    .PageTitleBackground = "c : couleur du fond",
    .PageTitleColours = "C : couleurs",
    .PageTitleSettings = "* : r\x82glages (console)",
    .PageTitleModes = "F6 : autres modes",
    .PageTitleQuit =
        "\x90"
        "chap : quitter",
    .PageTitleEnter =
        "Entr\x82"
        "e (console)",
    .PageTitleErase = "Effacer (console)",
    .PageButtonEscape =
        "\x90"
        "chap",
    .PageButtonEnter =
        "Entr\x82"
        "e",
    .PageRestart = "Recommencer",
    .PageEndFinished = "Le programme est termin\x82.",
    .PageEndNotStarted = "Le programme n'a pas pu d\x82marrer.",
    .PageEndStopped = "Le programme s'est arr\x88t\x82.",
    .PageEndExitCode = "(code de sortie {code})",
    .PageFileProtocol =
        "Cette page doit \x88tre servie par un serveur web (http:// ou https://) : ouverte "
        "depuis le disque (file://), le navigateur refuse d'y lire korvelande.wasm.\n"
        "This page needs a web server: opened from the disk (file://), the browser refuses to "
        "read korvelande.wasm.",
    .PageScriptMissing = "korvelande.js: not loaded",
    .PageButtonSave = "Enregistrer",
    .PageButtonOpen = "Ouvrir",
    .PageButtonLink = "Lien",
    .PageButtonPicture = "Image",
    .PageButtonFilm = "Film",
    .PageButtonFilmStop = "Arr\x88ter",
    .PageTitleSave =
        "F7 : enregistrer la sc\x8Ane (un fichier .korvelande t\x82l\x82"
        "charg\x82)",
    .PageTitleOpen =
        "Ouvrir une sc\x8Ane (.korvelande) ; un fichier d\x82pos\x82 sur la page s'ouvre aussi",
    .PageTitleLink =
        "Un lien vers cette page qui porte la sc\x8Ane, copi\x82 dans le presse-papiers",
    .PageTitlePicture =
        "F8 : une image de l'\x82"
        "cran (PNG t\x82l\x82"
        "charg\x82)",
    .PageTitleFilm =
        "F9 : un film de l'animation (GIF t\x82l\x82"
        "charg\x82), 60 s au plus ; F9 encore l'arr\x88te",
    .PageLinkCopied = "Lien copi\x82 dans le presse-papiers :",
    .PageLinkCopyIt = "Copier ce lien (Ctrl+C) :",
    .PageLinkTooLong =
        "Sc\x8Ane trop grande pour un lien ({size} Ko) : l'enregistrer (Enregistrer) et envoyer le "
        "fichier.",
    .PageLinkBroken =
        "Le lien ne porte pas de sc\x8Ane lisible : la sc\x8Ane de d\x82part est gard\x82"
        "e.",
    .PageLinkUnsupported =
        "Ce navigateur ne sait pas lire un lien compress\x82 : l'ouvrir dans un navigateur plus "
        "r\x82"
        "cent.",
    .PageLinkName = "lien",

    .help = {
        /*   0 */ "Les formules de Lorentz interpr\x82t\x82"
                  "es en m\x82"
                  "canique classique des ondes.",
        /*   1 */ "Version 5.4.2g.W. Quadrivel. ",
        /*   2 */
        "Tourne sous tout syst\x8Ame WINDOWS. Cliquer -w pour acc\x82l\x82rer, +W pour "
        "ralentir.",
        /*   3 */
        "L'\x82"
        "cran anim\x82 est enroul\x82 de gauche \x85 droite.",
        /*   4 */
        "Pour faire d\x82"
        "filer ce texte: roulette souris, ou touches pg-up,pg-down .",
        /*   5 */ "Chaque case \x85 cliquer avec la souris a son \x82quivalent au clavier. ",
        /*   6 */ " ",
        /*   7 */ "0,...,9,a,b : choix d'une onde, avec le bouton gauche ",
        /*   8 */ "              le bouton droit la marque avec *,utilis\x82 ensuite avec f .",
        /*   9 */
        "\x1E,\x1F : augmente, diminue la vitesse v .Idem troisi\x8Ame onde (touches v,V).",
        /*  10 */
        "\x11,\x10 : d\x82place l'origine relative or, marqu\x82"
        "e en rouge.",
        /*  11 */ "k : pose, enl\x8Ave une seule horloge, celle sur l'unit\x82 rouge or .",
        /*  12 */
        "K : enl\x8Ave toutes les horloges, en pose un ensemble pr\x82"
        "d\x82"
        "fini .",
        /*  13 */
        "h : cache, montre les horloges pos\x82"
        "es.",
        /*  14 */ "u : cache, montre les unit\x82s sous les horloges.",
        /*  15 */ "z : le point rouge est pris comme origine des unit\x82s.",
        /*  16 */ "g : l'observateur (classique) suit S1 sur l'unit\x82 rouge.",
        /*  17 */ "D,d : augmente, diminue l'incr\x82mentation dt du temps entre deux images.",
        /*  18 */
        "W,w : (modifie dly) augmente, diminue le d\x82lai d'attente entre deux images.",
        /*  19 */ "      Faire dly=0 pour un maximum d'images par seconde.",
        /*  20 */
        "+,- : augmente, diminue le nombre de demi-p\x82riodes visualis\x82"
        "es.",
        /*  21 */
        "r,R,m,M : permet d'ajuster la position des ondes sur l'\x82"
        "cran .",
        /*  22 */
        "s,S : cache, affiche une des ondes visualis\x82"
        "es.",
        /*  23 */
        "P,p : g\x8Ale l'\x82"
        "cran, les touches restent actives. A utiliser souvent.",
        /*  24 */ "o : remet le temps t \x85 0 des origines rouges, et les aligne.",
        /*  25 */ "i : r\x82initialise temps vitesses et origines.",
        /*  26 */ "F1..F5 : choix du mode graphique. F6 clavier, bascule sur autres modes.",
        /*  27 */ "T : montre, cache un troisi\x8Ame syst\x8Ame.",
        /*  28 */ "= : quand T est actif, fait S2=S1 , pour l'exp\x82rience des jumeaux .",
        /*  29 */
        "/ ou clic droit sur = : S2 est amen\x82 progressivement sur S1 (fini jumeaux).",
        /*  30 */ "V,v : permet de modifier la vitesse de S2, idem avec la souris.",
        /*  31 */ "<,>,& : montre,cache, les composantes des ondes stationnaires.",
        /*  32 */ "F : autre choix de fonctions.",
        /*  33 */ "Echap, une ou plusieurs fois, ou x (\x85 la souris) : quitter.",
        /*  34 */ "c,C : clavier seulement, permet de changer de couleur.",
        /*  35 */
        " *  : clavier uniquement, change ux,c,v1,v2. Entr\x82"
        "es en console.",
        /*  36 */
        "      Apr\x8As '*', taper '=' ou 'i' pour rendre active la touche '/' pour jumeaux.",
        /*  37 */
        "f : construit une onde \x85 la souris. Pick-up prend l'onde marqu\x82"
        "e '*' . ",
        /*  38 */
        "Dans le mode f, les boutons permis sont entour\x82s de jaune, la souris s'y loge.",
        /*  39 */
        "Pour construire une onde, cliquer f, puis y. Une grille appara\x8Ct avec la souris",
        /*  40 */
        "retenue horizontalement \x85 gauche. Maintenir press\x82 le bouton gauche de la",
        /*  41 */
        "souris en la bougeant verticalement (elle se d\x82place seule en horizontale).",
        /*  42 */ "On trace ainsi une courbe. Pour un ligne droite, relacher le bouton gauche;",
        /*  43 */ "la souris devient libre \x85 droite du dernier point trac\x82.",
        /*  44 */ "Placer la souris sur un autre point et cliquer; un segment droit se trace",
        /*  45 */
        "jusqu'\x85 ce nouveau point. Avec un clic bref au d\x82part, on peut construire",
        /*  46 */
        "de cette fa\x87on, des ondes triangulaires,carr\x82"
        "es ou trap\x82zoidales.",
        /*  47 */
        "Pour quitter le tracage, cliquer droit ou taper une touche. On passe alors dans",
        /*  48 */
        "la partie modification. Le bouton s arrondi l'onde et fait dispara\x8Ctre ses",
        /*  49 */
        "tremblements. Attention: le dernier point, plac\x82 automatiquement, est \x82gal",
        /*  50 */ "au premier. Les extr\x82mit\x82s ne sont pas arrondies avec s.",
        /*  51 */
        "Les boutons \x11,\x10 tournent la courbe, \x87"
        "a permet entre autre, d'arrondir les bouts.",
        /*  52 */ "h, H modifient la hauteur, d,D modifient la longueur ou p\x82riode.",
        /*  53 */ "c anuule toutes les modification en reprenant la ou les courbes d'origines.",
        /*  54 */ "ok quitte cette partie. Si l'onde en y est seule, le cadre jaune suivant ",
        /*  55 */ "permet soit de quitter, avec e, soit de tracer une onde en x, avec x, comme",
        /*  56 */
        "pour y, soit de dupliquer y dans x, avec d. Attention, la courbe x a toujours",
        /*  57 */
        "m\x88me longueur ou p\x82riode que celle en y. Lorsque les deux courbes sont trac\x82"
        "es,",
        /*  58 */ "les touches d,D modifient les longueurs des deux courbes.",
        /*  59 */ "De retour dans le cadre jaune des modifications, X, Y permettent de choisir",
        /*  60 */ "la courbe sur laquelle les touches s,\x11,\x10, h, H agissent.",
        /*  61 */
        "La touche c(ancel) annule toutes les modifications faites sur les deux courbes,",
        /*  62 */ "et ajuste la longueur de x \x85 celle de y.",
        /*  63 */
        "Soit f(x) la courbe y, et g(x) la courbe x. La touche & \x85 cot\x82 de ok montre",
        /*  64 */
        "en plus de x et y, la courbe form\x82"
        "e par les points de coordonn\x82"
        "es (x+g(x),f(x))",
        /*  65 */
        "De retour \x85 l'animation, l'onde construite est marqu\x82"
        "e avec *",
        /*  66 */
        "Elle peut \x88tre reprise avec f puis p ou P et de nouveu \x88tre modifi\x82"
        "e.",
        /*  67 */ "Pour prendre et modifier une onde quelconque, placer * dans sa case avec un",
        /*  68 */
        "clic droit de la souris, cliquer \x82ventuellement dans une autre case, puis",
        /*  69 */ " puis cliquer sur f, puis sur p ou P.",
        /*  70 */
        "L'onde modifi\x82"
        "e marqu\x82"
        "e *, est plac\x82"
        "e dans la case de la derni\x8Are animation.",
        /*  71 */ "Chaque case peut contenir deux ondes, celle d'origine et une construite ou",
        /*  72 */
        "modifi\x82"
        "e. Dans ce cas le num\x82ro de la case est suivi de c ou d, c pour",
        /*  73 */
        "calcul\x82"
        "e, d pour dessin\x82"
        "e. On passe de l'une \x85 l'autre en cliquant dans la",
        /*  74 */ "m\x88me case.",
        /*  75 */ " ",
        /*  76 */ "Les formules de Lorentz sont: x'=(x-vt)/b ; t'=(t-(vx)/c^2)/b .",
        /*  77 */ "avec b=sqrt(1-v^2/c^2) ",
        /*  78 */
        "Toute onde transversale est donn\x82"
        "e par: y=f(ct-x)+g(ct+x) ,",
        /*  79 */ "o\x97 f et g sont des fonctions arbitraires.",
        /*  80 */
        "y=f(ct'-x')+g(ct'+x') est toujours une onde sur la corde consid\x82r\x82"
        "e,",
        /*  81 */ "c'est l'onde de d\x82part mise \x85 vitesse v . (-c<v<c) ",
        /*  82 */ "<< car on a: ct'- x'= ((1+v/c)/b)(ct-x) , ct'+ x' =((1-v/c)/b)(ct+x)   >>",
        /*  83 */ "Ici, les ondes transversales sont y=f(ct-x)-f(ct+x) , f periodique",
        /*  84 */ "de periode p. x=k*p/2 (k entier) sont des points immobiles de l'onde.",
        /*  85 */
        "Dans l'onde mise \x85 vitesse v, les points immobiles pr\x82"
        "c\x82"
        "dents",
        /*  86 */ "se d\x82placent \x85 vitesse v le long de la corde.",
        /*  87 */ "Soit E l'\x82nergie totale du syst\x8Ame au repos. L'\x82nergie totale",
        /*  88 */ "du syst\x8Ame \x85 vitesse v est alors E/b (w=mc^2) comme en relativit\x82.",
        /*  89 */ " (L'\x82nergie potentielle des extr\x8Amit\x82s est prise en compte.)  ",
        /*  90 */ " ",
        /*  91 */ "Consequences : Ce programme en premier,",
        /*  92 */ "               Les transformations de Lorentz n'excluent pas les autres,",
        /*  93 */
        "               Les ondes classiques pr\x82sentent des comportemens corpusculaires,",
        /*  94 */
        "               Une cin\x82matique des syst\x8Ames mieux d\x82"
        "finie,",
        /*  95 */ "               etc.",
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
        /* 111 */ "Historique :",
        /* 112 */
        "  Premi\x8Ares versions \x82"
        "crites pour les premiers ordinateurs personnels,",
        /* 113 */ "  en mode texte, puis en graphisme monochrome, au clavier seulement.",
        /* 114 */ "  Versions 3 : couleurs, ondes construites \x85 la souris, horloges.",
        /* 115 */ "  Versions 4 : troisi\x8Ame syst\x8Ame et exp\x82rience des jumeaux.",
        /* 116 */ "  Versions 5 : adaptations successives aux syst\x8Ames \x85 fen\x88tres,",
        /* 117 */
        "               modes graphiques ajust\x82s \x85 l'\x82"
        "cran, roulette de la souris.",
        /* 118 */ "  Version 5.4.2g : texte d\x82roulant, r\x82glages en console avec '*'.",
        /* 119 */ "Conception, programmation et textes :",
        /* 120 */ "                                        Ruben Vask.",
    },
};
// Checked after the initializer because the table must be complete before a constant expression
// can read it. Commas in help deserve care: neighbouring literals join by themselves, which the
// split texts rely on ("Entr\x82" "e" gives one word), so a comma lost between two help lines
// merges them without a syntax error, moves each later line up by one and leaves the list one text
// short. A changed conversion, such as %d for the %g in DialogC, is refused here too, before a
// call could pass a double where the format expects an int.
static_assert(
    TextTableIsSound(texts_fr),
    "texts_fr: a text is missing, empty or takes other arguments than texts/texts.h lists");
