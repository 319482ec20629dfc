#pragma once

// TTavoPlan: a window onto the coordinate plane between Xmin..Xmax (left to
// right) and Ymin..Ymax (bottom to top), drawn through a back buffer with its
// grid, axes, arrows and graduations. With one axis and a flat shape it is the
// exercise's graduated number line.
//
// A form description (a Qt Designer .ui with stdset="0" properties) creates
// the control, applies its geometry, then the properties below in the order
// they are declared; each goes through its setter, so every bound is checked
// against its partner as it stands at that moment.
//
// Mouse events reach the owner through the signals Click, DblClick,
// MouseDown, MouseMove and MouseUp (coordinates in pixels of the control);
// the two drawing events are the callbacks OnPaint and OnPerpareRepere.

#include "plane/dessin.h"
#include "plane/geometrie.h"
#include "plane/options.h"
#include "platform/canvas.h"
#include "platform/color.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The back buffer's full rectangle, right and bottom excluded.
struct TZone {
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Right = 0;
    int16_t Bottom = 0;
};

class TTavoPlan : public QWidget {
    Q_OBJECT
    // The published order: descriptions apply the properties in this order.
    Q_PROPERTY(QColor GrilleCouleur READ GrilleCouleurQt WRITE SetGrilleCouleurQt)
    // The colour of each owned pen, as a description stores it (Crayon.Color).
    Q_PROPERTY(QColor CrayonColor READ CrayonColor WRITE SetCrayonColor)
    Q_PROPERTY(QColor CrayonAxesColor READ CrayonAxesColor WRITE SetCrayonAxesColor)
    Q_PROPERTY(TavoPlan::TOptionAxes Axes READ Axes WRITE SetAxes)
    Q_PROPERTY(TavoPlan::TOptionGradu AxesGradu READ AxesGradu WRITE SetAxesGradu)
    Q_PROPERTY(TavoPlan::TOptionGrille GrilleStyle READ GrilleStyle WRITE SetGrilleStyle)
    Q_PROPERTY(TavoPlan::TOptionRepere Repere READ Repere WRITE SetRepere)
    Q_PROPERTY(bool OpCoord READ OpCoord WRITE SetOpCoord)
    Q_PROPERTY(double Xmin READ Xmin WRITE SetXmin)
    Q_PROPERTY(double Xmax READ Xmax WRITE SetXmax)
    Q_PROPERTY(double Ymin READ Ymin WRITE SetYmin)
    Q_PROPERTY(double Ymax READ Ymax WRITE SetYmax)
    Q_PROPERTY(double PasGradu READ PasGradu WRITE SetPasGradu)
    Q_PROPERTY(double PixelsPourX READ PixelsPourX WRITE SetPixelsPourX)
    Q_PROPERTY(double PixelsPourY READ PixelsPourY WRITE SetPixelsPourY)
    Q_PROPERTY(int Fleche READ FlecheInt WRITE SetFlecheInt)
    Q_PROPERTY(bool PosPointAuto READ PosPointAuto WRITE SetPosPointAuto)
    // Inherited: the background colour (the font is QWidget's own "font").
    Q_PROPERTY(QColor Color READ ColorQt WRITE SetColorQt)

public:
    using TOptionAxes = TavoPlan::TOptionAxes;
    using TOptionGradu = TavoPlan::TOptionGradu;
    using TOptionGrille = TavoPlan::TOptionGrille;
    using TOptionRepere = TavoPlan::TOptionRepere;
    using enum TavoPlan::TOptionAxes;
    using enum TavoPlan::TOptionGradu;
    using enum TavoPlan::TOptionGrille;
    using enum TavoPlan::TOptionRepere;

    // The drawing events receive the control as their sender.
    using TNotifyEvent = std::function<void(TTavoPlan*)>;

    explicit TTavoPlan(QWidget* owner = nullptr);
    ~TTavoPlan() override;

    // Width and Height are 16-bit, as the plane's pixel arithmetic is.
    int16_t Width() const;
    int16_t Height() const;

    platform::TColor GrilleCouleur() const { return GrilleCouleur_; }
    void SetGrilleCouleur(platform::TColor value);

