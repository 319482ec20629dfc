#include "plane/tavoplan.h"

#include "plane/dessin.h"
#include "plane/tavoplanaccessible.h"

#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/zoom.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

using namespace TavoPlan;
using platform::TColor;

namespace {

const char* const RefusXmin = "La valeur de Xmin doit être inférieure à celle de Xmax";
const char* const RefusXmax = "La valeur de Xmax doit être supérieure à celle de Xmin";
const char* const RefusYmin = "La valeur de Ymin doit être inférieure à celle de Ymax";
const char* const RefusYmax = "La valeur de Ymax doit être supérieure à celle de Ymin";

int16_t Taille16(int v) {
    return int16_t(std::clamp(v, 0, 32767));
}

} // namespace

TTavoPlan::TTavoPlan(QWidget* owner) : QWidget(owner) {
    Crayon_ = std::make_unique<platform::Pen>();
    CrayonAxes_ = std::make_unique<platform::Pen>();
    CrayonAxes_->OnChange = [this] { Invalidate(); };

    GrilleCouleur_ = platform::clGray;
    OpCoord_ = false;
    Axes_ = AxeXY;
    AxesGradu_ = GraduXY;
    GrilleStyle_ = GrillePoint;
    Fleche_ = 3;

    resize(100, 100);

    Geo_.RapportEchelles = 1.0;
    EtiquetteCentree = false;
    PasGradu_ = 1.0;

    Repere_ = RepereOrthoCentre;
    FixerRepereCentre(PixelsParDefaut);

    AjustementEnCours_ = false;
    PosPointAuto_ = true;

    BitmapFond_ = std::make_unique<platform::Canvas>();
    BitmapFond_->SetWidth(Width());
    BitmapFond_->SetHeight(Height());
    ZoneFond_ = TZone{0, 0, Width(), Height()};

    // Painting covers every pixel from the back buffer: Qt need not clear
    // anything beneath it. The old platform reported every mouse move, not
    // only those with a button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    TTavoPlanAccessible::Installer();
}

TTavoPlan::~TTavoPlan() {
    CrayonAxes_.reset();
    Crayon_.reset();
    BitmapFond_.reset();
}

int16_t TTavoPlan::Width() const {
    return Taille16(width());
}

int16_t TTavoPlan::Height() const {
    return Taille16(height());
}

TGeometriePlan& TTavoPlan::Geo() {
    Geo_.Width = Width();
    Geo_.Height = Height();
    return Geo_;
}

// ---- Repaint requests

void TTavoPlan::Invalidate() {
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    ++InvalidateRequests_;
    CleMontree_ = 0;
    update();
}

namespace {

// The columns [first, end) where two pictures of the same size differ.
std::pair<int, int> ColonnesDifferentes(const QImage& a, const QImage& b) {
    int first = a.width(), end = 0;
    const size_t octets = size_t(a.width()) * sizeof(QRgb);
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(p, q, octets) == 0)
            continue;
        int x = 0;
        while (p[x] == q[x])
            ++x;
        int z = a.width();
        while (p[z - 1] == q[z - 1])
            --z;
        first = std::min(first, x);
        end = std::max(end, z);
    }
    return {first, end};
}

} // namespace

bool TTavoPlan::BandePossible(double f) const {
    return CleMontree_ != 0 && isVisible() && EchelleMontree_ == f &&
           std::as_const(*BitmapFond_).Image().cacheKey() == CleMontree_;
}

void TTavoPlan::Rafraichir() {
    Demander(false);
}

void TTavoPlan::RafraichirMarque() {
    Demander(true);
}

void TTavoPlan::Demander(bool marqueSeule) {
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    ++RafraichirRequests_;
    // Asked once for the whole request: the window system works it out
    // anew at each call.
    const double f = EchelleEcran();
    if (!BandePossible(f)) {
        update();
        return;
    }
    // Drawn at once, inside the caller: a mouse move's handler asks for it,
    // and the event loop then only puts the band on the screen. An owner
    // being destroyed gives up its drawing first (SetOnPaint({})), so a
    // focus change then draws without it. A request made while the band is
    // being drawn (the owner's drawing asking again) waits for the loop.
    if (EnDessin_) {
        if (!BandeDemandee_) {
            BandeDemandee_ = true;
            MarqueDemandee_ = marqueSeule;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    BandeDemandee_ = false;
                    const double echelle = EchelleEcran();
                    if (BandePossible(echelle))
                        DessinerBande(echelle, MarqueDemandee_);
                    else
                        update();
                },
                Qt::QueuedConnection);
        } else {
            MarqueDemandee_ = MarqueDemandee_ && marqueSeule;
        }
        return;
    }
    DessinerBande(f, marqueSeule);
}

