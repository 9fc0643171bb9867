// The help text: the quoted lines byte for byte in code page 437, the blank
// block, and the closing history lines.
#include "screen/help_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// UTF-8 to CP437 for the characters the help text uses; anything else outside
// ASCII fails the test that meets it.
std::string ToCp437(const std::string& utf8) {
  // Each key is a UTF-8 sequence of two bytes (letters) or three (arrows), each value a single
  // byte. The arrows land below 0x20, where code page 437 has pictures for the control codes. No
  // key is the start of another, so the order of entries does not matter. A new accented letter or
  // symbol in the quoted lines needs an entry here.
  static const struct {
    const char* utf8;
    char cp437;
  } kMap[] = {
      {"é", '\x82'}, {"è", '\x8A'}, {"à", '\x85'}, {"ê", '\x88'}, {"ç", '\x87'}, {"î", '\x8C'},
      {"ù", '\x97'}, {"▲", '\x1E'}, {"▼", '\x1F'}, {"►", '\x10'}, {"◄", '\x11'},
  };
  std::string out;
  // There is no increment here: i moves by one for ASCII and by the length of the matched key
  // otherwise, so each round starts at the first byte of a character.
  for (std::size_t i = 0; i < utf8.size();) {
    // Without the cast a lead byte such as 0xC3 would be negative where char is signed, pass for
    // ASCII and be copied unconverted.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    bool found = false;
    for (const auto& m : kMap) {
      const std::size_t n = std::strlen(m.utf8);
      // Near the end of the string compare sees fewer than n bytes and reports a difference, so a
      // cut-off character is no match. For é, bytes C3 A9, n is 2: out gains 0x82 and i moves on
      // by 2.
      if (utf8.compare(i, n, m.utf8) == 0) {
        out += m.cp437;
        i += n;
        found = true;
        break;
      }
    }
    if (!found) {
      // ADD_FAILURE records the failure without leaving the function, so the return is needed: i
      // has not moved, and another round would meet the same byte forever.
      ADD_FAILURE() << "no CP437 byte for the character at " << i << " of " << utf8;
      return out;
    }
  }
  return out;
}

