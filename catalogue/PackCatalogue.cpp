// Makes the shipped Sortament.dat from the catalogue's layout and tables: the
// text built must read back as the program reads the catalogue, and is then
// stored as one zlib stream (level 9).

#include "CatalogueSource.h"

#include "model/Common.h"
#include "model/Sortament.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LAYOUT.xml TARGET.dat\n", argv[0]);
        return 2;
    }
    const QString layoutPath = QString::fromLocal8Bit(argv[1]);
    const QString targetPath = QString::fromLocal8Bit(argv[2]);

    QByteArray xml;
    try {
        xml = BuildCatalogueXml(layoutPath);
    } catch (const ECatalogueSourceError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    TSortamentCatalogue catalogue;
    if (!ParseSortament(xml, catalogue) || catalogue.isEmpty()) {
        std::fprintf(stderr, "%s: gives no catalogue the program can read\n", argv[1]);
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