void TTavoPlan::DessinerBande(double f, bool marqueSeule) {
    EnDessin_ = true;
    const auto fin = qScopeGuard([this] { EnDessin_ = false; });
    QRect connue;
    int first = 0;
    int end = 0;
    int top = 0;
    int bottom = Height();
    if (DessinerBandeConnue(connue, f, marqueSeule)) {
        if (connue.isNull())
            return;
        first = connue.left();
        end = connue.left() + connue.width();
        top = connue.top();
        bottom = connue.top() + connue.height();
    } else {
        // The whole new picture, compared with the shown one.
        const QImage montre = std::as_const(*BitmapFond_).Image().copy();
        DessinerImage(true);
        std::tie(first, end) = ColonnesDifferentes(montre, std::as_const(*BitmapFond_).Image());
        // A text that changed: the columns of its old and new cells, and the
        // pixels its glyphs may have left beside them.
        const auto& textes = BitmapFond_->DeferredTexts();
        if (!(textes == TextesMontres_)) {
            auto etendre = [&](const std::vector<platform::DeferredText>& liste,
                               const std::vector<platform::DeferredText>& autre) {
                for (const platform::DeferredText& t : liste)
                    if (std::find(autre.begin(), autre.end(), t) == autre.end()) {
                        first = std::min(first, t.x - platform::kDeferredTextReach);
                        end = std::max(end, t.x + t.width + platform::kDeferredTextReach);
                    }
            };
            etendre(textes, TextesMontres_);
            etendre(TextesMontres_, textes);
        }
        first = std::max(first, 0);
        end = std::min(end, int(Width()));
    }
    TextesMontres_ = BitmapFond_->DeferredTexts();
    CleMontree_ = std::as_const(*BitmapFond_).Image().cacheKey();
    if (first >= end || top >= bottom)
        return;
    QRect bande(first, top, end - first, bottom - top);
    if (f != 1.0)
        platform::RenderScaledBand(*BitmapFond_, f, Ecran_, bande);
    // On a scaled screen the window system rounds the region to device
    // pixels, which may leave out the device column (or row) where the
    // band's first design column starts, or its last one: one more logical
    // pixel each side, whose device pixels the enlarged copy holds already.
    if (f != 1.0)
        bande = bande.adjusted(-1, -1, 1, 1) & rect();
    Bande_ = Bande_.isNull() ? bande : Bande_.united(bande);
    update(bande);
}

TDessinRepere TTavoPlan::DessinDuRepere() const {
    TDessinRepere d;
    d.Axes = Axes_;
    d.AxesGradu = AxesGradu_;
    d.GrilleStyle = GrilleStyle_;
    d.GrilleCouleur = GrilleCouleur_;
    d.PasGradu = PasGradu_;
    d.Fleche = Fleche_;
    d.CrayonAxes = *CrayonAxes_;
    return d;
}

TTavoPlan::TCleFond TTavoPlan::CleDuFond(double echelle) const {
    TCleFond cle;
    cle.Geo = Geo_;
    cle.Geo.Width = Width();
    cle.Geo.Height = Height();
    cle.Repere = DessinDuRepere();
    cle.Couleur = Color();
    cle.Police = font();
    cle.CouleurTexte = platform::FromQColor(palette().color(QPalette::WindowText));
    cle.Echelle = echelle;
    return cle;
}

bool TTavoPlan::FondInchange(double echelle) const {
    // As CleDuFond would make it, without copying the font and the palette's
    // colours into a key at every move.
    const TCleFond& cle = CleFond_;
    TGeometriePlan g = Geo_;
    g.Width = Width();
    g.Height = Height();
    return cle.Echelle == echelle && cle.Geo == g && cle.Repere == DessinDuRepere() &&
           cle.Police == font() && cle.Couleur == Color() &&
           cle.CouleurTexte == platform::FromQColor(palette().color(QPalette::WindowText));
}