TEST(HelpText, QuotedLinesInCodePage437) {
  // The position in this list is the line number; the numbers in front are only comments. The size
  // 96 goes with the loop bound below and with the start of the blank block in the next test. With
  // an entry removed and the size kept, the last pointer would be null, and no string can be made
  // from it.
  const char* const quoted[96] = {
      /*  0 */ "Les formules de Lorentz interprétées en mécanique classique des ondes.",
      /*  1 */ "Version 5.4.2g.W. Quadrivel. ",
      /*  2 */ "Tourne sous tout système WINDOWS. Cliquer -w pour accélérer, +W pour ralentir.",
      /*  3 */ "L'écran animé est enroulé de gauche à droite.",
      /*  4 */ "Pour faire défiler ce texte: roulette souris, ou touches pg-up,pg-down .",
      /*  5 */ "Chaque case à cliquer avec la souris a son équivalent au clavier. ",
      /*  6 */ " ",
      /*  7 */ "0,...,9,a,b : choix d'une onde, avec le bouton gauche ",
      /*  8 */ "              le bouton droit la marque avec *,utilisé ensuite avec f .",
      /*  9 */ "▲,▼ : augmente, diminue la vitesse v .Idem troisième onde (touches v,V).",
      /* 10 */ "◄,► : déplace l'origine relative or, marquée en rouge.",
      /* 11 */ "k : pose, enlève une seule horloge, celle sur l'unité rouge or .",
      /* 12 */ "K : enlève toutes les horloges, en pose un ensemble prédéfini .",
      /* 13 */ "h : cache, montre les horloges posées.",
      /* 14 */ "u : cache, montre les unités sous les horloges.",
      /* 15 */ "z : le point rouge est pris comme origine des unités.",
      /* 16 */ "g : l'observateur (classique) suit S1 sur l'unité rouge.",
      /* 17 */ "D,d : augmente, diminue l'incrémentation dt du temps entre deux images.",
      /* 18 */ "W,w : (modifie dly) augmente, diminue le délai d'attente entre deux images.",
      /* 19 */ "      Faire dly=0 pour un maximum d'images par seconde.",
      /* 20 */ "+,- : augmente, diminue le nombre de demi-périodes visualisées.",
      /* 21 */ "r,R,m,M : permet d'ajuster la position des ondes sur l'écran .",
      /* 22 */ "s,S : cache, affiche une des ondes visualisées.",
      /* 23 */ "P,p : gèle l'écran, les touches restent actives. A utiliser souvent.",
      /* 24 */ "o : remet le temps t à 0 des origines rouges, et les aligne.",
      /* 25 */ "i : réinitialise temps vitesses et origines.",
      /* 26 */ "F1..F5 : choix du mode graphique. F6 clavier, bascule sur autres modes.",
      /* 27 */ "T : montre, cache un troisième système.",
      /* 28 */ "= : quand T est actif, fait S2=S1 , pour l'expérience des jumeaux .",
      /* 29 */ "/ ou clic droit sur = : S2 est amené progressivement sur S1 (fini jumeaux).",
      /* 30 */ "V,v : permet de modifier la vitesse de S2, idem avec la souris.",
      /* 31 */ "<,>,& : montre,cache, les composantes des ondes stationnaires.",
      /* 32 */ "F : autre choix de fonctions.",
      /* 33 */ "Echap, une ou plusieurs fois, ou x (à la souris) : quitter.",
      /* 34 */ "c,C : clavier seulement, permet de changer de couleur.",
      /* 35 */ " *  : clavier uniquement, change ux,c,v1,v2. Entrées en console.",
      /* 36 */ "      Après '*', taper '=' ou 'i' pour rendre active la touche '/' pour jumeaux.",
      /* 37 */ "f : construit une onde à la souris. Pick-up prend l'onde marquée '*' . ",
      /* 38 */ "Dans le mode f, les boutons permis sont entourés de jaune, la souris s'y loge.",
      /* 39 */ "Pour construire une onde, cliquer f, puis y. Une grille apparaît avec la souris",
      /* 40 */ "retenue horizontalement à gauche. Maintenir pressé le bouton gauche de la",
      /* 41 */ "souris en la bougeant verticalement (elle se déplace seule en horizontale).",
      /* 42 */ "On trace ainsi une courbe. Pour un ligne droite, relacher le bouton gauche;",
      /* 43 */ "la souris devient libre à droite du dernier point tracé.",
      /* 44 */ "Placer la souris sur un autre point et cliquer; un segment droit se trace",
      /* 45 */ "jusqu'à ce nouveau point. Avec un clic bref au départ, on peut construire",
      /* 46 */ "de cette façon, des ondes triangulaires,carrées ou trapézoidales.",
      /* 47 */ "Pour quitter le tracage, cliquer droit ou taper une touche. On passe alors dans",
      /* 48 */ "la partie modification. Le bouton s arrondi l'onde et fait disparaître ses",
      /* 49 */ "tremblements. Attention: le dernier point, placé automatiquement, est égal",
      /* 50 */ "au premier. Les extrémités ne sont pas arrondies avec s.",
      /* 51 */ "Les boutons ◄,► tournent la courbe, ça permet entre autre, d'arrondir les bouts.",
      /* 52 */ "h, H modifient la hauteur, d,D modifient la longueur ou période.",
      /* 53 */ "c anuule toutes les modification en reprenant la ou les courbes d'origines.",
      /* 54 */ "ok quitte cette partie. Si l'onde en y est seule, le cadre jaune suivant ",
      /* 55 */ "permet soit de quitter, avec e, soit de tracer une onde en x, avec x, comme",
      /* 56 */ "pour y, soit de dupliquer y dans x, avec d. Attention, la courbe x a toujours",
      /* 57 */ "même longueur ou période que celle en y. Lorsque les deux courbes sont tracées,",
      /* 58 */ "les touches d,D modifient les longueurs des deux courbes.",
      /* 59 */ "De retour dans le cadre jaune des modifications, X, Y permettent de choisir",
      /* 60 */ "la courbe sur laquelle les touches s,◄,►, h, H agissent.",
      /* 61 */ "La touche c(ancel) annule toutes les modifications faites sur les deux courbes,",
      /* 62 */ "et ajuste la longueur de x à celle de y.",
      /* 63 */ "Soit f(x) la courbe y, et g(x) la courbe x. La touche & à coté de ok montre",
      /* 64 */ "en plus de x et y, la courbe formée par les points de coordonnées (x+g(x),f(x))",
      /* 65 */ "De retour à l'animation, l'onde construite est marquée avec *",
      /* 66 */ "Elle peut être reprise avec f puis p ou P et de nouveu être modifiée.",
      /* 67 */ "Pour prendre et modifier une onde quelconque, placer * dans sa case avec un",
      /* 68 */ "clic droit de la souris, cliquer éventuellement dans une autre case, puis",
      /* 69 */ " puis cliquer sur f, puis sur p ou P.",
      /* 70 */ "L'onde modifiée marquée *, est placée dans la case de la dernière animation.",
      /* 71 */ "Chaque case peut contenir deux ondes, celle d'origine et une construite ou",
      /* 72 */ "modifiée. Dans ce cas le numéro de la case est suivi de c ou d, c pour",
      /* 73 */ "calculée, d pour dessinée. On passe de l'une à l'autre en cliquant dans la",
      /* 74 */ "même case.",
      /* 75 */ " ",
      /* 76 */ "Les formules de Lorentz sont: x'=(x-vt)/b ; t'=(t-(vx)/c^2)/b .",
      /* 77 */ "avec b=sqrt(1-v^2/c^2) ",
      /* 78 */ "Toute onde transversale est donnée par: y=f(ct-x)+g(ct+x) ,",
      /* 79 */ "où f et g sont des fonctions arbitraires.",
      /* 80 */ "y=f(ct'-x')+g(ct'+x') est toujours une onde sur la corde considérée,",
      /* 81 */ "c'est l'onde de départ mise à vitesse v . (-c<v<c) ",
      /* 82 */ "<< car on a: ct'- x'= ((1+v/c)/b)(ct-x) , ct'+ x' =((1-v/c)/b)(ct+x)   >>",
      /* 83 */ "Ici, les ondes transversales sont y=f(ct-x)-f(ct+x) , f periodique",
      /* 84 */ "de periode p. x=k*p/2 (k entier) sont des points immobiles de l'onde.",
      /* 85 */ "Dans l'onde mise à vitesse v, les points immobiles précédents",
      /* 86 */ "se déplacent à vitesse v le long de la corde.",
      /* 87 */ "Soit E l'énergie totale du système au repos. L'énergie totale",
      /* 88 */ "du système à vitesse v est alors E/b (w=mc^2) comme en relativité.",
      /* 89 */ " (L'énergie potentielle des extrèmités est prise en compte.)  ",
      /* 90 */ " ",
      /* 91 */ "Consequences : Ce programme en premier,",
      /* 92 */ "               Les transformations de Lorentz n'excluent pas les autres,",
      /* 93 */ "               Les ondes classiques présentent des comportemens corpusculaires,",
      /* 94 */ "               Une cinématique des systèmes mieux définie,",
      /* 95 */ "               etc.",
  };
  for (int i = 0; i < 96; ++i) {
    // Spacing and spelling count to the byte, trailing blanks included, so a change to the help
    // text has to be made here too. EXPECT carries on after a mismatch, so one run lists each line
    // that differs.
    EXPECT_EQ(std::string(helpLines[i]), ToCp437(quoted[i])) << "line " << i;
  }
}

