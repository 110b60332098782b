#include "outputfile.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "replacefile.h"
#include "workdef.h"

bool CreateOutputFile()
{
    // A folder where the ".asm" file goes is refused now, not after the
    // whole compilation, when the rename would meet it.
    struct stat info {};
    if (::stat(Work.OutputPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    const int fd = CreateTemporaryBeside(Work.OutputPath, Work.OutputTemporary);
    if (fd < 0)
        return false;
    Work.OutputFile = ::fdopen(fd, "wb");
    if (Work.OutputFile == nullptr) {
        const int reason = errno;
        ::close(fd);
        RemoveTemporary(std::exchange(Work.OutputTemporary, {}));
        errno = reason;
        return false;
    }
    return true;
}

bool CommitOutputFile()
{
    std::FILE* out = std::exchange(Work.OutputFile, nullptr);
    const std::string temporary = std::exchange(Work.OutputTemporary, {});
    if (out == nullptr)
        return false;
    // The bytes reach the disk before the rename makes them the ".asm" file:
    // after a power loss it is then the old file or the whole new one.
    bool written = std::fflush(out) == 0 && (temporary.empty() || ::fsync(::fileno(out)) == 0);
    int reason = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (temporary.empty()) {
        errno = reason;
        return written;
    }
    if (!written) {
        RemoveTemporary(temporary);
        errno = reason;
        return false;
    }
    return MoveTemporaryOver(temporary, Work.OutputPath);
}

void DiscardOutputFile()
{
    std::FILE* out = std::exchange(Work.OutputFile, nullptr);
    if (out != nullptr)
        std::fclose(out);
    RemoveTemporary(std::exchange(Work.OutputTemporary, {}));
}