bool TTavoPlan::TracerProprietaire(bool dessiner, std::vector<platform::TracedCall>& fixe,
                                   std::vector<platform::TracedCall>& marque,
                                   std::vector<platform::TracedCall>& cadre) {
    platform::Canvas& c = *BitmapFond_;
    c.BeginTrace(dessiner);
    if (OnPaint_)
        platform::RunGuarded([this] { OnPaint_(this); });
    const bool entiere = c.EndTrace(fixe);
    EtatMarque_ = c.State();
    TextesMarque_ = c.DeferredTexts();
    const bool marqueEntiere = TracerMarque(dessiner, marque);
    return TracerCadre(dessiner, cadre) && marqueEntiere && entiere;
}

bool TTavoPlan::TracerMarque(bool dessiner, std::vector<platform::TracedCall>& marque) {
    platform::Canvas& c = *BitmapFond_;
    c.BeginTrace(dessiner);
    if (OnPaintMarque_)
        platform::RunGuarded([this] { OnPaintMarque_(this); });
    return c.EndTrace(marque);
}

bool TTavoPlan::TracerCadre(bool dessiner, std::vector<platform::TracedCall>& cadre) {
    platform::Canvas& c = *BitmapFond_;
    c.BeginTrace(dessiner);
    CadreTrace_ = hasFocus();
    if (CadreTrace_)
        DessinerFocus();
    return c.EndTrace(cadre);
}

namespace {

// Where the calls that differ between two traces of a drawing may draw
// (the union of their columns [first, end) and rows [top, bottom)): they
// lie between the common first ones and the common last ones, and every
// other pixel is drawn by the same calls over the same background, in the
// same order, as before.
struct TZoneAppels {
    int first = INT_MAX;
    int end = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    void Ajouter(const platform::TracedCall& c) {
        first = std::min(first, c.first);
        end = std::max(end, c.end);
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
    }
};

void ZoneDesAppels(const std::vector<platform::TracedCall>& avant,
                   const std::vector<platform::TracedCall>& apres, TZoneAppels& zone) {
    const size_t commun = std::min(avant.size(), apres.size());
    size_t debut = 0;
    while (debut < commun && avant[debut] == apres[debut])
        ++debut;
    size_t fin = 0;
    while (fin < commun - debut && avant[avant.size() - 1 - fin] == apres[apres.size() - 1 - fin])
        ++fin;
    for (size_t i = debut; i < avant.size() - fin; ++i)
        zone.Ajouter(avant[i]);
    for (size_t i = debut; i < apres.size() - fin; ++i)
        zone.Ajouter(apres[i]);
}

} // namespace

