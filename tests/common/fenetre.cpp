/*
 * Drives the exercise's main window in tests and checks what it shows. One group of helpers
 * prepares the start, writing the settings file and the command line before the window appears;
 * another reads results back, as pixels, as the row of the axis, or as a message box compared
 * field by field with the expected one.
 */
#include "common/fenetre.h"

#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/folders.h"
#include "platform/messagebox.h"

#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace fenetre {

QImage PixelsDeLaFenetre(QWidget& fenetre) {
    QBackingStore* magasin = fenetre.backingStore();
    QPaintDevice* ecran = magasin ? magasin->paintDevice() : nullptr;
    // Only a store that paints into a QImage can be read by the cast below; otherwise the caller
    // gets a null picture.
    if (!ecran || ecran->devType() != QInternal::Image)
        return QImage();
    const QImage& pixels = *static_cast<QImage*>(ecran);
    // Pixel for pixel, whatever scale the picture says it has.
    const QImage brut(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                      pixels.format());
    return brut.convertToFormat(QImage::Format_RGB32);
}

void LigneDeLExercice(TTavoPlan& p) {
    using namespace platform;
    p.resize(438, 53);
    p.SetGrilleCouleur(clGray);
    p.Crayon().SetColor(clBlue);
    p.CrayonAxes().SetColor(clMaroon);
    p.SetAxes(TTavoPlan::AxeX);
    p.SetAxesGradu(TTavoPlan::GraduRien);
    p.SetGrilleStyle(TTavoPlan::GrilleTrame);
    p.SetRepere(TTavoPlan::RepereOrthoCentre);
    p.SetPixelsPourX(20);
    p.SetPixelsPourY(20);
    p.SetFleche(5);
    p.SetPosPointAuto(true);
    p.SetColor(clSilver);
}

using namespace platform;

void Demarrer(TForm1& form, const QString& argument) {
    // A null string means no argument at all, while an empty one that is not null is passed as one
    // empty argument.
    SetParams(argument.isNull() ? QStringList() : QStringList{argument});
    form.show();
    // On failure this returns from the helper only, so the calling test function carries on.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

bool BoiteJuste(const BoxRequest& box) {
    return box.kind == BoxKind::MessageDialog && box.caption == "Information" &&
           box.icon == BoxIcon::Information && box.buttons == BoxButtons::Ok &&
           box.text == "Trés bien";
}

bool BoiteFausse(const BoxRequest& box) {
    return box.kind == BoxKind::MessageDialog && box.caption == "Avertissement" &&
           box.icon == BoxIcon::Warning && box.buttons == BoxButtons::Ok &&
           box.text == "Erreur, passons à la suite ...";
}

// The folders are the test's own: the CMake helper points XDG_CONFIG_HOME
// at a temporary folder.
void EcrireReglages(const QByteArray& contenu) {
    const QString chemin = SettingsFilePath(QStringLiteral("rodazuve.ini"));
    QFile::remove(chemin);
    // Null contents leave the settings file absent; empty contents that are not null make an empty
    // file.
    if (contenu.isNull())
        return;
    QDir().mkpath(ConfigHome());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

int LigneAxe(const TTavoPlan& plan) {
    int16_t colonne, ligne;
    // The row is that of the value (0, 0); the column is required by the call and dropped.
    plan.PixelDeValeur(0, 0, colonne, ligne);
    return ligne;
}

} // namespace fenetre
