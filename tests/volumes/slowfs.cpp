// A read-only view of a folder that answers like a slow or hung network
// share: every lookup waits as the control file says before it answers.
//
//   slowfs BACKING CONTROL MOUNTPOINT
//
// BACKING is the folder shown; files made or deleted there appear and vanish
// at once, since the kernel is told to keep nothing. CONTROL holds the delay
// of each lookup in milliseconds, or "hold" to keep every lookup waiting
// until the file says otherwise; it is read anew at every lookup. The
// program stays in the foreground with one thread, as one slow server would.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
std::string backing;
std::string control;

// The delay the control file asks for; -1 for "hold".
int wantedDelay()
{
    std::ifstream in(control);
    std::string word;
    in >> word;
    if (word == "hold")
        return -1;
    try {
        return word.empty() ? 0 : std::stoi(word);
    } catch (...) {
        return 0;
    }
}

void answerLate()
{
    for (int delay = wantedDelay(); delay < 0; delay = wantedDelay())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int delay = wantedDelay();
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

std::string real(const char *path)
{
    return backing + path;
}

void *init(fuse_conn_info *, fuse_config *config)
{
    // Every lookup must reach this program, or only the first would be slow.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->kernel_cache = 0;
    return nullptr;
}

int getattr(const char *path, struct stat *st, fuse_file_info *)
{
    answerLate();
    return lstat(real(path).c_str(), st) == 0 ? 0 : -errno;
}

int readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *,
            fuse_readdir_flags)
{
    answerLate();
    DIR *dir = opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (dirent *entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    closedir(dir);
    return 0;
}

int open(const char *path, fuse_file_info *info)
{
    answerLate();
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    info->fh = fd;
    return 0;
}

int read(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t got = pread(int(info->fh), buffer, size, offset);
    return got < 0 ? -errno : int(got);
}

int release(const char *, fuse_file_info *info)
{
    close(int(info->fh));
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKING CONTROL MOUNTPOINT\n", argv[0]);
        return 2;
    }
    backing = argv[1];
    control = argv[2];
    fuse_operations operations{};
    operations.init = init;
    operations.getattr = getattr;
    operations.readdir = readdir;
    operations.open = open;
    operations.read = read;
    operations.release = release;
    // Foreground, one thread; others may look in (the tests run as root).
    char *fuseArgs[] = {argv[0], const_cast<char *>("-f"), const_cast<char *>("-s"),
                        const_cast<char *>("-o"), const_cast<char *>("ro,allow_other,fsname=slowfs"),
                        argv[3]};
    return fuse_main(int(sizeof fuseArgs / sizeof *fuseArgs), fuseArgs, &operations, nullptr);
}