bool TTavoPlan::DessinerBandeConnue(QRect& bande, double f, bool marqueSeule) {
    bande = QRect();
    // The owner's preparation may change anything the background is drawn
    // from; a background drawn otherwise than the kept one may differ
    // anywhere.
    if (OnPerpareRepere_ || Fond_.isNull() || !TraceEntiere_)
        return false;
    if (!FondDuDessin_ || !FondInchange(f))
        return false;
    platform::Canvas& c = *BitmapFond_;
    // The mark alone starts where OnPaint's calls of the shown picture
    // left the canvas, and those calls stand.
    c.SetDeferredTexts(marqueSeule ? TextesMarque_ : TextesFond_);
    c.SetState(marqueSeule ? EtatMarque_ : EtatFond_);
    std::vector<platform::TracedCall> fixe;
    std::vector<platform::TracedCall> marque;
    std::vector<platform::TracedCall> cadre;
    // The focus frame depends on the focus and the size alone, and a new
    // size repaints whole: with the mark alone it is traced again only when
    // the focus came or went.
    const bool cadreNeuf = !marqueSeule || hasFocus() != CadreTrace_;
    bool entiere = marqueSeule ? TracerMarque(false, marque)
                               : TracerProprietaire(false, fixe, marque, cadre);
    if (marqueSeule && cadreNeuf)
        entiere = TracerCadre(false, cadre) && entiere;
    if (!entiere) {
        // The owner reached the picture itself, which a trace cannot
        // follow: the next paintings are whole.
        TraceEntiere_ = false;
        CleMontree_ = 0;
        update();
        return true;
    }
    TZoneAppels zone;
    if (!marqueSeule) {
        ZoneDesAppels(TraceFixe_, fixe, zone);
        TraceFixe_ = std::move(fixe);
    }
    ZoneDesAppels(TraceMarque_, marque, zone);
    TraceMarque_ = std::move(marque);
    if (cadreNeuf) {
        ZoneDesAppels(TraceCadre_, cadre, zone);
        TraceCadre_ = std::move(cadre);
    }
    const int first = std::max(zone.first, 0);
    const int end = std::min(zone.end, int(Width()));
    const int top = std::max(zone.top, 0);
    const int bottom = std::min(zone.bottom, int(Height()));
    if (first >= end || top >= bottom)
        return true;
    // The band's background, then every call that reaches it, drawn within it.
    QImage& image = c.Image();
    uchar* const vers = image.bits();
    const uchar* const depuis = Fond_.constBits();
    const qsizetype pas = image.bytesPerLine();
    const size_t octets = size_t(end - first) * sizeof(QRgb);
    for (int y = top; y < bottom; ++y)
        std::memcpy(vers + y * pas + first * qsizetype(sizeof(QRgb)),
                    depuis + y * pas + first * qsizetype(sizeof(QRgb)), octets);
    c.Replay(TraceFixe_, first, end, top, bottom);
    c.Replay(TraceMarque_, first, end, top, bottom);
    c.Replay(TraceCadre_, first, end, top, bottom);
    ++BandesTracees_;
    bande = QRect(first, top, end - first, bottom - top);
    return true;
}

// ---- Setters

void TTavoPlan::SetGrilleCouleur(TColor value) {
    if (value == GrilleCouleur_)
        return;
    GrilleCouleur_ = value;
    Invalidate();
}

void TTavoPlan::SetCrayon(const platform::Pen& value) {
    Crayon_->Assign(value);
}

void TTavoPlan::SetCrayonAxes(const platform::Pen& value) {
    // The pen's own notification asks for the repaint.
    CrayonAxes_->Assign(value);
}

void TTavoPlan::SetAxes(TOptionAxes value) {
    if (value == Axes_)
        return;
    Axes_ = value;
    Invalidate();
}

void TTavoPlan::SetAxesGradu(TOptionGradu value) {
    if (value == AxesGradu_)
        return;
    AxesGradu_ = value;
    Invalidate();
}

void TTavoPlan::SetGrilleStyle(TOptionGrille value) {
    if (value == GrilleStyle_)
        return;
    GrilleStyle_ = value;
    Invalidate();
}

void TTavoPlan::SetRepere(TOptionRepere value) {
    if (value == Repere_)
        return;
    Repere_ = value;
    RecalculerRepere();
    Invalidate();
}

void TTavoPlan::SetBorne(GeoField borne, GeoField partenaire, bool inferieure, double value,
                         const char* refus) {
    TGeometriePlan& g = Geo();
    if (value == g.*borne)
        return;
    const bool placee = inferieure ? value < g.*partenaire : value > g.*partenaire;
    if (!placee) {
        platform::SystemMessageBox(nullptr, QString::fromUtf8(refus), QStringLiteral("TavoPlan"),
                                   platform::BoxIcon::Information);
        return;
    }
    g.*borne = value;
    // A scale setter moving one edge wants the edge checked and stored, and
    // nothing else.
    if (AjustementEnCours_)
        return;
    RecalculerRepere();
    Invalidate();
}

void TTavoPlan::SetXmin(double value) {
    SetBorne(&TGeometriePlan::Xmin, &TGeometriePlan::Xmax, true, value, RefusXmin);
}

void TTavoPlan::SetXmax(double value) {
    SetBorne(&TGeometriePlan::Xmax, &TGeometriePlan::Xmin, false, value, RefusXmax);
}

void TTavoPlan::SetYmin(double value) {
    SetBorne(&TGeometriePlan::Ymin, &TGeometriePlan::Ymax, true, value, RefusYmin);
}

