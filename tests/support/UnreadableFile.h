#pragma once

// A file that the test cannot read, as a user meets one that he may not
// read: its mode gives no one read access while the object lives. Where the
// test runs as root, which reads any file whatever its mode, the thread also
// gives up the capabilities that let it, and a child process started with
// DropReadOverride() as its modifier loses them for good, across its exec.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace unreadable_file {

constexpr int ReadOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// Takes the capabilities out of the calling thread's effective set, or puts
// back those it is permitted.
inline void SetReadOverride(bool allowed)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int capability : ReadOverrides) {
        __u32 &effective = data[CAP_TO_INDEX(capability)].effective;
        const __u32 bit = CAP_TO_MASK(capability);
        effective = allowed ? effective | (data[CAP_TO_INDEX(capability)].permitted & bit) : effective & ~bit;
    }
    ::syscall(SYS_capset, &header, data);
}

}  // namespace unreadable_file

// For QProcess::setChildProcessModifier: the child and what it runs can
// never read what their mode forbids (a user who is not root has nothing to
// give up).
inline void DropReadOverride()
{
    for (const int capability : unreadable_file::ReadOverrides)
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
}

class UnreadableFile {
public:
    explicit UnreadableFile(const QString &path)
        : FPath(path)
        , FPermissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        unreadable_file::SetReadOverride(false);
    }
    ~UnreadableFile()
    {
        unreadable_file::SetReadOverride(true);
        QFile::setPermissions(FPath, FPermissions);
    }
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // False where the test could read it all the same.
    bool Unreadable() const
    {
        QFile file(FPath);
        return !file.open(QIODevice::ReadOnly);
    }

private:
    QString FPath;
    QFileDevice::Permissions FPermissions;
};
