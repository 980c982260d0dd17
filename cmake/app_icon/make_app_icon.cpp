// Build step: draws the application's mark on its tile colour and writes it as the program's one
// icon file: the window, the tray, the desktop notifications and the Windows program's resources
// show it. Qt's icon writer stores the one 256 x 256 image at 32 bits per pixel as a bitmap, the
// form the Windows resource compiler takes.
// Usage: make_app_icon <mark.svg> <output.ico>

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
        std::fprintf(stderr, "usage: make_app_icon <mark.svg> <output.ico>\n");
        return 2;
    }
    QSvgRenderer mark(QString::fromLocal8Bit(argv[1]));
    if (!mark.isValid()) {
        std::fprintf(stderr, "make_app_icon: cannot read %s\n", argv[1]);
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
        std::fprintf(stderr, "make_app_icon: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
