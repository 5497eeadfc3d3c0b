// Linked into every test program: before anything else runs, the user's configuration folder is
// pointed at a fresh temporary folder, so no test reads or writes the settings of the person
// running it. The folder goes when the program ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct PrivateConfigFolder {
    std::string path;

    PrivateConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvex-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort(); // a test must never fall back to the real settings
        path = pattern;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }

    ~PrivateConfigFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const PrivateConfigFolder folder;
} // namespace