    // The owned pens. Changing the axes pen, through SetCrayonAxes or on the
    // pen itself, repaints; the drawing pen shows its change at the next
    // painting. A pen handed to a setter stays the caller's.
    platform::Pen& Crayon() { return *Crayon_; }
    const platform::Pen& Crayon() const { return *Crayon_; }
    void SetCrayon(const platform::Pen& value);
    platform::Pen& CrayonAxes() { return *CrayonAxes_; }
    const platform::Pen& CrayonAxes() const { return *CrayonAxes_; }
    void SetCrayonAxes(const platform::Pen& value);

    TOptionAxes Axes() const { return Axes_; }
    void SetAxes(TOptionAxes value);
    TOptionGradu AxesGradu() const { return AxesGradu_; }
    void SetAxesGradu(TOptionGradu value);
    TOptionGrille GrilleStyle() const { return GrilleStyle_; }
    void SetGrilleStyle(TOptionGrille value);
    TOptionRepere Repere() const { return Repere_; }
    void SetRepere(TOptionRepere value);

    // Stored with descriptions; nothing reads it.
    bool OpCoord() const { return OpCoord_; }
    void SetOpCoord(bool value) { OpCoord_ = value; }

    double Xmin() const { return Geo_.Xmin; }
    void SetXmin(double value);
    double Xmax() const { return Geo_.Xmax; }
    void SetXmax(double value);
    double Ymin() const { return Geo_.Ymin; }
    void SetYmin(double value);
    double Ymax() const { return Geo_.Ymax; }
    void SetYmax(double value);

    double PasGradu() const { return PasGradu_; }
    void SetPasGradu(double value);
    double PixelsPourX() const { return Geo_.PixelsPourX; }
    void SetPixelsPourX(double value);
    double PixelsPourY() const { return Geo_.PixelsPourY; }
    void SetPixelsPourY(double value);

    int16_t Fleche() const { return Fleche_; }
    void SetFleche(int16_t value);

    bool PosPointAuto() const { return PosPointAuto_; }
    void SetPosPointAuto(bool value) { PosPointAuto_ = value; }

    // Point labels centred on their point (the exercise sets and clears it).
    bool EtiquetteCentree = false;

    double RapportEchelles() const { return Geo_.RapportEchelles; }
    bool AjustementEnCours() const { return AjustementEnCours_; }

    // The background colour; setting it gives the control its own colour.
    platform::TColor Color() const;
    void SetColor(platform::TColor value);

    const TNotifyEvent& OnPaint() const { return OnPaint_; }
    void SetOnPaint(TNotifyEvent handler) { OnPaint_ = std::move(handler); }
    const TNotifyEvent& OnPerpareRepere() const { return OnPerpareRepere_; }
    void SetOnPerpareRepere(TNotifyEvent handler) { OnPerpareRepere_ = std::move(handler); }
    // The mark the user moves (with the mouse or the keys), drawn by its
    // owner after OnPaint, from the canvas as OnPaint leaves it; see
    // RafraichirMarque.
    const TNotifyEvent& OnPaintMarque() const { return OnPaintMarque_; }
    void SetOnPaintMarque(TNotifyEvent handler) { OnPaintMarque_ = std::move(handler); }

    // The back buffer and its full rectangle.
    platform::Canvas& BitmapFond() { return *BitmapFond_; }
    const platform::Canvas& BitmapFond() const { return *BitmapFond_; }
    TZone ZoneFond() const { return ZoneFond_; }

    void FixerBornes(double gauche, double droite, double bas, double haut);
    void FixerRepereOrtho(double x0, double y0, double pixels);
    void FixerRepereCentre(double pixels);
    void RecalculerRepere();
    double PasGraduAuto() const;
    void PixelDeValeur(double x, double y, int16_t& col, int16_t& row) const;
    void ValeurDePixel(int16_t col, int16_t row, double& x, double& y) const;
    static int16_t BornerPixel(double v) { return TavoPlan::BornerPixel(v); }

