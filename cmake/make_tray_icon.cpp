// Build step: draws the application's mark on its tile colour and writes it as the icon file of
// the installation (data/tools/icon.ico), which the tray and the desktop notifications show.
// Usage: make_tray_icon <mark.svg> <output.ico>

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_tray_icon <mark.svg> <output.ico>\n");
        return 2;
    }
    QSvgRenderer mark(QString::fromLocal8Bit(argv[1]));
    if (!mark.isValid()) {
        std::fprintf(stderr, "make_tray_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    constexpr int size = 256;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(0, 0, size, size), 0.32 * size, 0.32 * size);
        painter.fillPath(tile, QColor(0x4f, 0x37, 0x8b));
        mark.render(&painter, QRectF(0.1 * size, 0.1 * size, 0.8 * size, 0.8 * size));
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[2]), "ico");
    if (!writer.write(image)) {
        std::fprintf(stderr, "make_tray_icon: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
