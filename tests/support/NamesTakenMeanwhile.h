#pragma once

#include <QCoreApplication>
#include <QThread>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <vector>

// Runs `work` on a thread of its own and stops that thread each time it is
// about to take a name for a file (makes a file that must be new, or links
// one to a name) to run `meanwhile` on this thread first: another program
// that takes a name at that very moment. This thread's events are processed
// the while, so that the work may ask it for boxes. False, with nothing run,
// where the system cannot stop a thread at its system calls.
inline bool RunWithNamesTakenMeanwhile(const std::function<void()> &work, const std::function<void()> &meanwhile)
{
    constexpr __u32 newOnly = O_CREAT | O_EXCL;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    constexpr __u32 flagsOffset = offsetof(seccomp_data, args[2]) + 4;
#else
    constexpr __u32 flagsOffset = offsetof(seccomp_data, args[2]);
#endif
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(SYS_linkat), 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(SYS_openat), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOffset),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, newOnly),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, newOnly, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    };
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    seccomp_notif_sizes sizes{};
    if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
        return false;

    std::promise<int> listening;
    std::future<int> listener = listening.get_future();
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        int fd = -1;
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
            fd = int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
        listening.set_value(fd);
        if (fd >= 0)
            work();
    }));
    worker->start();
    const int fd = listener.get();
    std::vector<char> notice(sizes.seccomp_notif);
    std::vector<char> answer(sizes.seccomp_notif_resp);
    while (fd >= 0 && !worker->isFinished()) {
        QCoreApplication::processEvents();
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 10) <= 0 || !(waiting.revents & POLLIN))
            continue;
        std::fill(notice.begin(), notice.end(), 0);
        auto *received = reinterpret_cast<seccomp_notif *>(notice.data());
        if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, received) != 0)
            continue;
        meanwhile();
        std::fill(answer.begin(), answer.end(), 0);
        auto *reply = reinterpret_cast<seccomp_notif_resp *>(answer.data());
        reply->id = received->id;
        reply->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, reply);
    }
    worker->wait();
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}