// Goes on where the quoted lines stop: 96 to 110 are 15 blank lines, 111 to 120 the history. The
// history is not quoted but held to rules on length, bytes and names, so its wording can change
// within them.
TEST(HelpText, BlankBlockThenTenLinesOfHistory) {
  for (int i = 96; i <= 110; ++i) EXPECT_STREQ(helpLines[i], " ") << "line " << i;

  std::string history;
  for (int i = 111; i <= 120; ++i) {
    const std::size_t n = std::strlen(helpLines[i]);
    EXPECT_GT(n, 0u) << "line " << i;
    EXPECT_LE(n, 79u) << "line " << i;
    for (std::size_t k = 0; k < n; ++k) {
      // The cast matters for accented letters: 0x82 as a signed char would be -126 and fail. The
      // arrow bytes, accepted in the quoted lines, lie below 0x20 and fail here.
      EXPECT_GE(static_cast<unsigned char>(helpLines[i][k]), 0x20) << "control byte, line " << i;
    }
    for (std::size_t k = 0; k < n; ++k) {
      // tolower is defined only for unsigned char values and EOF, hence the inner cast. Lower case
      // lets the searches below ignore capitals.
      history += static_cast<char>(std::tolower(static_cast<unsigned char>(helpLines[i][k])));
    }
    // Keeps the end of one line from joining the start of the next, so a name is found only when
    // it stands whole on one line. The credit, too, would be missed if broken over two lines.
    history += '\n';
  }
  EXPECT_NE(history.find("ruben vask"), std::string::npos) << "the author is credited";
  for (const char* name : {"windows", "grx"}) {
    EXPECT_EQ(history.find(name), std::string::npos) << name << " named in the history";
  }
}

}  // namespace