void TTavoPlan::SetYmax(double value) {
    SetBorne(&TGeometriePlan::Ymax, &TGeometriePlan::Ymin, false, value, RefusYmax);
}

void TTavoPlan::SetPasGradu(double value) {
    if (value == PasGradu_)
        return;
    if (value < 0)
        return;
    if (value == 0) {
        // Bounds closer together than a tenth of the smallest double give
        // an automatic step of 0, which must not come back here for ever.
        const double pas = PasGraduAuto();
        if (pas != 0)
            SetPasGradu(pas);
    } else {
        PasGradu_ = value;
    }
    Invalidate();
}

void TTavoPlan::SetPixelsPourX(double value) {
    SetEchelle(&TGeometriePlan::PixelsPourX, value);
}

void TTavoPlan::SetPixelsPourY(double value) {
    SetEchelle(&TGeometriePlan::PixelsPourY, value);
}

void TTavoPlan::SetEchelle(GeoField echelle, double value) {
    if (value == Geo_.*echelle)
        return;
    if (!(value > 0))
        return;
    Geo_.*echelle = value;
    // The orthonormal kinds rebuild the frame from the x scale, so a y scale
    // given there is replaced at once by PixelsPourX x RapportEchelles.
    switch (Repere_) {
    case RepereQcq:
        AjustementEnCours_ = true;
        if (echelle == &TGeometriePlan::PixelsPourX)
            SetXmax(double(Xmin() + Width() / (long double)value));
        else
            SetYmax(double(Ymin() + Height() / (long double)value));
        AjustementEnCours_ = false;
        break;
    case RepereOrtho:
        FixerRepereOrtho(Xmin(), Ymin(), PixelsPourX());
        break;
    case RepereOrthoCentre:
        FixerRepereCentre(PixelsPourX());
        break;
    }
    Invalidate();
}

void TTavoPlan::SetFleche(int16_t value) {
    if (value == Fleche_)
        return;
    Fleche_ = value;
    Invalidate();
}

TColor TTavoPlan::Color() const {
    return platform::FromQColor(palette().color(QPalette::Window));
}

void TTavoPlan::SetColor(TColor value) {
    if (value == Color())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ToQColor(value));
    setPalette(p);
    Invalidate();
}

// ---- Geometry

void TTavoPlan::FixerBornes(double gauche, double droite, double bas, double haut) {
    Geo().FixerBornes(gauche, droite, bas, haut);
}

void TTavoPlan::FixerRepereOrtho(double x0, double y0, double pixels) {
    Geo().FixerRepereOrtho(x0, y0, pixels);
}

void TTavoPlan::FixerRepereCentre(double pixels) {
    Geo().FixerRepereCentre(pixels);
}

void TTavoPlan::RecalculerRepere() {
    Geo().RecalculerRepere(Repere_);
}

double TTavoPlan::PasGraduAuto() const {
    return Geo_.PasGraduAuto();
}

void TTavoPlan::PixelDeValeur(double x, double y, int16_t& col, int16_t& row) const {
    Geo_.PixelDeValeur(x, y, col, row);
}

void TTavoPlan::ValeurDePixel(int16_t col, int16_t row, double& x, double& y) const {
    Geo_.ValeurDePixel(col, row, x, y);
}

void TTavoPlan::resizeEvent(QResizeEvent*) {
    // Also delivered when the window is first shown, so the back buffer and
    // the frame follow the size a description gave the control.
    BitmapFond_->SetWidth(Width());
    BitmapFond_->SetHeight(Height());
    ZoneFond_ = TZone{0, 0, Width(), Height()};
    CleMontree_ = 0;
    RecalculerRepere();
    Invalidate();
}

// ---- Painting

void TTavoPlan::paintEvent(QPaintEvent* event) {
    // The columns that Rafraichir drew are only put on the screen; any
    // other painting (an exposure, a whole repaint) is done whole.
    const double f = EchelleEcran();
    if (!Bande_.isNull() && CleMontree_ != 0 && Bande_.contains(event->rect()) &&
        EchelleMontree_ == f) {
        // Qt clips the painting to the columns asked for.
        PoserEcran(f, event->rect());
        Bande_ = QRect();
        return;
    }
    Paint();
}

