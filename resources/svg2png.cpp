// Renders a picture drawn as SVG into a PNG of the SVG's own size, at build
// time, so that the program loads plain bitmaps: no SVG parsing and no image
// plugins before its window first shows.
//
// Usage: tavo_svg2png picture.svg picture.png [size]
//        tavo_svg2png picture.svg picture.png --brut picture.argb
// With a size, the picture is drawn into a square of that many pixels (the
// desktop icons of every size come from one drawing). With --brut, the PNG's
// pixels as a program reads them (premultiplied, 32 bits) are also written
// raw, after the head of a cached picture ("TAVOIMG1", width, height): the
// program takes them from its own pages, with no reader and no decoder.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The PNG read back as the program would read it, premultiplied as its
// pixmaps hold it (the PNG keeps straight alpha: the same rounding as at
// run time).
int EcrireBrut(const QString& png, const QString& sortie) {
    const QImage lue = QImage(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (lue.isNull()) {
        std::fprintf(stderr, "%s: cannot be read back\n", qPrintable(png));
        return 1;
    }
    const quint32 w = quint32(lue.width()), h = quint32(lue.height());
    QByteArray tout("TAVOIMG1", 8);
    tout.append(reinterpret_cast<const char*>(&w), 4);
    tout.append(reinterpret_cast<const char*>(&h), 4);
    for (int y = 0; y < lue.height(); ++y)
        tout.append(reinterpret_cast<const char*>(lue.constScanLine(y)), qsizetype(w) * 4);
    QFile fichier(sortie);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(tout) != tout.size()) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(sortie));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool brut = argc == 5 && std::strcmp(argv[3], "--brut") == 0;
    if (argc != 3 && argc != 4 && !brut) {
        std::fprintf(stderr, "usage: %s picture.svg picture.png [size | --brut picture.argb]\n",
                     argv[0]);
        return 2;
    }
    int side = 0;
    if (argc == 4) {
        char* end = nullptr;
        const long value = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || value < 1 || value > 4096) {
            std::fprintf(stderr, "%s: not a size in pixels\n", argv[3]);
            return 2;
        }
        side = static_cast<int>(value);
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG picture\n", argv[1]);
        return 1;
    }
    const QSize size = side > 0 ? QSize(side, side) : renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return brut ? EcrireBrut(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4])) : 0;
}
