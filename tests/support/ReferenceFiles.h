#pragma once

#include "model/Common.h"
#include "support/DocumentFiles.h"
#include "support/TempXdg.h"

#include <QByteArray>
#include <QDir>
#include <QString>

// A program folder of its own, with a private user data folder and
// registry, for the reference files of the position properties dialog.
class ReferenceFolders {
public:
    ReferenceFolders()
    {
        const QString program = xdg.path() + "/program";
        QDir().mkpath(program);
        InitFolders(program);
    }

    // A file of the program's Data folder, copied to the user on first use.
    static bool writeShipped(const QString &name, const QByteArray &content)
    {
        return fixtures::WriteFile(DataFolder + "/" + name, content);
    }
    static bool writeUser(const QString &name, const QByteArray &content)
    {
        return fixtures::WriteFile(UserDataFolder + "/" + name, content);
    }
    static QByteArray readUser(const QString &name) { return fixtures::ReadFile(UserDataFolder + "/" + name); }

    static QByteArray packed(const QByteArray &xml)
    {
        QByteArray result;
        CompressStream(xml, result);
        return result;
    }

    // Two groups of standards as the catalogue file holds them.
    static QByteArray sampleCatalogue()
    {
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<Sortament>\n"
                   "  <!-- comments and text count for nothing -->\n"
                   "  <Group name=\"Уголки\">\n"
                   "    <Item name=\"Уголок равнополочный |ГОСТ 8509-93|\" type=\"1\">\n"
                   "      <Section name=\"50x5\" weight=\"3.77\"/>\n"
                   "      <Section name=\"63x5\" weight=\"4.81\"/>\n"
                   "    </Item>\n"
                   "    <Item name=\"Швеллер |ГОСТ 8240-97| горячекатаный\" type=\"2\">\n"
                   "      <Section name=\"20У\" weight=\"18.4\"/>\n"
                   "    </Item>\n"
                   "    <Item name=\"Пустой\" type=\"x\"/>\n"
                   "  </Group>\n"
                   "  text\n"
                   "  <Group name=\"Метизы\">\n"
                   "    <Item name=\"Шайба |ГОСТ 11371-78|\" type=\"13\">\n"
                   "      <Section name=\"Шайба 12\" weight=\"0.00627\"/>\n"
                   "    </Item>\n"
                   "  </Group>\n"
                   "</Sortament>\n")
            .toUtf8();
    }

    TempXdg xdg;
};
