#pragma once
// Temporary folders and whole-file reads for the converter's tests.

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifndef WENDLOW_FIXTURES
#error "WENDLOW_FIXTURES names the folder of the fixtures"
#endif

inline std::string FixturePath(const std::string& name)
{
    return std::string(WENDLOW_FIXTURES) + "/" + name;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool FileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// A fresh folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/wendlow-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempFolder()
    {
        const std::string command = "rm -rf '" + path_ + "'";
        [[maybe_unused]] int status = std::system(command.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    std::string Write(const std::string& name, const std::string& text) const
    {
        WriteWholeFile(*this / name, text);
        return *this / name;
    }
    std::string CopyFixture(const std::string& fixture, const std::string& name) const
    {
        return Write(name, ReadWholeFile(FixturePath(fixture)));
    }

    std::set<std::string> Entries() const { return EntriesOf(path_); }

    static std::set<std::string> EntriesOf(const std::string& folder)
    {
        std::set<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.insert(name);
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

// File modes stop an ordinary user only: where the tests run as root, work
// that must meet a locked file or a read-only folder runs as "nobody".
constexpr uid_t OrdinaryUser = 65534;

inline bool BecomeOrdinaryUser()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(OrdinaryUser) == 0 && ::setuid(OrdinaryUser) == 0;
}

// Runs the work in a child process as an ordinary user and gives back the
// text it returned; "child failed" when it could not run.
inline std::string InChildAsOrdinaryUser(const std::function<std::string()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "child failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string text = BecomeOrdinaryUser() ? work() : "child failed";
        const bool written = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return text;
}

// The command prefix that runs a program as an ordinary user.
inline std::string AsOrdinaryUserCommand()
{
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}
