/*
 * Loads the rolled-steel catalogue for the program. LoadSortamentFile first runs the version
 * check, which may delete the user's copy, then locates the user file and reads it through
 * readCatalogueFile. That function reads the packed bytes, and judgeCatalogue inflates and parses
 * them with ParseSortament and readCatalogue. A damaged user copy goes to takeShippedCatalogue,
 * which reads the copy in DataFolder and has ReplaceDamagedUserDataFile swap the user's file. The
 * registry value named by versionValue is shared by the version check and the replacement.
 */
#include "model/Sortament.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/XmlValues.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>

namespace {

// The leading slash lets the name be appended straight to a folder path, as in DataFolder +
// fileName.
const QString fileName = QStringLiteral("/Sortament.dat");
const QString versionValue = QStringLiteral("SortamentVersion");

// A function rather than a constant, so UserDataFolder is read when the message is shown and not
// at static initialisation.
QString missingText()
{
    return QStringLiteral("Файл каталога сортамента \"Sortament.dat\" не найден в \"%1\"!\r\n\r\n"
                          "Каталог сортамента будет недоступен.")
        .arg(UserDataFolder);
}

const QString damagedText = QStringLiteral(
    "Файл каталога сортамента \"%1\" поврежден!\r\n\r\nКаталог сортамента будет недоступен.");

const QString unreadableText = QStringLiteral(
    "Файл каталога сортамента \"%1\" не удалось прочитать!\r\n\r\nКаталог сортамента будет недоступен.");

// Only element nodes count at every level of the catalogue.
template <typename Visit>
void forEachElement(const pugi::xml_node &parent, Visit visit)
{
    // Text, comment and other non-element nodes are skipped at each of the three levels.
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            visit(node);
}

void readCatalogue(const pugi::xml_node &root, TSortamentCatalogue &catalogue)
{
    // Three levels are read: groups under the document element, items under a group and sizes
    // under an item. For an item named "L|X 1|tail" this gives Name "LX 1tail" and GOST "X 1".
    forEachElement(root, [&](const pugi::xml_node &groupNode) {
        TSortamentGroup group;
        group.Name = ReadXmlText(groupNode, "name", {});
        forEachElement(groupNode, [&](const pugi::xml_node &itemNode) {
            const TXmlAttributes attributes(itemNode);
            const QString name = ReadXmlText(attributes, "name", {});
            TSortamentItem item;
            // The copy keeps name intact, because QString::remove works in place and ExtractGOST
            // still needs the "|" marks.
            item.Name = QString(name).remove(QLatin1Char('|'));
            item.Kind = quint8(StrToIntSafe(ReadXmlText(attributes, "type", {})));
            item.Sortament.GOST = ExtractGOST(name);
            forEachElement(itemNode, [&](const pugi::xml_node &sizeNode) {
                const TXmlAttributes size(sizeNode);
                // A weight that does not read as a number ends the whole parse, and ParseSortament
                // then reports failure.
                item.Sortament.List.append({ReadXmlText(size, "name", {}), ReadXmlFloat(size, "weight")});
            });
            group.Items.append(item);
        });
        catalogue.append(group);
    });
}

enum class CatalogueFileState { Good, Unreadable, Damaged };

// The state of the packed bytes; the catalogue they hold when good.
CatalogueFileState judgeCatalogue(const QByteArray &packed, TSortamentCatalogue &catalogue)
{
    // Cleared first, so a damaged stream never leaves groups from an earlier read.
    catalogue.clear();
    QByteArray xml;
    // A failure to inflate and a failure to parse both count as Damaged. Only the file-level
    // failures in readCatalogueFile are Unreadable.
    if (!DecompressStream(packed, xml) || !ParseSortament(xml, catalogue))
        return CatalogueFileState::Damaged;
    return CatalogueFileState::Good;
}

CatalogueFileState readCatalogueFile(const QString &path, TSortamentCatalogue &catalogue)
{
    // Cleared before the open, so both Unreadable results leave the catalogue empty.
    catalogue.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CatalogueFileState::Unreadable;
    const QByteArray packed = file.readAll();
    // readAll alone cannot tell a failed read from an empty file, so the device error is checked.
    if (file.error() != QFileDevice::NoError)
        return CatalogueFileState::Unreadable;
    return judgeCatalogue(packed, catalogue);
}

// The program never writes the catalogue, so a damaged user copy is no
// user's work: the shipped catalogue takes its place when it reads well,
// and the damaged file stays beside it for whoever wants to look at it.
bool takeShippedCatalogue(const QString &damagedPath, TSortamentCatalogue &catalogue)
{
    const QString shippedPath = DataFolder + fileName;
    // When the damaged file is the shipped one itself, as when UserDataFolder equals DataFolder,
    // there is nothing to fall back to. False makes the caller report the damage.
    if (damagedPath == shippedPath || readCatalogueFile(shippedPath, catalogue) != CatalogueFileState::Good)
        return false;
    TSortamentCatalogue userCatalogue;
    // ReplaceDamagedUserDataFile judges the bytes it finds with this callback. A good parse stays
    // in userCatalogue for the FoundGood case.
    const auto isDamaged = [&userCatalogue](const QByteArray &bytes) {
        return judgeCatalogue(bytes, userCatalogue) == CatalogueFileState::Damaged;
    };
    QString keptPath;
    switch (ReplaceDamagedUserDataFile(fileName, isDamaged, keptPath)) {
    case TDamagedFileOutcome::FoundGood:
        // Another start of the program has just replaced it.
        catalogue = std::move(userCatalogue);
        return true;
    // The shipped catalogue already read into catalogue is used for this run, and the version is
    // left untouched.
    case TDamagedFileOutcome::NotReplaced:
        WriteLog(QStringLiteral("Файл каталога сортамента %1 поврежден и не заменен, прочитан файл %2")
                     .arg(QDir::toNativeSeparators(damagedPath), QDir::toNativeSeparators(shippedPath)));
        return true;
    case TDamagedFileOutcome::Replaced:
        break;
    }
    WriteLog(QStringLiteral("Файл каталога сортамента %1 поврежден и заменен файлом %2, поврежденный файл сохранен как %3")
                 .arg(QDir::toNativeSeparators(damagedPath), QDir::toNativeSeparators(shippedPath),
                      QDir::toNativeSeparators(keptPath)));
    // The copy now comes from this program's catalogue, even where a newer
    // program had raised the version: that one then replaces it again.
    platform::writeRegistryInteger(versionValue, CurrentSortamentVersion);
    return true;
}

}  // namespace

