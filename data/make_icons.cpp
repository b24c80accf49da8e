// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as PNG files of the usual sizes, for installing into the icon theme:
// make_icons <output folder> -> <folder>/<n>x<n>.png
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "canvas/qt/look.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icons <output folder>\n", stderr);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas::qt::paintEmblem(painter, QRectF(0, 0, size, size));
        painter.end();
        const QString name = QStringLiteral("%1x%1.png").arg(size);
        if (!image.save(out.filePath(name))) return 1;
    }
    return 0;
}