void TTavoPlan::DessinerImage(bool retenirFond) {
    const bool enDessin = EnDessin_;
    EnDessin_ = true;
    const auto fin = qScopeGuard([this, enDessin] { EnDessin_ = enDessin; });
    // On a scaled screen the texts are written at the device's resolution
    // by CopierFond, over the enlarged back buffer.
    platform::Canvas& c = *BitmapFond_;
    const double f = EchelleEcran();
    c.SetTextScale(f);
    PeindreFond();
    // After the background: painting may have set the graduation step.
    const TCleFond dessinee = CleDuFond(f);
    if (retenirFond && !OnPerpareRepere_ && (Fond_.isNull() || !(dessinee == CleFond_))) {
        Fond_ = std::as_const(c).Image().copy();
        TextesFond_ = c.DeferredTexts();
        EtatFond_ = c.State();
        CleFond_ = dessinee;
    }
    FondDuDessin_ = !Fond_.isNull() && dessinee == CleFond_;
    TraceEntiere_ = TracerProprietaire(true, TraceFixe_, TraceMarque_, TraceCadre_);
}

void TTavoPlan::RetenirMontre() {
    CleMontree_ = std::as_const(*BitmapFond_).Image().cacheKey();
    TextesMontres_ = BitmapFond_->DeferredTexts();
    EchelleMontree_ = EchelleEcran();
    Bande_ = QRect();
}

void TTavoPlan::Paint() {
    // The background kept from the whole painting on: the first band after
    // it (the focus frame, at start-up) is then drawn as a known band, with
    // neither a copy of the shown picture nor a comparison with it.
    DessinerImage(true);
    CopierFond();
    RetenirMontre();
}

void TTavoPlan::PeindreFond() {
    platform::Canvas& c = *BitmapFond_;
    c.SetBackgroundMode(platform::BackgroundMode::Transparent);
    c.Font().Assign(Police());
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(platform::BrushStyle::Solid);
    c.FillRect(ZoneFond_.Left, ZoneFond_.Top, ZoneFond_.Right, ZoneFond_.Bottom);
    c.ClearDeferredTexts();
    if (OnPerpareRepere_)
        platform::RunGuarded([this] { OnPerpareRepere_(this); });
    // Everything below is read after the owner's preparation, which may
    // change any of it.
    c.Pen().Assign(*CrayonAxes_);
    c.Brush().SetStyle(platform::BrushStyle::Clear);
    // Stored directly: painting never goes through a setter, so it asks for
    // no repaint of its own.
    if (!(PasGradu_ > 0))
        PasGradu_ = PasGraduAuto();
    DessinerRepere(c, Geo(), DessinDuRepere());
    // The owner's OnPaint gets the control's font in its own colour, the
    // drawing pen and no fill.
    c.Font().Assign(Police());
    c.Pen().Assign(*Crayon_);
    c.Brush().SetStyle(platform::BrushStyle::Clear);
}

platform::Font TTavoPlan::Police() const {
    platform::Font police;
    police.SetFace(font());
    police.SetColor(platform::FromQColor(palette().color(QPalette::WindowText)));
    return police;
}

void TTavoPlan::CopierFond() {
    const double f = EchelleEcran();
    if (f != 1.0)
        platform::RenderScaled(*BitmapFond_, f, Ecran_);
    PoserEcran(f, rect());
}

void TTavoPlan::PoserEcran(double f, const QRect& zone) {
    QPainter painter(this);
    if (f == 1.0) {
        const QRect fond(ZoneFond_.Left, ZoneFond_.Top, ZoneFond_.Right - ZoneFond_.Left,
                         ZoneFond_.Bottom - ZoneFond_.Top);
        // Only the pixels asked for: the painter would cut the rest away
        // pixel row by pixel row.
        BitmapFond_->CopyTo(painter, fond & zone);
        return;
    }
    // Device pixel on device pixel: the enlarged copy given at its own scale
    // would go through the painter's scaling, which walks the whole
    // picture whatever the clip (a band would cost a whole line). Seen at
    // scale 1 under a transform of 1 / f, it is copied as it is, and only
    // where the painting is clipped to.
    // It has no alpha channel: the painter's own mode puts it down as it is.
    const QImage pixels(Ecran_.constBits(), Ecran_.width(), Ecran_.height(), Ecran_.bytesPerLine(),
                        Ecran_.format());
    painter.setWorldTransform(QTransform::fromScale(1 / f, 1 / f));
    painter.drawImage(QPoint(0, 0), pixels);
}