QString ExtractGOST(const QString &AName)
{
    // For "L|X 1|tail", first is 1 and second is 5, so mid(2, 3) gives "X 1".
    const qsizetype first = AName.indexOf(QLatin1Char('|'));
    const qsizetype second = first < 0 ? -1 : AName.indexOf(QLatin1Char('|'), first + 1);
    if (second < 0)
        return {};
    return AName.mid(first + 1, second - first - 1);
}

bool ParseSortament(const QByteArray &xml, TSortamentCatalogue &catalogue)
{
    catalogue.clear();
    try {
        pugi::xml_document document;
        LoadXmlText(document, xml);
        readCatalogue(document.document_element(), catalogue);
    } catch (const EDocumentReadError &) {
        // Cleared again, because groups appended before the exception would otherwise survive.
        catalogue.clear();
        return false;
    }
    return true;
}

void CheckSortamentVersion()
{
    int version = 0;
    // A missing value is stored as 0 and treated as version 0. Since 0 is below
    // CurrentSortamentVersion (2), a first start removes any user copy and then records 2.
    if (platform::readRegistryString(versionValue).isEmpty())
        platform::writeRegistryInteger(versionValue, 0);
    else
        version = platform::readRegistryInteger(versionValue, 0);
    if (version >= CurrentSortamentVersion)
        return;
    // Without a user folder of its own the program's Data folder stands in
    // for it: its catalogue is the shipped one and must stay.
    if (UserDataFolder != DataFolder)
        QFile::remove(UserDataFolder + fileName);
    // Recorded even when there was no file to remove, so the check does nothing on later starts.
    platform::writeRegistryInteger(versionValue, CurrentSortamentVersion);
}

TSortamentCatalogue LoadSortamentFile()
{
    // Runs before the lookup, so that a copy removed as stale gives way to the shipped catalogue.
    CheckSortamentVersion();
    TSortamentCatalogue catalogue;
    const QString path = GetUserDataFile(fileName);
    // The message names the user folder, not the path that was looked up.
    if (!QFile::exists(path)) {
        ShowError(missingText());
        return catalogue;
    }
    switch (readCatalogueFile(path, catalogue)) {
    case CatalogueFileState::Good:
        break;
    case CatalogueFileState::Unreadable:
        ShowError(unreadableText.arg(path));
        break;
    case CatalogueFileState::Damaged:
        // When the fallback fails, catalogue is already empty: judgeCatalogue or readCatalogueFile
        // cleared it.
        if (!takeShippedCatalogue(path, catalogue))
            ShowError(damagedText.arg(QDir::toNativeSeparators(path)));
        break;
    }
    return catalogue;
}
