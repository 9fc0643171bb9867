// The Spanish texts, in the English table's form: every text of the French
// table, as a Spanish physics teacher would write it for a class.
//
// Texts are CP437 bytes (tools/cp437_literal.py writes them from UTF-8);
// the keys keep their letters in every language. Of the accented capitals
// CP437 holds only E acute: the texts are worded so as to need no other.
// An editor caption reads on from its key's letter where Spanish allows it
// (s-uavizado, c-ancela, d-uplica); the others start with a space. Each text
// must fit where it is drawn: the texts test (ctest -R Texts) measures every
// one.
#include "texts/texts.h"

// Fills one TextTable at compile time with the program's Spanish wording: dialogue, messages,
// captions and a numbered help list. Designated initializers must follow the struct's field order,
// so a new text goes where TextTable declares it. Formats keep their conversions in order: in
// SceneCount the count comes first, then the two bounds. DialogYes must stay the letter
// DialogQuestion offers, here s for (s/n). A hex escape takes in every hex digit after it, so
// "gr\xA0" "ficos" is split before the f; joined, it would read \xA0f, too large for a char.
// "m\xA0ximo" needs no split, since x is no hex digit.
constexpr TextTable texts_es = {
    .code = "es",
    .DialogDefaults = "Al inicio: c=5 . Unidad ux en ox 25 pts. dv=0.02 .\n",
    .DialogNow = "Actualmente:",
    .DialogUx =
        "Unidad en ox = %d puntos gr\xA0"
        "ficos\n",
    .DialogC = "Valor de      c= %g\n",
    .DialogV1 = "Velocidad S1 v1= %g\n",
    .DialogV2 = "Velocidad S2 v2= %g\n\n",
    .DialogDv = "Valor de     dv= %g\n",
    .DialogDvMeaning = "dv: aceleraci\xA2n (variaci\xA2n progresiva de las velocidades.)",
    .DialogDvStep =
        "De t a t+dt de S0, Si (i=1;2) aumenta su velocidad en dv respecto a s\xA1 mismo.",
    .DialogDvNotS0 = "(No respecto a S0).\n",
    .DialogResetsTime = "Los cambios distintos de ux ponen t a 0.",
    .DialogQuestion =
        "\xA8"
        "Desea modificarlos? (s/n)",
    .DialogYes = "s",
    .DialogEnterKeeps = "Pulse 'Intro' para dejar un valor sin cambios.",
    .DialogOutOfRange = "Un valor fuera de los l\xA1mites no cambia el anterior.",
    .DialogVelocityReset = "Una velocidad no modificada que supere el nuevo c se pone a cero.\n",
    .DialogPromptUx = "9< Ux <101 Ux=?",
    .DialogPromptC = "0.5<= c <=17    c=?",
    .DialogPromptV1 = "%g<v1<%g  v1=?",
    .DialogPromptV2 = "%g<v2<%g  v2=?",
    .DialogPromptDv = "0< dv <= 0.04    dv=?",

    .PictureSaved = "Imagen guardada: ",
    .PictureNotSaved = "Imagen no guardada: ",
    .FilmStarted =
        "Grabando una pel\xA1"
        "cula (F9 la detiene, 60 s como m\xA0ximo).\n",
    .FilmTimeLimit =
        "Pel\xA1"
        "cula detenida a los 60 s.\n",
    .FilmSizeChanged =
        "Pel\xA1"
        "cula detenida: la ventana ha cambiado de tama\xA4o.\n",
    .FilmSaved =
        "Pel\xA1"
        "cula guardada: ",
    .FilmLength = " (%d im\xA0genes, %.1f s)\n",
    .FilmDropped = "%d im\xA0genes omitidas: el ordenador no daba abasto.\n",
    .FilmNotSaved =
        "Pel\xA1"
        "cula no guardada: ",
    .FilmNotStarted = "No se puede grabar: ",
    .FilmUnavailable =
        "No hay pel\xA1"
        "culas en esta versi\xA2n del programa.\n",
    .FilmNoFrame = "no se grab\xA2 ninguna imagen.\n",
    .CaptureNoMemory = "memoria insuficiente.\n",
    .SceneSaved = "Escena guardada: ",
    .SceneNotSaved = "Escena no guardada: ",
    .SceneOpened = "Escena abierta: ",
    .SceneNotOpened = "Escena no abierta: ",
    .SceneUsage = "uso: korvelande [ARCHIVO.korvelande]",
    .FileNotAvailable = "no disponible en esta versi\xA2n del programa",
    .FileReadOnly = "carpeta de solo lectura",
    .FileDiskFull = "disco lleno",
    .FileQuota = "cuota de disco superada",
    .FileDenied = "permiso denegado",
    .FileMissing = "no existe el archivo o la carpeta",
    .FileNotFolder = "una parte de la ruta no es una carpeta",
    .FileNotAFile = "no es un archivo",
    .FileTooLarge = "archivo demasiado grande (m\xA0s de %d MB)",
    .FileNoHome = "no hay carpeta personal (HOME)",
    .FileNoFreeName = "todos los nombres de esta fecha y hora est\xA0n ocupados",
    .SceneEmpty = "archivo vac\xA1o",
    .SceneTruncated = "archivo incompleto",
    .SceneUnreadable = "texto ilegible en el byte %d",
    .SceneNesting = "demasiados niveles anidados",
    .SceneTooManyValues = "demasiados valores",
    .SceneNotScene = "no es una escena de KORVELANDE",
    .SceneVersion = "escena de la versi\xA2n %d, este programa lee la versi\xA2n %d",
    .SceneMissing = "falta",
    .SceneWantNumber = "se espera un n\xA3mero",
    .SceneWantWhole = "se espera un n\xA3mero entero",
    .SceneWantBool = "se espera true o false",
    .SceneWantText = "se espera un texto",
    .SceneWantList = "se espera una lista [ ]",
    .SceneWantGroup = "se espera un grupo { }",
    .SceneOutOfRange = "fuera de los l\xA1mites",
    .SceneCount = "%d valores, se necesitan de %d a %d",
    .SceneChoice = "no es uno de",
    .SceneSlotTwice = "la casilla %d ya tiene una onda dibujada",
    .ScenePeriodSamples = "no corresponde a las muestras (N / ux)",

    .ExitQuestion = "Salir? (y/n)",
    .ModeKeyboardLine = "Teclado en este modo. F5 pantalla m\xA0x.",
    .DistanceS1 = "S0 S1 dist.p.rojos=",
    .DistanceS2 = "S0 S2 dist.p.rojos=",
    .BoxPause = "pausa",
    .BoxMove = "marcha",

    .EditorDrawX = " onda,trazo 2",
    .EditorDuplicate = "uplica x=y",
    .EditorExit = " fin",
    .EditorDrawY = " onda,trazo 1",
    .EditorSmoothing = "uavizado:",
    .EditorCancel = "ancela srhHdD",
    .EditorRotate = " gira onda",
    .EditorWorked = " elige onda",
    .EditorShowXY = " ver x&y",
    .EditorPickUpY = " toma onda y",
    .EditorPickUpXY = " toma onda x&y",

    .EditorTitleY = "DIBUJE la onda y en la REJILLA. Fin: una tecla o el bot\xA2n derecho.",
    .EditorTitleX =
        "DIBUJE la onda x en la REJILLA. Acaba sola aqu\xA1. Antes: tecla o bot\xA2n der.",
    .EditorStatusNoPoint = "Punto x= ,y= :Rat\xA2n x=%d,y=%d  ",
    .EditorStatusY = "Punto x=%d,y=%d: Periodo=%.2f: Rat\xA2n x=%d,y=%d: Per. sig.=%.2f   ",
    .EditorStatusX = "Punto x=%d,y=%d: Rat\xA2n x=%d,y=%d ",
    .EditorWavePeriod = "Periodo de la onda = %.2f  ",

    .PageLanguageName = "Espa\xA4ol",
    .PageLanguageLabel = "Idioma",
    .PageLanguageTitle = "Idioma del programa: vuelve a empezar en el idioma elegido",
    .PageTitleBackground = "c : color del fondo",
    .PageTitleColours = "C : color de las cuerdas en movimiento",
    .PageTitleSettings = "* : ajustes (consola)",
    .PageTitleModes = "F6 : otros modos",
    .PageTitleQuit = "Esc : salir",
    .PageTitleEnter = "Intro (consola)",
    .PageTitleErase = "Borrar (consola)",
    .PageButtonEscape = "Esc",
    .PageButtonEnter = "Intro",
    .PageRestart = "Reiniciar",
    .PageEndFinished = "El programa ha terminado.",
    .PageEndNotStarted = "El programa no ha podido arrancar.",
    .PageEndStopped = "El programa se ha detenido.",
    .PageEndExitCode =
        "(c\xA2"
        "digo de salida {code})",
    .PageFileProtocol =
        "Esta p\xA0gina necesita un servidor web (http:// o https://): abierta desde el disco "
        "(file://), el navegador se niega a leer korvelande.wasm.\nThis page needs a web server: "
        "opened from the disk (file://), the browser refuses to read korvelande.wasm.",
    .PageScriptMissing = "korvelande.js: no cargado",
    .PageButtonSave = "Guardar",
    .PageButtonOpen = "Abrir",
    .PageButtonLink = "Enlace",
    .PageButtonPicture = "Imagen",
    .PageButtonFilm =
        "Pel\xA1"
        "cula",
    .PageButtonFilmStop = "Detener",
    .PageTitleSave = "F7 : guardar la escena (un archivo .korvelande, descargado)",
    .PageTitleOpen =
        "Abrir una escena (.korvelande); un archivo soltado sobre la p\xA0gina tambi\x82n se abre",
    .PageTitleLink = "Un enlace a esta p\xA0gina que lleva la escena, copiado al portapapeles",
    .PageTitlePicture = "F8 : una imagen de la pantalla (PNG, descargado)",
    .PageTitleFilm =
        "F9 : una pel\xA1"
        "cula de la animaci\xA2n (GIF, descargado), 60 s como m\xA0ximo; F9 otra vez la detiene",
    .PageLinkCopied = "Enlace copiado al portapapeles:",
    .PageLinkCopyIt = "Copiar este enlace (Ctrl+C):",
    .PageLinkTooLong =
        "Escena demasiado grande para un enlace ({size} kB): guardarla (Guardar) y enviar el "
        "archivo.",
    .PageLinkBroken = "El enlace no lleva ninguna escena legible: se mantiene la escena inicial.",
    .PageLinkUnsupported =
        "Este navegador no sabe leer un enlace comprimido: abrirlo en un navegador m\xA0s "
        "reciente.",
    .PageLinkName = "enlace",

    .help = {
        /*   0 */ "Las f\xA2rmulas de Lorentz interpretadas en la mec\xA0nica cl\xA0sica de las "
                  "ondas.",
        /*   1 */ "Version 5.4.2g.W. Quadrivel. ",
        /*   2 */ "Funciona en todo sistema WINDOWS. Pulse -w para acelerar, +W para ralentizar.",
        /*   3 */ "La pantalla animada se enrolla de izquierda a derecha.",
        /*   4 */ "Para desplazar este texto: rueda del rat\xA2n, o las teclas pg-up,pg-down .",
        /*   5 */ "Cada casilla que se pulsa con el rat\xA2n tiene su equivalente en el teclado. ",
        /*   6 */ " ",
        /*   7 */ "0,...,9,a,b : elige una onda, con el bot\xA2n izquierdo ",
        /*   8 */ "              el bot\xA2n derecho la marca con *, que luego usa f .",
        /*   9 */ "\x1E,\x1F : aumenta, disminuye la velocidad v . Tercera onda: teclas v,V.",
        /*  10 */ "\x11,\x10 : desplaza el origen relativo or, marcado en rojo.",
        /*  11 */ "k : pone, quita un solo reloj, el de la unidad roja or .",
        /*  12 */ "K : quita todos los relojes, o pone un conjunto predefinido .",
        /*  13 */ "h : oculta, muestra el tiempo local de los relojes puestos.",
        /*  14 */ "u : oculta, muestra las unidades bajo los relojes.",
        /*  15 */ "z : el punto rojo se toma como origen de las unidades.",
        /*  16 */ "g : el observador (cl\xA0sico) sigue a S1 sobre la unidad roja.",
        /*  17 */ "D,d : aumenta, disminuye el paso de tiempo dt entre dos im\xA0genes.",
        /*  18 */
        "W,w : (cambia dly) aumenta, disminuye el tiempo de espera entre dos im\xA0genes.",
        /*  19 */ "      Ponga dly=0 para el m\xA0ximo de im\xA0genes por segundo.",
        /*  20 */ "+,- : aumenta, disminuye el n\xA3mero de semiperiodos mostrados.",
        /*  21 */ "r,R,m,M : ajustan la posici\xA2n de las ondas en la pantalla .",
        /*  22 */ "s,S : oculta, muestra una de las ondas visualizadas.",
        /*  23 */ "P,p : congela la pantalla, las teclas siguen activas. Conviene usarlo a menudo.",
        /*  24 */ "o : pone a 0 el tiempo t de los or\xA1genes rojos, y los alinea.",
        /*  25 */ "i : reinicia tiempo, velocidades y or\xA1genes.",
        /*  26 */
        "F1..F5 : elige el modo gr\xA0"
        "fico. F6 (teclado) cambia a otros modos.",
        /*  27 */ "T : muestra, oculta un tercer sistema.",
        /*  28 */ "= : con T activo, hace S2=S1 , para la paradoja de los gemelos .",
        /*  29 */ "/ o clic derecho en = : S2 vuelve poco a poco sobre S1 (fin de los gemelos).",
        /*  30 */ "V,v : cambian la velocidad de S2, tambi\x82n con el rat\xA2n.",
        /*  31 */ "<,>,& : muestran, ocultan las componentes viajeras de las ondas estacionarias.",
        /*  32 */ "F : otro juego de funciones.",
        /*  33 */ "Esc, una o varias veces, o x (con el rat\xA2n) : salir.",
        /*  34 */ "c,C : solo teclado, cambian los colores.",
        /*  35 */ " *  : solo teclado, cambia ux,c,v1,v2. Los valores se escriben en la consola.",
        /*  36 */ "      Tras '*', pulse '=' o 'i' para activar la tecla '/' de los gemelos.",
        /*  37 */ "f : construye una onda con el rat\xA2n. Con p, P se toma la onda marcada '*' . ",
        /*  38 */
        "En el modo f, un marco amarillo rodea los botones v\xA0lidos y retiene el rat\xA2n.",
        /*  39 */
        "Para construir una onda, pulse f y luego y. Aparece una rejilla, con el rat\xA2n",
        /*  40 */ "retenido horizontalmente a la izquierda. Mantenga pulsado el bot\xA2n izquierdo",
        /*  41 */ "del rat\xA2n movi\x82ndolo verticalmente (en horizontal avanza solo).",
        /*  42 */
        "As\xA1 se traza una curva. Para una l\xA1nea recta, suelte el bot\xA2n izquierdo;",
        /*  43 */ "el rat\xA2n queda libre a la derecha del \xA3ltimo punto trazado.",
        /*  44 */ "Coloque el rat\xA2n en otro punto y haga clic; se traza un segmento recto",
        /*  45 */ "hasta ese nuevo punto. Con un clic breve al principio, se pueden construir",
        /*  46 */ "as\xA1 ondas triangulares, cuadradas o trapezoidales.",
        /*  47 */ "Para dejar de trazar, haga clic derecho o pulse una tecla. Se pasa entonces a",
        /*  48 */
        "la parte de modificaci\xA2n. El bot\xA2n s suaviza la onda y hace desaparecer sus",
        /*  49 */ "temblores. Atenci\xA2n: el \xA3ltimo punto, puesto autom\xA0ticamente, es igual",
        /*  50 */ "al primero. Los extremos no se suavizan con s.",
        /*  51 */
        "Los botones \x11,\x10 giran la curva, lo que permite adem\xA0s redondear los extremos.",
        /*  52 */ "h, H cambian la altura, d,D cambian la longitud o periodo.",
        /*  53 */ "c anula todos los cambios y recupera la curva o las curvas de origen.",
        /*  54 */
        "ok sale de esta parte. Si solo existe la onda en y, el siguiente marco amarillo ",
        /*  55 */ "permite salir, con e, o trazar una onda en x, con x, como",
        /*  56 */ "para y, o duplicar y en x, con d. Atenci\xA2n: la curva x tiene siempre",
        /*  57 */ "la misma longitud o periodo que la curva y. Con las dos curvas ya trazadas,",
        /*  58 */ "las teclas d,D cambian las longitudes de las dos curvas.",
        /*  59 */ "De vuelta en el marco amarillo de las modificaciones, X, Y permiten elegir",
        /*  60 */
        "la curva sobre la que act\xA3"
        "an las teclas s,\x11,\x10, h, H.",
        /*  61 */ "La tecla c(ancelar) anula todos los cambios hechos en las dos curvas,",
        /*  62 */ "y ajusta la longitud de x a la de y.",
        /*  63 */ "Sea f(x) la curva y, g(x) la curva x. La tecla & junto a ok muestra,",
        /*  64 */ "adem\xA0s de x e y, la curva de los puntos de coordenadas (x+g(x),f(x))",
        /*  65 */ "De vuelta a la animaci\xA2n, la onda construida queda marcada con *",
        /*  66 */ "Puede retomarse con f y luego p o P, y modificarse de nuevo.",
        /*  67 */ "Para tomar y modificar una onda cualquiera, ponga * en su casilla con un",
        /*  68 */ "clic derecho del rat\xA2n, haga clic si quiere en otra casilla,",
        /*  69 */ " y despu\x82s pulse f, y luego p o P.",
        /*  70 */
        "La onda modificada, marcada *, se coloca en la casilla de la \xA3ltima animaci\xA2n.",
        /*  71 */ "Cada casilla puede contener dos ondas, la de origen y una construida o",
        /*  72 */ "modificada. En ese caso el n\xA3mero de la casilla va seguido de c o d, c de",
        /*  73 */ "calculada, d de dibujada. Se pasa de una a otra haciendo clic en la",
        /*  74 */ "misma casilla.",
        /*  75 */ " ",
        /*  76 */ "Las f\xA2rmulas de Lorentz son: x'=(x-vt)/b ; t'=(t-(vx)/c^2)/b .",
        /*  77 */ "con b=sqrt(1-v^2/c^2) ",
        /*  78 */ "Toda onda transversal viene dada por: y=f(ct-x)+g(ct+x) ,",
        /*  79 */ "donde f y g son funciones arbitrarias.",
        /*  80 */ "y=f(ct'-x')+g(ct'+x') sigue siendo una onda en la cuerda considerada,",
        /*  81 */ "es la onda inicial puesta a velocidad v . (-c<v<c) ",
        /*  82 */ "<< pues: ct'- x'= ((1+v/c)/b)(ct-x) , ct'+ x' =((1-v/c)/b)(ct+x)   >>",
        /*  83 */
        "Aqu\xA1, las ondas transversales son y=f(ct-x)-f(ct+x) , f peri\xA2"
        "dica",
        /*  84 */
        "de periodo p. Los puntos x=k*p/2 (k entero) son inm\xA2viles: los nodos de la onda.",
        /*  85 */ "En la onda puesta a velocidad v, esos nodos",
        /*  86 */ "se desplazan a velocidad v a lo largo de la cuerda.",
        /*  87 */
        "Sea E la energ\xA1"
        "a total del sistema en reposo. La energ\xA1"
        "a total",
        /*  88 */ "del sistema a velocidad v es entonces E/b (w=mc^2) como en relatividad.",
        /*  89 */
        " (Se tiene en cuenta la energ\xA1"
        "a potencial de los extremos.)  ",
        /*  90 */ " ",
        /*  91 */ "Consecuencias : Este programa, en primer lugar,",
        /*  92 */ "                Las transformaciones de Lorentz no excluyen las dem\xA0s,",
        /*  93 */ "                Las ondas cl\xA0sicas presentan comportamientos corpusculares,",
        /*  94 */ "                Una cinem\xA0tica de los sistemas mejor definida,",
        /*  95 */ "                etc.",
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
        /* 111 */ "Historia :",
        /* 112 */ "  Primeras versiones escritas para los primeros ordenadores personales,",
        /* 113 */
        "  en modo texto, luego en gr\xA0"
        "ficos monocromos, solo con teclado.",
        /* 114 */ "  Versiones 3 : colores, ondas construidas con el rat\xA2n, relojes.",
        /* 115 */ "  Versiones 4 : tercer sistema y experimento de los gemelos.",
        /* 116 */ "  Versiones 5 : adaptaciones sucesivas a los sistemas de ventanas,",
        /* 117 */
        "                modos gr\xA0"
        "ficos ajustados a la pantalla, rueda del rat\xA2n.",
        /* 118 */ "  Versi\xA2n 5.4.2g : texto desplazable, ajustes en la consola con '*'.",
        /* 119 */ "Dise\xA4o, programaci\xA2n y textos :",
        /* 120 */ "                                        Ruben Vask.",
    },
};
// The table is constexpr, so this runs in the compiler, and an unsound text stops the build
// instead of reaching the screen. It is needed because a field left out of a designated
// initializer is still legal C++. It also explains why blank help lines hold a single space: an
// empty text is refused. Arguments of one type can still trade meaning unnoticed: swapping the two
// versions in SceneVersion leaves "%d ... %d" as before, so the order of the sentence has to be
// checked by eye. Wording and accents are likewise up to the translator.
static_assert(
    TextTableIsSound(texts_es),
    "texts_es: a text is missing, empty or takes other arguments than texts/texts.h lists");