    // Repaint requests: Invalidate erases the background first, Rafraichir
    // does not (painting covers every pixel, so the owner's marks can move
    // without flicker). Both do nothing while the control has no window.
    void Invalidate();
    void Rafraichir();
    // The same where only the mark moved. The owner's side of it: nothing
    // OnPaint draws depends on the mark's place, and nothing it draws has
    // changed since the last repaint request or painting; only what
    // OnPaintMarque draws may have. OnPaint is then neither called nor
    // traced: its calls of the last painting stand, and only the mark's
    // drawing is traced and its columns drawn. Anything else that changes
    // what OnPaint draws (a new question, another setting) asks through
    // Rafraichir or Invalidate.
    void RafraichirMarque();
    // How many of each request reached the window system (RafraichirMarque
    // counted with Rafraichir), for tests.
    int InvalidateRequests() const { return InvalidateRequests_; }
    int RafraichirRequests() const { return RafraichirRequests_; }
    // How many repaint requests drew only the columns that a trace of the
    // owner's drawing found changed, without drawing the rest, for tests.
    int BandesTracees() const { return BandesTracees_; }

    // Redraws the whole back buffer: background, grid, axes, graduations.
    // Painting calls it; it needs no window, so a picture of the plane can
    // be drawn without one.
    void PeindreFond();

    // The design pixel under a mouse position given in the control's own
    // (logical) coordinates. On a screen that scales the control by f, each
    // design pixel covers the device pixels whose centres fall inside it,
    // as painting shows it; every mouse event of the control goes through
    // here, so what is judged is the pixel the pupil sees under the mouse.
    QPoint PixelDeSouris(const QPointF& position) const;
    // The other way: where, in the control's coordinates, the mouse stands
    // on the device pixel at the middle of a design pixel's block.
    QPointF PositionDePixel(QPoint pixel) const;
    // The device pixels per design pixel on the control's screen: the
    // design zoom times the desktop's own scaling.
    double EchelleEcran() const { return devicePixelRatioF(); }

    // Point marks for the owner's OnPaint: a cross of 2 x Fleche - 1 pixels
    // each way, and its label.
    void MarquerPoint(double x, double y, const QString& etiquette);
    void EcrireEtiquette(double x, double y, const QString& etiquette);
    // Where EcrireEtiquette would write the label at (x, y) in the back
    // buffer's font and the current placement settings: its cell, so that
    // the owner can keep its marks clear of each other.
    QRect CadreEtiquette(double x, double y, const QString& etiquette) const;

    // The columns of the vertical grid lines within the control, left to
    // right, with the graduation step painting uses.
    std::vector<int16_t> ColonnesGrille() const;

