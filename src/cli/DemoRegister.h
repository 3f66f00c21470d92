#pragma once

#include "core/SubjectDetails.h"

#include "register/Register.h"
#include "register/RegisterUi.h"

#include <cstdint>
#include <filesystem>

namespace qv::cli {

// The demo's subject register: the register library on a folder of its
// own, its subject dialog answered with a new club and a demo skater.
class DemoRegister {
public:
    // Starts the register at `root` as the program does at start.
    explicit DemoRegister(const std::filesystem::path& root);

    // The save flow's part: without a valid subject the subject dialog
    // (entering the club and the skater, saved), then the details from the
    // register. False when the register did not take the subject.
    bool fillDetails(core::SubjectDetails& details);
    // The subject's dated folder for a measurement made at `testDateTime`.
    std::filesystem::path dataFolder(int32_t testDateTime);

    std::filesystem::path clubFile() const;
    std::filesystem::path subjectFile() const;

private:
    // The subject dialog as an operator fills it; messages go to stderr.
    class Entry : public kadrix::reg::RegisterUi {
    public:
        void show(const std::u16string& text) override;
        bool runSubjectDialog(kadrix::reg::Register& reg) override;
        // The demo opens no measurement, so it never asks which data to load.
        int32_t runLoadDialog(kadrix::reg::Register&) override { return 2; }
        // Without a window there is no splash to show.
        void showSplash(const std::u16string&) override { }
        void setSplashText(const std::u16string&) override { }
        void hideSplash() override { }
        void hold(std::chrono::milliseconds) override { }
    };

    Entry entry_;
    kadrix::reg::Register register_;
};

} // namespace qv::cli
