/*
 * Wraps the platform whole-file writes in one shared form, owner read and write only, whose
 * leftover mark also lets RemoveWriteLeftovers find what killed writes left.
 */
#include "OwnerOnlyFile.h"

#include "platform/WholeFile.h"

#include <sys/stat.h>

namespace {

const platform::WholeFileForm OwnerOnly{S_IRUSR | S_IWUSR, ".stand-in-"};

}  // namespace

bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    return platform::writeWholeFile(path, bytes, OwnerOnly);
}

bool ReplaceOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    return platform::replaceWholeFile(path, bytes, OwnerOnly);
}

void RemoveWriteLeftovers(const QString &path)
{
    platform::removeWriteLeftovers(path, OwnerOnly.leftoverMark);
}
