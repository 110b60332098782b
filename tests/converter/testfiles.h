#pragma once
// Temporary folders and whole-file reads for the converter's tests.

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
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

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str())) {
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
