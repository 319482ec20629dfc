#pragma once

// The pupil's file the score benchmarks work on, in a folder of their own.

#include "scores/scorefile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

// The line of the i-th theme of the file below.
inline scores::TLigneScore LigneDuTheme(qint64 i) {
    scores::TLigneScore ligne;
    ligne.Theme.Assign("T" + QByteArray::number(i));
    ligne.Programme.Assign("TAVODPR");
    return ligne;
}

// PIERRE's file with `lines` lines (themes T0, T1...), in a new folder
// under where, which becomes the scores folder.
inline std::unique_ptr<QTemporaryDir> Dossier(const QString& where, int lines) {
    auto dir = std::make_unique<QTemporaryDir>(where + "/bench-scores-XXXXXX");
    scores::SetDossierScores(dir->path());
    scores::TFicheEleve fiche;
    fiche.Nom.Assign("DUPONT");
    scores::ScoreInit("PIERRE", fiche);
    for (int i = 0; i < lines; ++i)
        scores::EcrireLigne("PIERRE", LigneDuTheme(i));
    return dir;
}

} // namespace bench
