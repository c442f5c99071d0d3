// Makes the shipped Sortament.dat from its readable source: the source must
// read as the program reads the catalogue, and is then stored as one zlib
// stream (level 9).

#include "model/Common.h"
#include "model/Sortament.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE.xml TARGET.dat\n", argv[0]);
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString targetPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const QByteArray xml = source.readAll();
    TSortamentCatalogue catalogue;
    if (!ParseSortament(xml, catalogue) || catalogue.isEmpty()) {
        std::fprintf(stderr, "%s: not a catalogue the program can read\n", argv[1]);
        return 1;
    }

    QByteArray packed;
    QSaveFile target(targetPath);
    if (!CompressStream(xml, packed) || !target.open(QIODevice::WriteOnly) || target.write(packed) != packed.size()
        || !target.commit()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
