#pragma once
// A configuration folder of its own for one test, so that no real INI file
// is read or written: XDG_CONFIG_HOME points into a fresh temporary folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "inifile.h"
#include "lastfolder.h"

class TempConfig {
public:
    TempConfig()
    {
        char pattern[] = "/tmp/talbrook-test-XXXXXX";
        folder_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        SetProgramName("talbrook");
    }
    ~TempConfig() { std::filesystem::remove_all(folder_); }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    void SetAux(const std::string& key, const std::string& value) const
    {
        IniWriteString(IniFileName(), "AUX", key, value);
    }
    std::string Aux(const std::string& key) const { return IniReadString(IniFileName(), "AUX", key); }
    bool IniExists() const { return std::filesystem::exists(IniFileName()); }

private:
    std::string folder_;
};
