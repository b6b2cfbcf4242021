#pragma once
// The readers under test take a path: each input is written to a file of this
// process's own, which is then read as the program would read it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class FuzzInputFile {
  public:
    explicit FuzzInputFile(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("dw_fuzz_" + std::to_string(::getpid()))),
          path_((folder_ / name).string()) {
        std::filesystem::create_directories(folder_);
    }
    ~FuzzInputFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& write(const std::uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path_;
    }
    std::string folder() const { return folder_.string(); }

  private:
    std::filesystem::path folder_;
    std::string path_;
};
