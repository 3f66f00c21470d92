#pragma once

#include "core/SubjectDetails.h"

#include <cstdint>
#include <filesystem>

namespace qv::cli {

// The demo's subject register: libkadrix.so on a folder of its own, the
// subject entered as an operator fills the subject dialog, with a new club
// and a demo skater.
class DemoRegister {
public:
    // Starts the register at `root` as the program does at start.
    explicit DemoRegister(const std::filesystem::path& root);

    // The save flow's part: without a valid subject the subject entry
    // (the club and the skater, saved), then the details from the register.
    // False, with the register's message on stderr, when it took no subject.
    bool fillDetails(core::SubjectDetails& details);
    // The subject's dated folder for a measurement made at `testDateTime`.
    std::filesystem::path dataFolder(int32_t testDateTime);

    std::filesystem::path clubFile() const;
    std::filesystem::path subjectFile() const;

private:
    std::filesystem::path root_;
};

} // namespace qv::cli
