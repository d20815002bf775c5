// The desktop's file access: a list of folders, the first holding a path wins.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FileAccess.h"

namespace eng {

class FolderFileAccess : public FileAccess {
public:
    explicit FolderFileAccess(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::optional<std::string> NativePath(const std::string& path) const override;
    std::string Describe() const override;

    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
};

}  // namespace eng