    // What a screen reader learns of the plane, given by its owner, who
    // knows what the plane shows: the description, and for a plane whose
    // mark the user moves, the mark's place as a text and as a number with
    // its range. A change is announced to assistive technologies.
    struct TLectureEcran {
        QString Description;
        QString Valeur;
        bool Reglable = false;
        double Position = 0;
        double Minimum = 0;
        double Maximum = 0;
        bool operator==(const TLectureEcran&) const = default;
    };
    const TLectureEcran& LectureEcran() const;
    void SetLectureEcran(const TLectureEcran& lecture);
    // The same given as the way to work it out, for a reading that changes
    // at every mouse move. While no assistive technology listens nobody
    // hears the change: the reading is worked out only when one is asked
    // for (LectureEcran, the plane's accessible interface), as it stands
    // then. With one listening it is given and announced at once. A reading
    // given afterwards replaces it; an empty function drops it.
    using TLecteurEcran = std::function<TLectureEcran()>;
    void SetLectureEcranDifferee(TLecteurEcran lire);

signals:
    // Click: a left press on the control, then its release inside it; it
    // comes just before that release's MouseUp. The second press of a
    // double click gives DblClick instead. Moves are reported with or
    // without a button held; x and y are pixels of the control.
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int16_t x, int16_t y);
    void MouseMove(Qt::KeyboardModifiers shift, int16_t x, int16_t y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int16_t x, int16_t y);
    // A key pressed while the control has the focus; a handler that uses it
    // sets key to 0, any other key goes on to the control's parents.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    // Every repaint: PeindreFond, then the owner's OnPaint, then CopierFond,
    // which puts the finished back buffer on the screen in one block (only
    // possible from within a paint event).
    void Paint();
    void CopierFond();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Property adapters for form descriptions.
    QColor GrilleCouleurQt() const { return platform::ToQColor(GrilleCouleur_); }
    void SetGrilleCouleurQt(const QColor& c) { SetGrilleCouleur(platform::FromQColor(c)); }
    QColor CrayonColor() const { return platform::ToQColor(Crayon_->Color()); }
    void SetCrayonColor(const QColor& c) { Crayon_->SetColor(platform::FromQColor(c)); }
    QColor CrayonAxesColor() const { return platform::ToQColor(CrayonAxes_->Color()); }
    void SetCrayonAxesColor(const QColor& c) { CrayonAxes_->SetColor(platform::FromQColor(c)); }
    int FlecheInt() const { return Fleche_; }
    void SetFlecheInt(int value) { SetFleche(int16_t(value)); }
    QColor ColorQt() const { return platform::ToQColor(Color()); }
    void SetColorQt(const QColor& c) { SetColor(platform::FromQColor(c)); }

    // The geometry with the control's current size: the size can change
    // while the control has no window, and the frame must follow it then too.
    TavoPlan::TGeometriePlan& Geo();

    using GeoField = double TavoPlan::TGeometriePlan::*;
    void SetBorne(GeoField borne, GeoField partenaire, bool inferieure, double value,
                  const char* refus);
    // The two scale setters: in the free frame the far edge of the scale's
    // own axis moves, in the orthonormal ones the frame is rebuilt.
    void SetEchelle(GeoField echelle, double value);
    // The control's font with its colour, as the back buffer gets it.
    platform::Font Police() const;
    void Etiqueter(int16_t col, int16_t row, const QString& etiquette);
    QRect CadreEtiquette(int16_t col, int16_t row, const QString& texte) const;
    // The frame that shows the keyboard focus, inside the control's edge.
    void DessinerFocus();

    // Declared in the order of the old control's fields; the pens and the
    // back buffer are created by the constructor and freed by the destructor
    // in their own orders.
    platform::TColor GrilleCouleur_;
    TOptionGrille GrilleStyle_;
    std::unique_ptr<platform::Pen> Crayon_;
    std::unique_ptr<platform::Pen> CrayonAxes_;
    TOptionAxes Axes_;
    TOptionGradu AxesGradu_;
    TOptionRepere Repere_;
    bool OpCoord_;
    int16_t Fleche_;
    double PasGradu_;
    // Xmin, Xmax, Ymin, Ymax, RapportEchelles, PixelsPourX, PixelsPourY.
    TavoPlan::TGeometriePlan Geo_;
    bool AjustementEnCours_;
    TNotifyEvent OnPaint_;
    TNotifyEvent OnPerpareRepere_;
    TNotifyEvent OnPaintMarque_;
    bool PosPointAuto_;
    std::unique_ptr<platform::Canvas> BitmapFond_;
    TZone ZoneFond_;
    // The back buffer enlarged for a scaled screen, kept between paintings.
    QImage Ecran_;
    // What the screen shows: the back buffer as the last painting left it
    // (known by its picture's key, which any drawing on it changes), its
    // texts, and the scale they were shown at. A repaint request draws the
    // new picture's changed columns at once, and only those are put on the
    // screen (a mouse move changes A's few columns). CleMontree_ is 0 until
    // the first painting and after anything that asks for a whole one.
    qint64 CleMontree_ = 0;
    std::vector<platform::DeferredText> TextesMontres_;
    double EchelleMontree_ = 0;
    // Everything the background is drawn from: the same key, the same
    // background, pixel for pixel.
    struct TCleFond {
        TavoPlan::TGeometriePlan Geo;
        TavoPlan::TDessinRepere Repere;
        platform::TColor Couleur = 0;
        QFont Police;
        platform::TColor CouleurTexte = 0;
        double Echelle = 0;
        bool operator==(const TCleFond&) const = default;
    };
    TCleFond CleDuFond(double echelle) const;
    // Whether CleDuFond(echelle) would be CleFond_.
    bool FondInchange(double echelle) const;
    // What the grid, the axes and the graduations are drawn with.
    TavoPlan::TDessinRepere DessinDuRepere() const;
    // The background alone, as a move's band is drawn over it: its pixels,
    // its texts and the drawing state it leaves to the owner, kept from a
    // painting with the key CleFond_ (Fond_ is null when none is kept). The
    // owner's drawing of the picture on the screen is traced below.
    QImage Fond_;
    std::vector<platform::DeferredText> TextesFond_;
    platform::CanvasState EtatFond_;
    TCleFond CleFond_;
    // Whether the picture shown was drawn over the kept background (its
    // background's key was CleFond_).
    bool FondDuDessin_ = false;
    // The owner's drawing of the picture on the screen, traced in parts:
    // OnPaint's calls, then the mark's, with the canvas's state and texts
    // between the two, where the mark's drawing starts from; then the focus
    // frame's, and whether it was drawn.
    std::vector<platform::TracedCall> TraceFixe_;
    std::vector<platform::TracedCall> TraceMarque_;
    std::vector<platform::TracedCall> TraceCadre_;
    bool CadreTrace_ = false;
    platform::CanvasState EtatMarque_;
    std::vector<platform::DeferredText> TextesMarque_;
    bool TraceEntiere_ = false;
    // The design columns drawn after Rafraichir and not yet on the screen.
    QRect Bande_;
    bool BandeDemandee_ = false;
    // Whether every request waiting in BandeDemandee_ was for the mark only.
    bool MarqueDemandee_ = false;
    // While the picture is being drawn: the owner's drawing may ask for
    // another repaint.
    bool EnDessin_ = false;
    // Whether the screen shows a whole picture of the control as it is
    // now, so that only the columns that change need painting.
    bool BandePossible(double f) const;
    // Rafraichir and RafraichirMarque (marqueSeule).
    void Demander(bool marqueSeule);
    // What they do: the new picture's columns that differ from the shown
    // one drawn, and asked of the event loop to be put on the screen.
    void DessinerBande(double f, bool marqueSeule);
    // The band known before drawing: the owner's drawing (the mark's alone
    // when marqueSeule) traced without drawing and compared with the shown
    // one's, then only the columns of the calls that differ drawn over the
    // kept background. False when the band cannot be known so (nothing is
    // drawn then); a null band when nothing changed or a whole repaint was
    // asked for instead.
    bool DessinerBandeConnue(QRect& bande, double f, bool marqueSeule);
    // The picture of a repaint: the background, the owner's OnPaint, the
    // mark and the focus frame, into the back buffer; the background is
    // kept for the bands when retenirFond.
    void DessinerImage(bool retenirFond = false);
    // The owner's drawing, then the focus frame, traced (drawn or not) in
    // their three parts.
    bool TracerProprietaire(bool dessiner, std::vector<platform::TracedCall>& fixe,
                            std::vector<platform::TracedCall>& marque,
                            std::vector<platform::TracedCall>& cadre);
    // The mark, from the canvas as it stands.
    bool TracerMarque(bool dessiner, std::vector<platform::TracedCall>& marque);
    // The focus frame when the control has the focus (CadreTrace_ says which).
    bool TracerCadre(bool dessiner, std::vector<platform::TracedCall>& cadre);
    // After a painting: the screen shows the back buffer.
    void RetenirMontre();
    // The finished picture on the screen: the back buffer, or its enlarged
    // copy on a scaled screen, as it stands, within zone (in the control's
    // coordinates; the painting is clipped to it as well).
    void PoserEcran(double f, const QRect& zone);

    int InvalidateRequests_ = 0;
    int RafraichirRequests_ = 0;
    int BandesTracees_ = 0;
    bool Clicked_ = false;
    TLectureEcran LectureEcran_;
    // A reading not yet worked out (see SetLectureEcranDifferee).
    mutable TLecteurEcran LectureDifferee_;
};
