// Renders a picture drawn as SVG into a PNG of the SVG's own size, at build
// time, so that the program loads plain bitmaps: no SVG parsing and no image
// plugins before its window first shows.
//
// Usage: tavo_svg2png picture.svg picture.png [size]
// With a size, the picture is drawn into a square of that many pixels (the
// desktop icons of every size come from one drawing).

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s picture.svg picture.png [size]\n", argv[0]);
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
    return 0;
}