// ---- Point marks

void TTavoPlan::MarquerPoint(double x, double y, const QString& etiquette) {
    int16_t col, row;
    PixelDeValeur(x, y, col, row);
    platform::Canvas& c = *BitmapFond_;
    c.MoveTo(S16(col - Fleche_ + 1), row);
    c.Pen().Assign(*Crayon_);
    c.LineTo(S16(col + Fleche_), row);
    c.MoveTo(col, S16(row - Fleche_ + 1));
    c.LineTo(col, S16(row + Fleche_));
    Etiqueter(col, row, etiquette);
}

void TTavoPlan::EcrireEtiquette(double x, double y, const QString& etiquette) {
    int16_t col, row;
    PixelDeValeur(x, y, col, row);
    BitmapFond_->Pen().Assign(*Crayon_);
    Etiqueter(col, row, etiquette);
}

QRect TTavoPlan::CadreEtiquette(int16_t col, int16_t row, const QString& texte) const {
    const platform::Canvas& c = *BitmapFond_;
    const int16_t h = S16(c.TextHeight(texte));
    const int16_t w = S16(c.TextWidth(texte));
    const int16_t F = Fleche_;
    // Automatic placement puts the label on the side of the cross that faces
    // the nearer edges; the middle column and row count as left and upper.
    const bool haut = !PosPointAuto_ || row <= Height() / 2;
    const int16_t Y = haut ? S16(row - F - h) : S16(row + F);
    int16_t X;
    if (!PosPointAuto_)
        X = S16(col - F - w);
    else if (EtiquetteCentree)
        X = S16(col - w / 2);
    else
        X = col <= Width() / 2 ? S16(col - F - w) : S16(col + F);
    return QRect(X, Y, w, h);
}

QRect TTavoPlan::CadreEtiquette(double x, double y, const QString& etiquette) const {
    int16_t col, row;
    PixelDeValeur(x, y, col, row);
    return CadreEtiquette(col, row, etiquette.left(255));
}

void TTavoPlan::Etiqueter(int16_t col, int16_t row, const QString& etiquette) {
    const QString texte = etiquette.left(255);
    if (texte.isEmpty())
        return;
    platform::Canvas& c = *BitmapFond_;
    c.Font().SetColor(Crayon_->Color());
    const QRect cadre = CadreEtiquette(col, row, texte);
    c.TextOut(S16(cadre.x()), S16(cadre.y()), texte);
}

void TTavoPlan::DessinerFocus() {
    // Two black pixels wide, inside the edge: clear on any background the
    // line is given, and away from the axis and its labels.
    platform::Canvas& c = *BitmapFond_;
    platform::Pen cadre;
    cadre.SetColor(platform::clBlack);
    c.Pen().Assign(cadre);
    const int16_t w = Width();
    const int16_t h = Height();
    for (int16_t i = 0; i < 2; ++i) {
        c.MoveTo(i, i);
        c.LineTo(w - 1 - i, i);
        c.LineTo(w - 1 - i, h - 1 - i);
        c.LineTo(i, h - 1 - i);
        c.LineTo(i, i);
    }
}

std::vector<int16_t> TTavoPlan::ColonnesGrille() const {
    const double pas = PasGradu_ > 0 ? PasGradu_ : PasGraduAuto();
    TGeometriePlan g = Geo_;
    g.Width = Width();
    g.Height = Height();
    return ColonnesDeGrille(g, pas);
}

const TTavoPlan::TLectureEcran& TTavoPlan::LectureEcran() const {
    if (LectureDifferee_) {
        const TLecteurEcran lire = std::move(LectureDifferee_);
        LectureDifferee_ = nullptr;
        // Asked for: whoever asks hears it in the answer, no announcement.
        auto* plan = const_cast<TTavoPlan*>(this);
        plan->LectureEcran_ = lire();
        plan->setAccessibleDescription(LectureEcran_.Description);
    }
    return LectureEcran_;
}

