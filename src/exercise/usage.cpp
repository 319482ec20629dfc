/*
 * Sorts the command line into run, help or error before the program starts its work, and supplies
 * the usage text. One pass from left to right looks each dashed argument up in two tables of Qt
 * option names, which decide whether it is skipped alone or together with the argument after it.
 * Nothing is printed here and the argument list is left unchanged: the caller acts on the returned
 * result.
 */
#include "exercise/usage.h"

#include <array>
#include <string_view>

namespace {

// Qt's own options (QGuiApplication and QApplication), which Qt takes out of
// the arguments when the application object is made; those of the first
// list take the next argument as their value.
constexpr std::array<std::string_view, 26> kOptionsQtAvecValeur = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "qwindowgeometry", "qwindowicon", "qwindowtitle",  "session", "style",
    "stylesheet", "display", "geometry", "title", "name", "visual", "ncols", "cmap",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button"};
// A name here skips only itself, so in "-reverse --help" the help request is still seen; in the
// first list it would swallow "--help" as its value.
constexpr std::array<std::string_view, 6> kOptionsQtSansValeur = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// The match is exact and case-sensitive, on the name without its dashes. The length is passed
// along because a string_view does not promise a terminating null.
template <size_t N> bool Parmi(const std::array<std::string_view, N>& noms, const QString& nom) {
    for (std::string_view n : noms)
        if (nom == QLatin1String(n.data(), qsizetype(n.size())))
            return true;
    return false;
}

} // namespace

AnalyseLigneCommande AnalyserLigneCommande(const QStringList& arguments) {
    AnalyseLigneCommande analyse;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Help wins over an unknown option met earlier: "--foo --help" gives Aide with an
            // empty OptionInconnue.
            return {DemandeLigneCommande::Aide, {}};
        }
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        // One dash or two: Qt reads both.
        const QString nom = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        if (Parmi(kOptionsQtAvecValeur, nom)) {
            // If the option comes last with no value, i merely passes the end and the loop test
            // stops.
            ++i;
            continue;
        }
        if (Parmi(kOptionsQtSansValeur, nom))
            continue;
        // Anything else with one dash, or two dashes and a digit, is the
        // exercise's preset written with "-" as its switch: -3, --5 (read
        // mode, as /-5).
        const bool optionLongue = a.size() > 2 && a.startsWith(QLatin1String("--")) && a[2].isLetter();
        // Only the first unknown option is kept, yet the scan goes on, since a later --help must
        // still win. The size test guards a[2]: a bare "--" is no error.
        if (optionLongue && analyse.Demande == DemandeLigneCommande::Executer) {
            analyse.Demande = DemandeLigneCommande::Erreur;
            analyse.OptionInconnue = a;
        }
    }
    return analyse;
}

QString TexteUsage() {
    return QStringLiteral(
        "Usage : tavodpr [/MODE] [CODE]\n"
        "        tavodpr --help\n"
        "\n"
        "Lire ou placer un point sur une droite numérique graduée, en dix questions.\n"
        "\n"
        "  /1 ... /5     mode placement, graduation 1 à 5\n"
        "  /-1 ... /-5   mode lecture, graduation 1 à 5\n"
        "  /7, /-7       placement ou lecture de fractions\n"
        "  /8, /-8       placement ou lecture, série mélangée\n"
        "  CODE          le code de l'élève (1 à 8 lettres ou chiffres) ou le nom de\n"
        "                son fichier de scores (CODE.sco)\n"
        "  -h, --help    affiche cette aide et quitte\n"
        "\n"
        "Graduations : 1 de 1 en 1, 2 de 10 en 10, 3 de 0,5 en 0,5, 4 en centièmes\n"
        "autour de 1,5, 5 en millièmes autour de 1,75 ; la 6 (origine et pas au\n"
        "choix) se règle dans la fenêtre des paramètres ; 7 l'unité partagée en\n"
        "2, 3, 4, 5, 6, 8 ou 10 ; 8 une graduation tirée parmi 1 à 5 et 7 à chaque\n"
        "question.\n"
        "\n"
        "Sans argument, la fenêtre d'identification demande le code de l'élève ;\n"
        "un code inconnu mène à l'inscription ; puis la fenêtre des paramètres\n"
        "demande le mode et la graduation. Avec le seul argument CODE, son\n"
        "deuxième caractère choisit aussi le mode : « tavodpr E2 » lance le\n"
        "placement en graduation 2 pour l'élève E2. Écrivez plutôt\n"
        "« tavodpr /2 E2 ».\n"
        "\n"
        "Voir tavodpr(6) et l'aide du programme (F1).\n");
}
