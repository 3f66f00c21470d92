/*
 * Test fixture for the register: each test gets a fresh temporary data root from mkdtemp, a
 * Register pointed at it with the application folder QUORVALENTA, and a RecordingMessages that
 * keeps every message and question. The helpers take UTF-16 paths relative to that root and read
 * or write raw bytes, so tests can compare files exactly.
 */
#pragma once

#include "FileSizeLimit.h"
#include "register/Register.h"
#include "register/TextConvert.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kadrix::reg::test {

class RecordingMessages : public Messages {
public:
    void show(const std::u16string& text) override { shown.push_back(text); }
    bool ask(const std::u16string& text, const std::u16string&) override
    {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::u16string> shown;
    std::vector<std::u16string> asked;
    bool answer = false; // to every question
};

// A register over a fresh data directory, removed at the end of the test.
class RegisterFixture : public ::testing::Test {
protected:
    RegisterFixture()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kadrixtest.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string.
        root = ::mkdtemp(pattern.data());
        reg.dataRoot = toWide(root.string());
        reg.applicationFolder = u"QUORVALENTA";
    }
    ~RegisterFixture() override { std::filesystem::remove_all(root); }

    std::filesystem::path path(const std::u16string& relative) const
    {
        return root / fsPath(relative);
    }
    void makeDirectory(const std::u16string& relative) const
    {
        std::filesystem::create_directories(path(relative));
    }
    void writeFile(const std::u16string& relative, const std::string& bytes) const
    {
        // Parent folders are created first, so a test can write a subject file straight into a new
        // folder.
        std::filesystem::create_directories(path(relative).parent_path());
        std::ofstream(path(relative), std::ios::binary) << bytes;
    }
    std::string readFile(const std::u16string& relative) const
    {
        std::ifstream in(path(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The register's path of a file as messages name it.
    std::u16string shown(const std::u16string& relative) const
    {
        // Joined with '/' onto dataRoot, the form in which the register's messages name a file.
        return reg.dataRoot + u"/" + relative;
    }
    bool exists(const std::u16string& relative) const
    {
        return std::filesystem::exists(path(relative));
    }

    std::filesystem::path root;
    RecordingMessages messages;
    // Declared after messages, so messages is already constructed when reg receives it.
    Register reg { messages };
};

} // namespace kadrix::reg::test