void TTavoPlan::SetLectureEcranDifferee(TLecteurEcran lire) {
    if (lire && QAccessible::isActive()) {
        SetLectureEcran(lire());
        return;
    }
    LectureDifferee_ = std::move(lire);
}

void TTavoPlan::SetLectureEcran(const TLectureEcran& lecture) {
    LectureDifferee_ = nullptr;
    if (lecture == LectureEcran_)
        return;
    const bool valeur = lecture.Valeur != LectureEcran_.Valeur ||
                        lecture.Position != LectureEcran_.Position ||
                        lecture.Reglable != LectureEcran_.Reglable;
    LectureEcran_ = lecture;
    setAccessibleDescription(lecture.Description);
    if (!QAccessible::isActive())
        return;
    // setAccessibleDescription announces the new description; the mark's
    // place is announced as a value, which readers speak as it changes.
    if (valeur && lecture.Reglable) {
        QAccessibleValueChangeEvent changement(this, lecture.Position);
        QAccessible::updateAccessibility(&changement);
    }
}

// ---- Keyboard

void TTavoPlan::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    platform::RunGuarded([&] { emit KeyDown(key, event->modifiers()); });
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TTavoPlan::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Rafraichir();
}

void TTavoPlan::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    Rafraichir();
}

// ---- Mouse

QPoint TTavoPlan::PixelDeSouris(const QPointF& position) const {
    const double f = EchelleEcran();
    if (f == 1.0)
        return position.toPoint();
    // The enlarged back buffer starts at the device pixel nearest to the
    // control's corner; the mouse stands on a whole device pixel.
    const QPointF coin = mapTo(window(), QPointF(0, 0)) * f;
    const auto pixel = [f](double logique, double origine) {
        const int ecran = qRound(logique * f + origine) - qRound(origine);
        return platform::DessinDePixelEcran(ecran, f);
    };
    return QPoint(pixel(position.x(), coin.x()), pixel(position.y(), coin.y()));
}

QPointF TTavoPlan::PositionDePixel(QPoint pixel) const {
    const double f = EchelleEcran();
    if (f == 1.0)
        return QPointF(pixel);
    const QPointF coin = mapTo(window(), QPointF(0, 0)) * f;
    const auto position = [f](int dessin, double origine) {
        const int ecran = int(std::floor((dessin + 0.5) * f));
        return (ecran + qRound(origine) - origine) / f;
    };
    return QPointF(position(pixel.x(), coin.x()), position(pixel.y(), coin.y()));
}

// The owner's handlers run inside these events (and inside painting): an
// error that ends one reaches the default error report here, never the
// event loop.

void TTavoPlan::mousePressEvent(QMouseEvent* event) {
    const QPoint p = PixelDeSouris(event->position());
    if (event->button() == Qt::LeftButton)
        Clicked_ = true;
    platform::RunGuarded([&] {
        emit MouseDown(event->button(), event->modifiers(), int16_t(p.x()), int16_t(p.y()));
    });
}

void TTavoPlan::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = PixelDeSouris(event->position());
    // The second press of a double click is a double click, not the start
    // of a click.
    if (event->button() == Qt::LeftButton)
        platform::RunGuarded([&] { emit DblClick(); });
    platform::RunGuarded([&] {
        emit MouseDown(event->button(), event->modifiers(), int16_t(p.x()), int16_t(p.y()));
    });
}

void TTavoPlan::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = PixelDeSouris(event->position());
    platform::RunGuarded(
        [&] { emit MouseMove(event->modifiers(), int16_t(p.x()), int16_t(p.y())); });
}

void TTavoPlan::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = PixelDeSouris(event->position());
    // A click is a left press and release on the control, released inside it.
    if (event->button() == Qt::LeftButton && Clicked_) {
        Clicked_ = false;
        if (rect().contains(p))
            platform::RunGuarded([&] { emit Click(); });
    }
    platform::RunGuarded(
        [&] { emit MouseUp(event->button(), event->modifiers(), int16_t(p.x()), int16_t(p.y())); });
}
